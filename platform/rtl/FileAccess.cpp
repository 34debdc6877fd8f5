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

#include <csignal>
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

// What a look at standard input's start took from it, given back first.
std::vector<std::uint8_t>& UnreadBytes() {
  static std::vector<std::uint8_t> unread;
  return unread;
}

void UnreadStandardInput(std::span<const std::uint8_t> bytes) {
  UnreadBytes().assign(bytes.begin(), bytes.end());
}

THeldBytes ReadStandardInput(TMemoryBudget& budget, FirstBytesCheck first_bytes_check) {
  THeldBytes held;
  std::vector<std::uint8_t>& bytes = held.bytes;
  std::uint8_t chunk[1 << 16];
  bool head_checked = first_bytes_check == nullptr;
  std::vector<std::uint8_t> unread = std::move(UnreadBytes());
  UnreadBytes().clear();
  while (true) {
    // Bytes given back come first, a chunk at a time; then the stream.
    const bool from_stream = unread.empty();
    std::size_t got = 0;
    if (from_stream) {
      got = std::fread(chunk, 1, sizeof chunk, stdin);
    } else {
      got = std::min(unread.size(), sizeof chunk);
      std::copy_n(unread.begin(), got, chunk);
      unread.erase(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (got > 0) {
      const std::uint64_t needed = std::uint64_t{bytes.size()} + got;
      if (needed > bytes.capacity()) {
        const std::uint64_t capacity =
            std::max(needed, std::min(std::uint64_t{2} * bytes.capacity(), budget.Limit()));
        TMemoryReservation grown(capacity, budget);  // on top of the old buffer's share
        bytes.reserve(static_cast<std::size_t>(capacity));
        held.share = std::move(grown);
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ended = from_stream && got < sizeof chunk;
    if (ended && std::ferror(stdin)) throw EFOpenError("-", SystemReason(errno));
    if (!head_checked && (bytes.size() >= 2 || ended)) {
      first_bytes_check(bytes.data(), std::min<std::size_t>(bytes.size(), 2));
      head_checked = true;
    }
    if (ended) return held;
  }
}

TFileBytes ReadRegularFile(const std::string& path, TMemoryBudget& budget,
                           FirstBytesCheck first_bytes_check) {
  return TReadOnlyFile(path, budget, first_bytes_check).ReadAll();
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

#if !defined(_WIN32)
namespace {

// The temporary file being written, removed should SIGINT, SIGTERM or SIGHUP
// end the program meanwhile: a signal handler may only unlink a name it has
// as plain bytes.
char interrupted_temporary[4096];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (interrupted_temporary[0] != '\0') ::unlink(interrupted_temporary);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Installs the handler for as long as it lives, for `temporary`.
class TRemoveOnSignal {
 public:
  explicit TRemoveOnSignal(const std::string& temporary) {
    if (temporary.size() >= sizeof interrupted_temporary) return;
    temporary.copy(interrupted_temporary, temporary.size());
    interrupted_temporary[temporary.size()] = '\0';
    struct sigaction action {};
    action.sa_handler = &RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    // Only where the signal would end the program anyway: one that is
    // ignored (nohup) or handled stays so.
    for (std::size_t k = 0; k < std::size(kSignals); ++k) {
      installed_[k] = ::sigaction(kSignals[k], nullptr, &previous_[k]) == 0 &&
                      previous_[k].sa_handler == SIG_DFL &&
                      ::sigaction(kSignals[k], &action, nullptr) == 0;
    }
  }
  ~TRemoveOnSignal() {
    for (std::size_t k = 0; k < std::size(kSignals); ++k) {
      if (installed_[k]) ::sigaction(kSignals[k], &previous_[k], nullptr);
    }
    interrupted_temporary[0] = '\0';
  }
  TRemoveOnSignal(const TRemoveOnSignal&) = delete;
  TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[std::size(kSignals)]{};
  bool installed_[std::size(kSignals)] = {};
};

// The file a name leads to: through symbolic links, to the file they name
// (which may not exist yet).
std::filesystem::path ThroughLinks(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) return target;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) return target;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;  // a loop: opening it will say so
}

}  // namespace

bool IsStandardInput(const std::string& path) {
  struct stat input {};
  struct stat named {};
  return ::fstat(STDIN_FILENO, &input) == 0 && ::stat(path.c_str(), &named) == 0 &&
         input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target under a temporary name, then renamed over it:
  // a failed or interrupted write never leaves a truncated file in its place.
  // A symbolic link is written through, so the link stays; anything but a
  // regular file or a new name (a device, a FIFO, a folder) is refused, so
  // nothing of the system's is replaced.
  const std::filesystem::path target = ThroughLinks(path);
  struct stat old {};
  const bool replaces = ::lstat(target.c_str(), &old) == 0;
  if (replaces && !S_ISREG(old.st_mode)) {
    throw EFCreateError(AbsolutePath(path),
                        S_ISDIR(old.st_mode) ? SystemReason(EISDIR) : "Not a regular file");
  }
  // A short name of its own, so a target name near the system's limit fits.
  std::string temporary = (target.parent_path() / ".tessarin-XXXXXX").string();
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  TemporaryFile remove_on_failure(temporary);
  const TRemoveOnSignal remove_on_signal(temporary);
  // A replaced file keeps its permissions; a new one gets what the umask allows.
  mode_t mode = 0;
  if (replaces) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
    done += static_cast<std::size_t>(wrote);
  }
  if (::fsync(fd.get()) != 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  if (::close(fd.release()) != 0) throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    throw EFCreateError(AbsolutePath(path), SystemReason(errno));
  }
  remove_on_failure.Keep();
}
#else
bool IsStandardInput(const std::string& path) {
  (void)path;
  return false;  // not told on Windows: standard input is read whole first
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
