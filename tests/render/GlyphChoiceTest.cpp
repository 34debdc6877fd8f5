/*
 * Checks glyph measuring and pair choice against two WenQuanYi fonts read from fixed install
 * paths. MeasureGlyph gives a character's ink, compared here with 0.3 and 0.1 as a share of its
 * square, and its advance. BestGlyphPair picks a dark and a light character among those a filter
 * allows.
 */
#include "render/GlyphChoice.h"

#include <gtest/gtest.h>

#include "platform/rtl/Errors.h"

namespace render {
namespace {

constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr char kZenHei[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

TEST(MeasureGlyph, InkAndAdvanceAsTheFontDrawsThem) {
  const TFont font = TFont::Open(kMicroHei);
  const TGlyphInk dense = MeasureGlyph(font, U'\u570B', 32);
  const TGlyphInk stroke = MeasureGlyph(font, U'\u4E00', 32);
  EXPECT_GT(dense.ink, 0.3);
  EXPECT_LT(stroke.ink, 0.1);
  EXPECT_GT(stroke.ink, 0.0);
  // The ideograph's advance is exactly 1.0 at 32 px, so advances come out in ems, not pixels.
  EXPECT_DOUBLE_EQ(dense.advance, 1.0);
  // This font's full block is narrower than an ideograph.
  EXPECT_LT(MeasureGlyph(font, U'\u2588', 32).advance, 0.9);
  // A character the font has no glyph for throws rather than measuring as empty.
  EXPECT_THROW(MeasureGlyph(font, U'\U0010FFFD', 32), rtl::Exception);
}

TEST(BestGlyphPair, TheMostInkBetweenFullWidthCharactersTheTargetTakes) {
  // A filter that allows every character, so the pick ranges over all the font has.
  const auto any = [](char32_t) { return true; };
  const struct {
    const char* font;
    std::function<bool(char32_t)> usable;
    std::optional<char32_t> dark;
    std::optional<char32_t> light;
  } cases[] = {
      // The full block is half-width here, so an ideograph is darkest.
      {kMicroHei, any, U'\u9F98', U'\u3001'},
      {kZenHei, any, U'\u2588', U'\u3001'},
      {kZenHei, [](char32_t c) { return c == U'\u570B' || c == U'\u4E00'; }, U'\u570B',
       U'\u4E00'},
      {kZenHei, [](char32_t) { return false; }, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<TGlyphPair> pair = BestGlyphPair(TFont::Open(c.font), 16, c.usable);
    // A filter that allows nothing must give no pair at all. The check comes first, so the
    // dereferences below never touch an empty optional.
    ASSERT_EQ(pair.has_value(), c.dark.has_value()) << c.font;
    if (!pair) continue;
    EXPECT_EQ(pair->dark, *c.dark) << c.font;
    EXPECT_EQ(pair->light, *c.light) << c.font;
  }
}

}  // namespace
}  // namespace render
