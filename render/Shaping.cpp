/*
 * Shapes a line with HarfBuzz by splitting it into runs of characters that one font draws, whether
 * the line's own font or a fallback. Each run is shaped with the whole line as context, and its
 * glyphs, advances and font are appended to one TShapedLine. TState, kept behind TShaper, holds
 * one reusable buffer, one reusable feature list and one HarfBuzz font per font, made on first use
 * after the face is sized. Punctuation trimming is worked out once over the whole line, so a run
 * sees marks caused by neighbours in other runs.
 */
#include "render/Shaping.h"

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <map>

#include "render/FontFace.h"
#include "render/FontFallback.h"
#include "render/PunctuationTrim.h"

namespace render {
namespace {

struct THbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct THbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

bool HasPositioningFeature(hb_face_t* face, hb_tag_t wanted) {
  unsigned count = 0;
  // Asks first for the count alone, then fetches the tags into a vector of that size.
  hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, 0, &count, nullptr);
  std::vector<hb_tag_t> tags(count);
  hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, 0, &count, tags.data());
  return std::find(tags.begin(), tags.end(), wanted) != tags.end();
}

}  // namespace

struct TShaper::TState {
  TState(double size, bool trims_punctuation) : font_size(size), trims(trims_punctuation) {}

  struct TFontState {
    std::unique_ptr<hb_font_t, THbFontDeleter> font;
    bool has_chws = false;
  };

  double font_size;
  bool trims;
  std::unique_ptr<hb_buffer_t, THbBufferDeleter> buffer{hb_buffer_create()};
  std::map<const TFont*, TFontState> fonts;
  std::vector<hb_feature_t> features;

  TFontState& StateOf(const TFont& font) {
    auto found = fonts.find(&font);
    if (found != fonts.end()) return found->second;
    // The face is sized before the HarfBuzz font is made from it, because that font takes its
    // scale from the FreeType face's size when it is created.
    SizeFace(font, font_size);
    TFontState state;
    // The face's size from FreeType; glyphs and advances from HarfBuzz's own
    // tables, unhinted as Chromium's are, and several times faster than
    // FreeType's for each glyph.
    state.font.reset(hb_ft_font_create_referenced(font.Face().face));
    hb_ot_font_set_funcs(state.font.get());
    state.has_chws =
        HasPositioningFeature(hb_font_get_face(state.font.get()), HB_TAG('c', 'h', 'w', 's'));
    return fonts.emplace(&font, std::move(state)).first->second;
  }

  void ShapeRun(const TFont& font, std::u32string_view line, std::size_t first, std::size_t end,
                const std::vector<bool>& trimmed, TShapedLine& shaped) {
    TFontState& state = StateOf(font);
    hb_buffer_t* run = buffer.get();
    hb_buffer_clear_contents(run);
    // The whole line goes in as context, with only first to end as the run, so cluster values are
    // indices into the line; both line[cluster] and the halt ranges below rely on this.
    hb_buffer_add_utf32(run, reinterpret_cast<const uint32_t*>(line.data()),
                        static_cast<int>(line.size()), static_cast<unsigned>(first),
                        static_cast<int>(end - first));
    hb_buffer_guess_segment_properties(run);
    // Punctuation alone takes the script of the ideographs it stands among.
    const hb_script_t script = hb_buffer_get_script(run);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
        script == HB_SCRIPT_UNKNOWN) {
      hb_buffer_set_script(run, HB_SCRIPT_HAN);
    }
    features.clear();
    if (trims && state.has_chws) {
      features.push_back(
          {HB_TAG('c', 'h', 'w', 's'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    } else if (trims) {
      // Each maximal stretch of marked characters gets one halt range; i then jumps to the
      // stretch's end, which is either unmarked or past the run.
      for (std::size_t i = first; i < end; ++i) {
        if (!trimmed[i]) continue;
        std::size_t stop = i;
        while (stop < end && trimmed[stop]) ++stop;
        features.push_back(
            {HB_TAG('h', 'a', 'l', 't'), 1, static_cast<unsigned>(i), static_cast<unsigned>(stop)});
        i = stop;
      }
    }
    hb_shape(state.font.get(), run, features.data(), static_cast<unsigned>(features.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(run, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(run, &count);
    for (unsigned g = 0; g < count; ++g) {
      shaped.glyphs.push_back({&font, infos[g].codepoint, line[infos[g].cluster],
                               positions[g].x_advance, positions[g].x_offset,
                               positions[g].y_offset});
      shaped.width += positions[g].x_advance;
    }
    if (std::find(shaped.fonts.begin(), shaped.fonts.end(), &font) == shaped.fonts.end()) {
      shaped.fonts.push_back(&font);
    }
  }
};

TShaper::TShaper(double font_size, bool trims_punctuation)
    : state_(std::make_unique<TState>(font_size, trims_punctuation)) {}

// Defined here because TState is complete only in this file, and the unique_ptr's deleter needs
// the complete type.
TShaper::~TShaper() = default;

TShapedLine TShaper::Shape(const TFont& font, std::u32string_view line) {
  TShapedLine shaped;
  // The line's own font comes first even when no character uses it, as with an empty line.
  shaped.fonts.push_back(&font);
  shaped.glyphs.reserve(line.size());
  const std::vector<bool> trimmed =
      state_->trims ? TrimmedPunctuation(line) : std::vector<bool>(line.size(), false);
  std::size_t first = 0;
  const TFont* run_font = nullptr;
  char32_t last = 0;
  const TFont* last_font = nullptr;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A text picture has two characters: most lookups are the last one's.
    if (last_font == nullptr || line[i] != last) {
      last = line[i];
      last_font = &FontFor(font, last);
    }
    const TFont* used = last_font;
    // A change of font closes the run so far, and the final run is shaped after the loop; an empty
    // line shapes nothing and keeps a width of 0.
    if (used != run_font && run_font != nullptr) {
      state_->ShapeRun(*run_font, line, first, i, trimmed, shaped);
      first = i;
    }
    run_font = used;
  }
  if (run_font != nullptr) state_->ShapeRun(*run_font, line, first, line.size(), trimmed, shaped);
  return shaped;
}

}  // namespace render
