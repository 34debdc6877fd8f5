#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/Detect.h"
#include "scan/TextCheck.h"

namespace cli {

// Characters of a payload a report line shows; a longer one is cut there.
inline constexpr std::size_t kShownPayloadCharacters = 80;

// The payload in quotes, what is not printable escaped, cut after
// kShownPayloadCharacters characters with its whole length named.
std::string QuotedPayload(const std::vector<std::uint8_t>& payload);

// The one-line report of --detect: size, version and level, modules
// corrected, what the written text picture scans as, and how many codes the
// picture holds.
std::string DetectReport(const scan::TDetection& detection, std::size_t index,
                         const scan::TScanVerdict& verdict);

// The verdict line of --check.
std::string CheckReport(const scan::TTextCheck& check);

}  // namespace cli
