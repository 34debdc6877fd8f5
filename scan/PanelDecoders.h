#pragma once

// The panel's decoders one by one, as PanelDecoderReads (scan/DecoderPanel.h)
// calls them, each in a file of its own with the library it wraps.

#include <cstdint>

#include "scan/DecoderPanel.h"

namespace scan {

bool ZxingReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
                TModulePitch pitch);
bool WeChatReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
                 TModulePitch pitch);
bool ZbarReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
               TModulePitch pitch);

}  // namespace scan
