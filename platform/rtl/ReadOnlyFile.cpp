#include "platform/rtl/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rtl {
namespace {

constexpr const char* kNotRegularFile = "Not a regular file";
// A file that says it is empty and is not (/proc's, say): what it holds
// cannot be read as a picture of known size.
constexpr const char* kSizeNotKnown = "Its size is not known";
constexpr const char* kChangedWhileRead = "It changed while it was read";

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

TFileBytes::TFileBytes(std::size_t size)
    : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}

TFileBytes::TFileBytes(std::size_t size, TMemoryBudget& budget)
    : share_(size, budget),
      bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)),
      size_(size) {}

void TFileBytes::Truncate(std::size_t size) {
  if (size < size_) size_ = size;
}

void TReadOnlyFile::CheckFirstBytesAndSize(TMemoryBudget& budget,
                                           FirstBytesCheck first_bytes_check) {
  budget_ = &budget;
  const std::span<const std::uint8_t> head = Bytes(0, 2);
  if (first_bytes_check != nullptr) first_bytes_check(head.data(), head.size());
  budget.Require(size_);
}

#if !defined(_WIN32)

std::unique_ptr<TReadOnlyFile> TReadOnlyFile::StandardInput(TMemoryBudget& budget,
                                                            FirstBytesCheck first_bytes_check) {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const off_t offset = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (offset < 0) return nullptr;
  std::unique_ptr<TReadOnlyFile> file(new TReadOnlyFile());
  // Built, not assigned from a literal: GCC 12 at -O3 warns wrongly of an
  // overlapping copy in that assignment.
  file->path_ = std::string(1, '-');
  file->shown_name_ = file->path_;
  file->fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);  // closed with the reader
  if (file->fd_ < 0) throw EFOpenError("-", SystemReason(errno));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  file->base_ = std::min(static_cast<std::uint64_t>(offset), size);
  file->size_ = size - file->base_;
  file->opened_ = StampOf(file->fd_);
  file->CheckFirstBytesAndSize(budget, first_bytes_check);
  return file;
}

TReadOnlyFile::TStamp TReadOnlyFile::StampOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return {static_cast<std::int64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

void TReadOnlyFile::RequireUnchanged() const {
  if (!(StampOf(fd_) == opened_)) throw EFOpenError(shown_name_, kChangedWhileRead);
}

TReadOnlyFile::TReadOnlyFile(const std::string& path, TMemoryBudget& budget,
                             FirstBytesCheck first_bytes_check)
    : path_(path), shown_name_(AbsolutePath(path)) {
  // Look before opening: opening a device can have effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  if (S_ISDIR(info.st_mode)) throw EFOpenError(AbsolutePath(path), SystemReason(EISDIR));
  if (!S_ISREG(info.st_mode)) throw EFOpenError(AbsolutePath(path), kNotRegularFile);

  // O_NONBLOCK: should the path have become a FIFO since, opening it still returns.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  try {
    if (::fstat(fd_, &info) != 0) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
    if (!S_ISREG(info.st_mode)) throw EFOpenError(AbsolutePath(path), kNotRegularFile);
    size_ = static_cast<std::uint64_t>(info.st_size);
    opened_ = StampOf(fd_);
    if (size_ == 0) {
      std::uint8_t byte = 0;
      if (::pread(fd_, &byte, 1, 0) > 0) throw EFOpenError(AbsolutePath(path), kSizeNotKnown);
    }
    CheckFirstBytesAndSize(budget, first_bytes_check);
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

TReadOnlyFile::~TReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TReadOnlyFile::WillRead(std::uint64_t offset, std::uint64_t length) {
  // A small file is read ahead by the system anyway: the hint would only
  // cost a call.
  if (offset >= size_ || size_ <= kReadAheadCovers) return;
  (void)::posix_fadvise(fd_, static_cast<off_t>(base_ + offset),
                        static_cast<off_t>(std::min(length, size_ - offset)), POSIX_FADV_WILLNEED);
}

std::span<const std::uint8_t> TReadOnlyFile::Bytes(std::uint64_t offset, std::size_t length) {
  if (offset >= size_) return {};
  if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
  if (buffer_.size() < length) buffer_ = TFileBytes(length);
  std::size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd_, buffer_.data() + done, length - done,
                          static_cast<off_t>(base_ + offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EFOpenError(shown_name_, SystemReason(errno));
    if (got == 0) break;  // the file has shrunk since it was opened
    done += static_cast<std::size_t>(got);
  }
  return {buffer_.data(), done};
}

#else

std::unique_ptr<TReadOnlyFile> TReadOnlyFile::StandardInput(TMemoryBudget&, FirstBytesCheck) {
  return nullptr;
}

void TReadOnlyFile::WillRead(std::uint64_t, std::uint64_t) {}

TReadOnlyFile::TReadOnlyFile(const std::string& path, TMemoryBudget& budget,
                             FirstBytesCheck first_bytes_check)
    : path_(path), shown_name_(AbsolutePath(path)) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error) throw EFOpenError(AbsolutePath(path), error.message());
  if (std::filesystem::is_directory(status)) {
    throw EFOpenError(AbsolutePath(path), SystemReason(EISDIR));
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw EFOpenError(AbsolutePath(path), kNotRegularFile);
  }
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) throw EFOpenError(AbsolutePath(path), SystemReason(errno));
  try {
    // A size that cannot be read is an I/O error, not a huge file.
    const std::uintmax_t file_size = std::filesystem::file_size(path, error);
    if (error) throw EFOpenError(AbsolutePath(path), error.message());
    size_ = static_cast<std::uint64_t>(file_size);
    CheckFirstBytesAndSize(budget, first_bytes_check);
  } catch (...) {
    std::fclose(file_);
    throw;
  }
}

TReadOnlyFile::~TReadOnlyFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::span<const std::uint8_t> TReadOnlyFile::Bytes(std::uint64_t offset, std::size_t length) {
  if (offset >= size_) return {};
  if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
  if (buffer_.size() < length) buffer_ = TFileBytes(length);
  if (_fseeki64(file_, static_cast<long long>(offset), SEEK_SET) != 0) {
    throw EFOpenError(shown_name_, SystemReason(errno));
  }
  const std::size_t done = std::fread(buffer_.data(), 1, length, file_);
  if (std::ferror(file_)) throw EFOpenError(shown_name_, SystemReason(errno));
  return {buffer_.data(), done};
}

// Windows keeps no status change time here: nothing is compared.
void TReadOnlyFile::RequireUnchanged() const {}

#endif

TFileBytes TReadOnlyFile::ReadAll() {
  // Read in one request into the result itself, not through the buffer.
  TFileBytes bytes(static_cast<std::size_t>(size_), *budget_);
  std::swap(bytes, buffer_);
  const std::size_t got = Bytes(0, static_cast<std::size_t>(size_)).size();
  std::swap(bytes, buffer_);
  bytes.Truncate(got);  // the file may have shrunk meanwhile
  return bytes;
}

}  // namespace rtl
