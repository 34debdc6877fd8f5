#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/ScanCheck.h"

namespace scan {

enum class TPanelDecoder { kZxing, kWeChat, kZbar };
inline constexpr std::array<TPanelDecoder, 3> kPanelDecoders{
    TPanelDecoder::kZxing, TPanelDecoder::kWeChat, TPanelDecoder::kZbar};

std::string_view PanelDecoderName(TPanelDecoder decoder);

struct TModulePitch {
  double across = 0;
  double down = 0;
};

bool PanelDecoderReads(TPanelDecoder decoder, const std::uint8_t* pixels, int width, int height,
                       const TExpectedCode& expected, TModulePitch pitch);

}  // namespace scan
