#pragma once

#include <cstdint>
#include <string_view>

namespace rtl {

// Converts `text` by the count field's integer rules:
//   leading blanks (code 32 only), one optional "+" or "-", then decimal digits
//   or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and hex digits, and
//   nothing after the last digit. Decimal values must fit the signed 32-bit
//   range; hexadecimal ones may have up to eight significant digits and are
//   taken as a signed 32-bit pattern before the sign applies.
// Throws EConvertError naming the whole text.
std::int32_t StrToInt(std::string_view text);

}  // namespace rtl
