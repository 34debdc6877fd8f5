#pragma once

#include <cstdint>
#include <string>

#include "cli/CommandLine.h"
#include "grid/TextPicture.h"

namespace cli {

// Whether the run asks only for the plain text picture, with rows in it: then
// it can be written as it is sampled, and nothing else needs the picture.
bool CanStreamText(const ConvertCommand& command, std::int32_t count);

// Writes the text picture to `write` a batch of rows at a time. An
// uncompressed BMP file is not decoded: only the bytes of the pixels sampled
// are read, where they lie in it. Other inputs are decoded whole. Throws what
// the whole conversion throws, and before anything is written. Returns the
// number of dark modules written.
std::uint64_t StreamTextPicture(const ConvertCommand& command, std::int32_t count,
                                const grid::TTextSink& write);

}  // namespace cli
