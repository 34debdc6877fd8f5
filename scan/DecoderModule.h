#pragma once

// The module that holds WeChat's engine and zbar (tessarin-decoders.so),
// loaded the first time one of them is asked for.

#include <cstdint>

#include "scan/DecoderPanel.h"

namespace scan {

using TModuleReads = bool (*)(const std::uint8_t* pixels, int width, int height,
                              const TExpectedCode& expected, TModulePitch pitch);

struct TDecoderModule {
  TModuleReads wechat_reads = nullptr;
  TModuleReads zbar_reads = nullptr;
};

// The module's entry points, loaded once: from the folder of the program or
// module this code is in, or from the libexec folder beside it (where both
// are built and installed). Throws rtl::Exception saying where it looked when
// it cannot be loaded.
const TDecoderModule& DecoderModule();

}  // namespace scan
