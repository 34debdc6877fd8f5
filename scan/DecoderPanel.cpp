#include "scan/DecoderPanel.h"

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
  return "";
}

bool PanelDecoderReads(TPanelDecoder decoder, const std::uint8_t* pixels, int width, int height,
                       const TExpectedCode& expected, TModulePitch) {
  return decoder == TPanelDecoder::kZxing && DecodesAs(pixels, width, height, expected);
}

}  // namespace scan
