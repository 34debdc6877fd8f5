#pragma once

#include <cstdint>
#include <vector>

#include "render/GreyPicture.h"

namespace render {

// `picture` as an 8-bit greyscale PNG file's bytes. Throws rtl::EOutOfMemory
// when the encoder runs out of memory.
std::vector<std::uint8_t> EncodeGreyPng(const TGreyPicture& picture);

}  // namespace render
