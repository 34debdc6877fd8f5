#include "platform/rtl/StrToInt.h"

#include <optional>

#include "platform/rtl/Errors.h"

namespace rtl {
namespace {

std::optional<unsigned> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// The 32-bit pattern of the hex digits in `digits`, or nothing when there are
// none, a non-digit, or more than eight significant digits.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    auto digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    if (significant > 0 || *digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = (value << 4) | *digit;
  }
  return value;
}

// The magnitude of the decimal digits in `digits`, or nothing when there are
// none, a non-digit, or the magnitude passes `limit`.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits, std::uint32_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(pos);

  bool negative = false;
  if (rest.front() == '+' || rest.front() == '-') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }

  std::optional<std::uint32_t> pattern;
  if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
    pattern = ParseHex(rest.substr(1));
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    pattern = ParseHex(rest.substr(2));
  } else {
    // The negative bound is one further from zero than the positive one.
    pattern = ParseDecimal(rest, negative ? 2147483648u : 2147483647u);
  }
  if (!pattern) return std::nullopt;

  // Negation on the unsigned pattern wraps like the 32-bit register it models.
  std::uint32_t bits = negative ? 0u - *pattern : *pattern;
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw EConvertError(text);
}

}  // namespace rtl
