#include "platform/rtl/FileAccess.h"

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

constexpr const char* kNotRegularFile = "Not a regular file";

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

// Reads exactly `size` bytes at the current offset, fewer only at end of file.
std::size_t ReadFully(int fd, std::uint8_t* out, std::size_t size, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, out + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}
#endif

}  // namespace

std::vector<std::uint8_t> ReadStandardInput(std::uint64_t budget) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  while (true) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
    if (got > 0) {
      RequireWithinBudget(std::uint64_t{bytes.size()} + got, budget);
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (got < sizeof chunk) {
      if (std::ferror(stdin)) throw EFOpenError("-", SystemReason(errno));
      return bytes;
    }
  }
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

#if !defined(_WIN32)
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::uint64_t budget,
                                          void (*first_bytes_check)(const std::uint8_t*,
                                                                    std::size_t)) {
  // Look before opening: opening a device can have effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  if (S_ISDIR(info.st_mode)) throw EFOpenError(AbsolutePath(path), SystemReason(EISDIR));
  if (!S_ISREG(info.st_mode)) throw EFOpenError(AbsolutePath(path), kNotRegularFile);

  // O_NONBLOCK: should the path have become a FIFO since, opening it still returns.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  if (::fstat(fd.get(), &info) != 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  if (!S_ISREG(info.st_mode)) throw EFOpenError(AbsolutePath(path), kNotRegularFile);

  auto size = static_cast<std::uint64_t>(info.st_size);
  std::uint8_t head[2] = {};
  std::size_t head_size =
      ReadFully(fd.get(), head, size < 2 ? static_cast<std::size_t>(size) : 2, path);
  if (first_bytes_check != nullptr) first_bytes_check(head, head_size);
  RequireWithinBudget(size, budget);

  std::vector<std::uint8_t> bytes(head, head + head_size);
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t rest = ReadFully(fd.get(), bytes.data() + head_size, bytes.size() - head_size, path);
  bytes.resize(head_size + rest);  // the file may have shrunk meanwhile
  return bytes;
}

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
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::uint64_t budget,
                                          void (*first_bytes_check)(const std::uint8_t*,
                                                                    std::size_t)) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error) throw EFOpenError(AbsolutePath(path), error.message());
  if (std::filesystem::is_directory(status)) {
    throw EFOpenError(AbsolutePath(path), SystemReason(EISDIR));
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw EFOpenError(AbsolutePath(path), kNotRegularFile);
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
  // A size that cannot be read is an I/O error, not a huge file.
  const std::uintmax_t file_size = std::filesystem::file_size(path, error);
  if (error) throw EFOpenError(AbsolutePath(path), error.message());
  const auto size = static_cast<std::uint64_t>(file_size);
  std::uint8_t head[2] = {};
  std::size_t head_size = std::fread(head, 1, size < 2 ? static_cast<std::size_t>(size) : 2, file);
  if (std::ferror(file)) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  if (first_bytes_check != nullptr) first_bytes_check(head, head_size);
  RequireWithinBudget(size, budget);
  std::vector<std::uint8_t> bytes(head, head + head_size);
  bytes.resize(static_cast<std::size_t>(size));
  bytes.resize(head_size + std::fread(bytes.data() + head_size, 1, bytes.size() - head_size, file));
  if (std::ferror(file)) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  return bytes;
}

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
