#pragma once

#include <fstream>
#include <string>

namespace scan::testing {

// The public sample sets beside the project (pictures with their payload
// beside them), where CI puts them.
inline const std::string kBlackBoxSets =
    std::string(TESSARIN_SAMPLES_DIR) + "/../../../shared/blackbox/";

inline bool HaveBlackBoxSets() {
  return static_cast<bool>(std::ifstream(kBlackBoxSets + "qrcode-1/1.png"));
}

}  // namespace scan::testing
