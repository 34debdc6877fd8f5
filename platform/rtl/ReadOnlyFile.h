#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/rtl/MemoryBudget.h"

namespace rtl {

// Bytes of a file held in memory, left unfilled until the read writes them:
// a large file is touched once, by the read itself.
class TFileBytes {
 public:
  TFileBytes() = default;
  explicit TFileBytes(std::size_t size);
  // The same, its size held in the memory budget for as long as it lives
  // (EOutOfMemory when it would not fit).
  TFileBytes(std::size_t size, TMemoryBudget& budget);

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  // Forgets the bytes past `size` (a file that shrank while being read).
  void Truncate(std::size_t size);

  std::span<const std::uint8_t> Span() const { return {bytes_.get(), size_}; }
  operator std::span<const std::uint8_t>() const { return Span(); }

 private:
  TMemoryReservation share_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

// Signature check a caller may run on a file's first two bytes (fewer for a
// shorter file) before anything else is read.
using FirstBytesCheck = void (*)(const std::uint8_t*, std::size_t);

// A regular file opened for reading only, for readers that want a few of its
// bytes rather than all of them: each request reads just the bytes asked for,
// at their offset. (Not a memory mapping: the kernel maps large page-cache
// folios whole, so a few sampled rows would count most of a large file in the
// process's memory, and a file cut short by another program while mapped
// ends the process with SIGBUS instead of an error.)
class TReadOnlyFile {
 public:
  // A path that cannot be opened, or that names a directory, a FIFO or a
  // device (refused before it is opened, so nothing blocks), throws
  // EFOpenError with the absolute path and the system's reason.
  // `first_bytes_check`, when given, sees the first bytes and may throw; then
  // a file larger than `budget` throws EOutOfMemory.
  TReadOnlyFile(const std::string& path, TMemoryBudget& budget,
                FirstBytesCheck first_bytes_check = nullptr);
  ~TReadOnlyFile();

  // Standard input when it is a regular file (redirected from one), from
  // where it stands to its end, with the same checks; nothing when it is a
  // pipe, a terminal or a device (and on Windows), which can only be read
  // through once.
  static std::unique_ptr<TReadOnlyFile> StandardInput(TMemoryBudget& budget,
                                                      FirstBytesCheck first_bytes_check = nullptr);

  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  // The size when the file was opened.
  std::uint64_t Size() const { return size_; }

  // Up to `length` bytes from `offset`: fewer only where the file ends (or
  // has shrunk since it was opened). The bytes stay valid until the next
  // call. Throws EFOpenError when reading fails.
  std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::size_t length);

  // Tells the system that bytes [offset, offset + length) will be read soon,
  // so it may start reading them. Only a hint: nothing fails.
  void WillRead(std::uint64_t offset, std::uint64_t length);

  // The whole file, read into memory in one request and held in the budget
  // the file was opened with.
  TFileBytes ReadAll();

  // Throws EFOpenError ("It changed while it was read") when the file's
  // size, modification or status change time is not what it was when it was
  // opened: what was read may mix two contents. Called after the last read.
  // (Not checked on Windows.)
  void RequireUnchanged() const;

 private:
  TReadOnlyFile() = default;
  void CheckFirstBytesAndSize(TMemoryBudget& budget, FirstBytesCheck first_bytes_check);

  // Files up to this size gain nothing from WillRead.
  static constexpr std::uint64_t kReadAheadCovers = std::uint64_t{1} << 20;

  std::string path_;
  std::string shown_name_;  // in messages: the absolute path, or "-"
  std::uint64_t base_ = 0;  // where the file's bytes start: standard input's offset
  std::uint64_t size_ = 0;
  TMemoryBudget* budget_ = nullptr;
#if defined(_WIN32)
  std::FILE* file_ = nullptr;
#else
  int fd_ = -1;
  struct TStamp {
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0, modified_nanoseconds = 0;
    std::int64_t changed_seconds = 0, changed_nanoseconds = 0;
    friend bool operator==(const TStamp&, const TStamp&) = default;
  };
  static TStamp StampOf(int fd);
  TStamp opened_{};  // as the file was when opened
#endif
  TFileBytes buffer_;  // the last request
};

}  // namespace rtl
