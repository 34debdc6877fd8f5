#pragma once

#include <cstdint>
#include <string>

#include "cli/CommandLine.h"
#include "grid/TextPicture.h"
#include "platform/graphics/Bitmap.h"

namespace cli {

// The input picture decoded whole: standard input for "-", else the file. A
// BMP, or a PNG where the detection layer is built.
graphics::TBitmap ReadWholePicture(const std::string& input_file, std::uint64_t budget);

// Whether the run asks only for the plain text picture, with rows in it: then
// it can be written as it is sampled, and nothing else needs the picture.
bool CanStreamText(const Options& options, std::int32_t count);

// Writes the text picture to `write` a batch of rows at a time. An
// uncompressed BMP file is not decoded: only the bytes of the pixels sampled
// are read, where they lie in it. Other inputs are decoded whole. Throws what
// the whole conversion throws, and before anything is written.
void StreamTextPicture(const Options& options, std::int32_t count, const grid::TTextSink& write);

}  // namespace cli
