/*
 * Builds the HTML form of a text picture: one <pre> element around the text, with its markup
 * characters escaped. Its inline style names the font as a quoted CSS string and gives the size in
 * trimmed pixels. On a dark background the style also sets the ink and background greys.
 */
#include "render/HtmlText.h"

#include <cstdio>

namespace render {
namespace {

// A CSS string in single quotes; characters that would end it, or the
// attribute around it, as CSS escapes.
std::string CssString(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\' || c == '"' || c == '&' || c == '<' || c == '>' || byte < 0x20 ||
        byte == 0x7F) {
      char escape[8];
      // A hex escape closed by a space, so that a hex digit following it in the name is not read
      // as part of it: an apostrophe becomes a backslash, 27 and a space.
      std::snprintf(escape, sizeof escape, "\\%x ", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string CssGrey(std::uint8_t grey) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", grey, grey, grey);
  return colour;
}

// A size as CSS takes it: "16", "13.33" (to hundredths, no trailing zeros).
std::string CssPixels(double size) {
  char text[32];
  // 16 prints as 16.00 and loses its zeros and its point, giving 16; 13.333 gives 13.33; 12.5
  // gives 12.5.
  std::snprintf(text, sizeof text, "%.2f", size);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string HtmlTextPicture(std::string_view utf8_text, std::string_view font_family,
                            double font_size, TBackground background) {
  std::string style = "font-family:" + CssString(font_family) +
                      ",monospace;font-size:" + CssPixels(font_size) +
                      "px;line-height:1;text-spacing-trim:space-all";
  // A light background adds no colour properties at all.
  if (background == TBackground::kDark) {
    style += ";color:" + CssGrey(InkGrey(background)) +
             ";background-color:" + CssGrey(BackgroundGrey(background));
  }
  return "<pre style=\"" + style + "\">" + EscapeHtml(utf8_text) + "</pre>\n";
}

}  // namespace render
