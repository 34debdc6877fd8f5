#pragma once

#include <cstdint>

namespace graphics {

// An 8-bit channel at 8-bit alpha laid over white, rounded: how every reader
// shows transparency.
inline std::uint8_t OverWhite(int channel, int alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace graphics
