/*
 * Converts UTF-8 text to code page 936 and returns nothing, rather than a substitute, for invalid
 * UTF-8 or a character the page lacks. On Windows the text goes through UTF-16 with sizing calls
 * first; elsewhere iconv converts it in one call.
 */
#include "platform/rtl/CodePage.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace rtl {

#if defined(_WIN32)

std::optional<std::string> Utf8ToCp936(std::string_view utf8) {
  // Empty input is answered at once, since the sizing calls would return zero for it, which reads
  // as failure.
  if (utf8.empty()) return std::string();
  const int length = static_cast<int>(utf8.size());
  const int wide_length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wide_length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wide_length);
  BOOL lossy = FALSE;
  const int out_length = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length,
                                             nullptr, 0, nullptr, &lossy);
  // lossy is set whenever a character had no match and the default one was put in.
  if (out_length <= 0 || lossy) return std::nullopt;
  std::string out(static_cast<std::size_t>(out_length), '\0');
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length, out.data(), out_length,
                      nullptr, &lossy);
  if (lossy) return std::nullopt;
  return out;
}

#else

std::optional<std::string> Utf8ToCp936(std::string_view utf8) {
  iconv_t converter = iconv_open("CP936", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(utf8);
  std::string out(in.size() * 2 + 4, '\0');
  char* in_next = in.data();
  std::size_t in_left = in.size();
  char* out_next = out.data();
  std::size_t out_left = out.size();
  // Without //TRANSLIT or //IGNORE, iconv stops at the first character the
  // code page lacks instead of guessing one.
  const std::size_t converted = iconv(converter, &in_next, &in_left, &out_next, &out_left);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  // This trims the unused tail: "中" is three UTF-8 bytes and gets a 10-byte buffer, uses 2 and is
  // cut to 2.
  out.resize(out.size() - out_left);
  return out;
}

#endif

}  // namespace rtl
