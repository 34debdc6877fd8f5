#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/ScanCheck.h"

namespace scan {

// The decoders a rendered text picture is read with: phones run others than
// ours, and a text that one of them misreads or misses is no promise.
enum class TPanelDecoder { kZxing, kWeChat, kZbar };
inline constexpr std::array<TPanelDecoder, 3> kPanelDecoders{
    TPanelDecoder::kZxing, TPanelDecoder::kWeChat, TPanelDecoder::kZbar};

// "zxing-cpp", "WeChat", "zbar": how report lines name them.
std::string_view PanelDecoderName(TPanelDecoder decoder);

// The pitch of a module in the picture, in pixels, across and down (a text
// picture's modules are rarely square).
struct TModulePitch {
  double across = 0;
  double down = 0;
};

// Whether `decoder` finds in the grey picture (`width` x `height` bytes, rows
// top first) a code with `expected.payload` (bytes) that spans
// `expected.size` modules at `pitch`: each side of the code found, over the
// pitch, within kSpanTolerance modules of the size (scan/CodeSpan.h), so the
// same payload drawn at twice the pitch or in half the modules is refused.
// A decoder failure (an exception, no code) is "no". Safe to call from
// several threads at once.
bool PanelDecoderReads(TPanelDecoder decoder, const std::uint8_t* pixels, int width, int height,
                       const TExpectedCode& expected, TModulePitch pitch);

}  // namespace scan
