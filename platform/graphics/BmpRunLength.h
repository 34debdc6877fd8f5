#pragma once

// RLE8 and RLE4 BMP pixel streams. Internal to the BMP readers.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"

namespace graphics::bmp {

// Checks the whole stream of a run-length file in time bounded by its
// length, before any raster is made for it: a small stream can claim a huge
// picture. Throws EInvalidGraphic.
void CheckRunLength(const ByteReader& in, const Header& header);

// Draws the stream into `picture`, a white raster of the header's size
// (pixels the stream skips carry no colour and stay white).
void DecodeRunLength(const ByteReader& in, const Header& header, TBitmap& picture);

}  // namespace graphics::bmp
