/*
 * Names each panel decoder and routes a read to it. zxing-cpp is called directly, while WeChat and
 * zbar go through the module loaded on first use. Each read happens only after the picture and
 * pitch pass their checks.
 */
#include "scan/DecoderPanel.h"

#include <cmath>

#include "scan/DecoderModule.h"
#include "scan/PanelDecoders.h"

namespace scan {

std::string_view PanelDecoderName(TPanelDecoder decoder) {
  switch (decoder) {
    case TPanelDecoder::kZxing:
      return "zxing-cpp";
    case TPanelDecoder::kWeChat:
      return "WeChat";
    case TPanelDecoder::kZbar:
      return "zbar";
  }
  // Reached only for a value outside the enum's three members.
  return "";
}

bool PanelDecoderReads(TPanelDecoder decoder, const std::uint8_t* pixels, int width, int height,
                       const TExpectedCode& expected, TModulePitch pitch) {
  if (pixels == nullptr || width <= 0 || height <= 0 || expected.size <= 0) return false;
  // Written as a negation, so a NaN pitch is refused too; isfinite also rules out infinities.
  if (!(std::isfinite(pitch.across) && std::isfinite(pitch.down) && pitch.across > 0 &&
        pitch.down > 0)) {
    return false;
  }
  switch (decoder) {
    case TPanelDecoder::kZxing:
      return ZxingReads(pixels, width, height, expected, pitch);
    case TPanelDecoder::kWeChat:
      return DecoderModule().wechat_reads(pixels, width, height, expected, pitch);
    case TPanelDecoder::kZbar:
      return DecoderModule().zbar_reads(pixels, width, height, expected, pitch);
  }
  return false;
}

}  // namespace scan
