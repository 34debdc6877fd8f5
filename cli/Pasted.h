#pragma once

#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "grid/HalfBlocks.h"
#include "grid/TextForm.h"
#include "render/Font.h"
#include "scan/ModuleGrid.h"
#include "scan/PastedCheck.h"

namespace cli {

// The paste the options describe, with its font open and its glyphs settled.
class TOpenedPaste {
 public:
  // Opens the font (the named one, or the best installed match with both
  // characters), chooses the glyphs for --glyphs auto, and checks that the
  // font has both. Throws rtl::Exception when it cannot be used, before
  // anything is written.
  explicit TOpenedPaste(const PasteOptions& options);

  // The target: the destination, the font, the style and the glyphs as
  // written.
  scan::TPasteTarget Target() const;
  // The text form for the glyphs --glyphs auto chose (`form` otherwise).
  grid::TTextForm Form(const grid::TTextForm& form) const;

  // With --glyphs auto on a dark background: the pair swapped when the
  // swapped text reads there in more decoders and from more distances
  // (light strokes on a dark ground turn the code's contrast around).
  void SettleOnDark(const scan::TModuleGrid& modules, const scan::TExpectedCode& expected);

  // The line the reports give: what the text reads as pasted, and a form
  // that reads where the one written does not.
  std::string VerdictLine(const scan::TModuleGrid& modules, const scan::TExpectedCode& expected,
                          bool* reads) const;

 private:
  render::TFont font_;
  PasteOptions options_;
};

// Writes `modules` as the target shows them, sharp, to `file` as a PNG
// file, replacing it only once it is whole.
void WriteRendering(const scan::TModuleGrid& modules, const scan::TPasteTarget& target,
                    const std::string& file);

// The text picture as the rich form holds it, in UTF-8 with LF line ends:
// in `half_blocks` when given, else in the target's glyphs.
std::string Utf8Text(const scan::TModuleGrid& modules,
                     const std::optional<grid::THalfBlockForm>& half_blocks,
                     const scan::TPasteTarget& target);

// Writes `utf8_text` as the rich form (render/HtmlText.h) in the target's
// font, size and background to `file`, replacing it only once it is whole.
void WriteHtml(const std::string& utf8_text, const scan::TPasteTarget& target,
               const std::string& file);

}  // namespace cli
