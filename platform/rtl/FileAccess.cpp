#include "platform/rtl/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/rtl/Errors.h"
#include "platform/rtl/MemoryBudget.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rtl {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Removes a file on every way out, unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

#if !defined(_WIN32)
// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

#endif

}  // namespace

THeldBytes ReadStandardInput(std::uint64_t budget, FirstBytesCheck first_bytes_check) {
  THeldBytes held;
  std::vector<std::uint8_t>& bytes = held.bytes;
  std::uint8_t chunk[1 << 16];
  bool head_checked = first_bytes_check == nullptr;
  while (true) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
    if (got > 0) {
      const std::uint64_t needed = std::uint64_t{bytes.size()} + got;
      if (needed > bytes.capacity()) {
        const std::uint64_t capacity =
            std::max(needed, std::min(std::uint64_t{2} * bytes.capacity(), budget));
        TMemoryReservation grown(capacity, budget);  // on top of the old buffer's share
        bytes.reserve(static_cast<std::size_t>(capacity));
        held.share = std::move(grown);
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ended = got < sizeof chunk;
    if (ended && std::ferror(stdin)) throw EFOpenError("-", SystemReason(errno));
    if (!head_checked && (bytes.size() >= 2 || ended)) {
      first_bytes_check(bytes.data(), std::min<std::size_t>(bytes.size(), 2));
      head_checked = true;
    }
    if (ended) return held;
  }
}

TFileBytes ReadRegularFile(const std::string& path, std::uint64_t budget,
                           FirstBytesCheck first_bytes_check) {
  return TReadOnlyFile(path, budget, first_bytes_check).ReadAll();
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

#if !defined(_WIN32)
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target under a temporary name, then renamed over it:
  // a failed or interrupted write never leaves a truncated file in its place.
  const std::filesystem::path target(path);
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // "literal" + std::string.
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp-XXXXXX";
  std::string temporary = (target.parent_path() / name).string();
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  TemporaryFile remove_on_failure(temporary);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd.get(), 0666 & ~mask) != 0) {
    throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
    done += static_cast<std::size_t>(wrote);
  }
  if (::fsync(fd.get()) != 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  if (::close(fd.release()) != 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  }
  remove_on_failure.Keep();
}
#else
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target under a temporary name, then renamed over it.
  const std::string temporary = path + ".tessarin-tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (file == nullptr) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  TemporaryFile remove_on_failure(temporary);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int write_error = errno;
  if (std::fclose(file) != 0 || !written) {
    throw EFCreateError(AbsolutePath(path), SystemReason(written ? errno : write_error));
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);  // replaces an existing file
  if (error) throw EFCreateError(AbsolutePath(path), error.message());
  remove_on_failure.Keep();
}
#endif

}  // namespace rtl
