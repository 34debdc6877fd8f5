/*
 * Checks that HtmlTextPicture wraps the text in one pre element whose inline style gives the
 * family with a monospace fallback, the size in px, a line height of 1 and text-spacing-trim. Only
 * a dark background adds ink and background colours, and both the text and the family name are
 * escaped.
 */
#include <gtest/gtest.h>

#include "render/HtmlText.h"

namespace render {
namespace {

TEST(HtmlTextPicture, EscapesTheTextAndStylesItForItsBackground) {
  // The family sits in a quoted CSS string inside a double-quoted attribute, so it is escaped with
  // CSS hex escapes, each ended by a space. The text uses HTML entities instead.
  const struct {
    const char* name;
    std::string text;
    std::string family;
    int size;
    TBackground background;
    std::string page;
  } cases[] = {
      {"light: font, size, line height and spacing only", "\u570B\u4E00\n\u4E00\u570B\n",
       "WenQuanYi Micro Hei", 16, TBackground::kLight,
       "<pre style=\"font-family:'WenQuanYi Micro Hei',monospace;font-size:16px;line-height:1;"
       "text-spacing-trim:space-all\">\u570B\u4E00\n\u4E00\u570B\n</pre>\n"},
      {"dark: the dark theme's ink and background too", "\u2588\u2580\n", "DejaVu Sans Mono", 24,
       TBackground::kDark,
       "<pre style=\"font-family:'DejaVu Sans Mono',monospace;font-size:24px;line-height:1;"
       "text-spacing-trim:space-all;color:#d4d4d4;background-color:#1e1e1e\">\u2588\u2580\n"
       "</pre>\n"},
      {"glyphs HTML would take for markup", "<&>\n\"'.\n", "F", 16, TBackground::kLight,
       "<pre style=\"font-family:'F',monospace;font-size:16px;line-height:1;"
       "text-spacing-trim:space-all\">&lt;&amp;&gt;\n&quot;&#39;.\n</pre>\n"},
      {"a family name that would end the string or the attribute", "#\n", "A'B\"<C>&D\\", 16,
       TBackground::kLight,
       "<pre style=\"font-family:'A\\27 B\\22 \\3c C\\3e \\26 D\\5c ',monospace;font-size:16px;"
       "line-height:1;text-spacing-trim:space-all\">#\n</pre>\n"},
  };
  for (const auto& c : cases) {
    // The whole page string is compared, so a change in style order or escaping fails the matching
    // case, which is named in the message.
    EXPECT_EQ(HtmlTextPicture(c.text, c.family, c.size, c.background), c.page) << c.name;
  }
}

}  // namespace
}  // namespace render
