#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace scan {

// The `degree` error correction codewords of a QR block: the remainder of the
// data polynomial divided by the generator prod(x - 2^i), i < degree, over
// GF(256) with the field polynomial 0x11D.
std::vector<std::uint8_t> ReedSolomonRemainder(std::span<const std::uint8_t> data, int degree);

}  // namespace scan
