#pragma once

// The detection layer and the PNG, JPEG and WebP readers, with zxing-cpp,
// libspng, libjpeg-turbo, libwebp and the C++ library they need, are a
// module of tessarin-cli loaded only by a run that needs them: the plain
// conversion of a BMP file, the most common run, starts without loading any
// of them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cli {

// The first bytes of the input picture, at most 12: a named file's, or
// standard input's. Read from a pipe, they are taken from it (`taken`); a
// regular file is only looked at. Nothing when the input cannot be read:
// the run that opens it says why.
struct TInputHead {
  std::vector<std::uint8_t> bytes;
  bool taken = false;
};
TInputHead LookAtInput(const std::string& input_file);

// Whether bytes starting so need a reader of the module (PNG, JPEG, WebP).
bool NeedsModuleReader(std::span<const std::uint8_t> head);

// Runs the whole command line in the module, `taken` (what LookAtInput took
// from standard input) given back to it first. Its exit status; 1, with the
// reason on standard error, when the module cannot be loaded.
int RunInModule(int argc, char** argv, std::span<const std::uint8_t> taken);

}  // namespace cli

// The module's entry: the whole program, after `taken_size` bytes at `taken`
// are given back to standard input.
extern "C" int tessarin_cli_module_main(int argc, char** argv, const std::uint8_t* taken,
                                        std::size_t taken_size);
