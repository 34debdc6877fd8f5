// The count field's rules on arbitrary text, checked against a plain
// reference written independently of the parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "grid/GridArithmetic.h"
#include "platform/rtl/Errors.h"

namespace {

// Skips leading spaces, reads one optional sign, then a hex prefix of '$', 'x', 'X' or "0x"; every
// character left must be a digit of that base, and no digits at all gives nothing.
std::optional<std::int32_t> Reference(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::string_view digits = text.substr(i);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    bool ok = base == 10
                  ? (c >= '0' && c <= '9')
                  : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!ok) return std::nullopt;
  }
  // Leading zeros are dropped, so the length limits count only significant digits: "0000000000001"
  // is still 1.
  std::size_t first = digits.find_first_not_of('0');
  std::string_view significant = first == std::string_view::npos ? "" : digits.substr(first);
  if (base == 16) {
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t bits =
        significant.empty()
            ? 0
            : static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
    // Negation wraps modulo 2^32, so both "-$1" and "$FFFFFFFF" give -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  // Ten digits cannot overflow stoll, and the range is checked after the sign: "-2147483648"
  // passes, "2147483648" does not.
  if (significant.size() > 10) return std::nullopt;
  long long value = significant.empty() ? 0 : std::stoll(std::string(significant));
  if (negative) value = -value;
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<std::int32_t> parsed;
  try {
    parsed = grid::ParseCellCount(text);
  } catch (const rtl::EConvertError& error) {
    if (error.Message() != "'" + std::string(text) + "' is not a valid integer value") std::abort();
  }
  // Aborts on a different value and also when only one side refused the text.
  if (parsed != Reference(text)) std::abort();
  return 0;
}
