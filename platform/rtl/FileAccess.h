#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace rtl {

// The whole content of the regular file at `path`, opened for reading only.
// A path that cannot be opened, or that names a directory, a FIFO or a device
// (refused before any read, so nothing blocks), throws EFOpenError with the
// absolute path and the system's reason. `first_bytes_check`, when given, sees
// up to the first two bytes before the rest is read and may throw, so a large
// file of the wrong kind is refused without being read. A file larger than
// `budget` bytes throws EOutOfMemory.
TFileBytes ReadRegularFile(const std::string& path, TMemoryBudget& budget,
                           FirstBytesCheck first_bytes_check = nullptr);

// Bytes held in the memory budget for as long as they live.
struct THeldBytes {
  std::vector<std::uint8_t> bytes;
  TMemoryReservation share;
};

// Everything on standard input, held in the budget as it grows (while the
// buffer grows, the old and the new one count together). `first_bytes_check`,
// when given, sees the first two bytes (fewer for less input) as soon as they
// arrive, so input of the wrong kind is refused before the rest is read.
// Throws EOutOfMemory once the bytes would not fit `budget`, EFOpenError when
// reading fails.
THeldBytes ReadStandardInput(TMemoryBudget& budget, FirstBytesCheck first_bytes_check = nullptr);

// Bytes already taken from standard input (a pipe) by a look at its start,
// which the next ReadStandardInput gives first, as if never read.
void UnreadStandardInput(std::span<const std::uint8_t> bytes);

// Writes `bytes` to `path`, replacing it only once they are all written (a
// temporary file beside it, renamed over it): on any failure, or should
// SIGINT, SIGTERM or SIGHUP end the program meanwhile, the old file stays as
// it was and no temporary file is left. A symbolic link is written through to
// the file it names; a replaced file keeps its permissions; a path that names
// anything but a regular file (a device, a FIFO, a folder) is refused.
// Throws EFCreateError.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Whether `path` names the file standard input reads (links followed).
bool IsStandardInput(const std::string& path);

// The absolute form of `path`, as messages name it.
std::string AbsolutePath(const std::string& path);

}  // namespace rtl
