/*
 * Builds the text of the user-visible exceptions: each constructor fills a fixed pattern from
 * messages through FormatMessage, and WithFinalPeriod gives the text the error box shows.
 */
#include "platform/rtl/Errors.h"

namespace rtl {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  // "%s" is replaced only while arguments remain; a "%s" beyond them stays as it is, surplus
  // arguments are dropped, and any other "%" is copied.
  for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
    if (pattern[pos] == '%' && pos + 1 < pattern.size() && pattern[pos + 1] == 's' &&
        next != args.end()) {
      out += *next++;
      ++pos;
    } else {
      out += pattern[pos];
    }
  }
  return out;
}

std::string WithFinalPeriod(std::string_view message) {
  std::string out(message);
  // The comparison is unsigned, so UTF-8 bytes sort after '.': "Out of memory" gains a period,
  // while "Done." and "(x)" keep their ending.
  if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.')) {
    out += '.';
  }
  return out;
}

EConvertError::EConvertError(std::string_view text)
    : Exception(FormatMessage(messages::kInvalidInteger, {text})) {}
EZeroDivide::EZeroDivide() : Exception(std::string(messages::kZeroDivide)) {}
EInvalidOp::EInvalidOp() : Exception(std::string(messages::kInvalidOp)) {}
ERangeError::ERangeError() : Exception(std::string(messages::kRangeError)) {}
EOutOfMemory::EOutOfMemory() : Exception(std::string(messages::kOutOfMemory)) {}
EFOpenError::EFOpenError(std::string_view path, std::string_view reason)
    : Exception(FormatMessage(messages::kCannotOpenFile, {path, reason})) {}
EFCreateError::EFCreateError(std::string_view path, std::string_view reason)
    : Exception(FormatMessage(messages::kCannotCreateFile, {path, reason})) {}
EInvalidGraphic::EInvalidGraphic() : Exception(std::string(messages::kInvalidBitmap)) {}

}  // namespace rtl
