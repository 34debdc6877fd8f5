// The entry points of the decoders' module: WeChat's engine and zbar, each
// as PanelDecoderReads calls it (scan/DecoderModule.h loads them).
#include "scan/DecoderModule.h"
#include "scan/PanelDecoders.h"

extern "C" {

__attribute__((visibility("default"))) bool tessarin_wechat_reads(
    const std::uint8_t* pixels, int width, int height, const scan::TExpectedCode& expected,
    scan::TModulePitch pitch) {
  return scan::WeChatReads(pixels, width, height, expected, pitch);
}

__attribute__((visibility("default"))) bool tessarin_zbar_reads(const std::uint8_t* pixels,
                                                                int width, int height,
                                                                const scan::TExpectedCode& expected,
                                                                scan::TModulePitch pitch) {
  return scan::ZbarReads(pixels, width, height, expected, pitch);
}

}  // extern "C"
