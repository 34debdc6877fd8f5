#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/Detect.h"
#include "scan/TextCheck.h"

namespace cli {

// The payload in quotes, escaped.
std::string QuotedPayload(const std::vector<std::uint8_t>& payload);

// The one-line report of --detect: size, version and level, modules
// corrected, what the written text picture scans as, and how many codes the
// picture holds.
std::string DetectReport(const scan::TDetection& detection, std::size_t index,
                         const scan::TScanVerdict& verdict);

// The verdict line of --check.
std::string CheckReport(const scan::TTextCheck& check);

}  // namespace cli
