#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// `utf8` in code page 936 (Simplified Chinese, GBK), or nothing when the text
// is not valid UTF-8 or holds a character that code page lacks.
std::optional<std::string> Utf8ToCp936(std::string_view utf8);

}  // namespace rtl
