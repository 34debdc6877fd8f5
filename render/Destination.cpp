/*
 * Keeps one constant rules record for each paste destination and hands the matching one out by
 * reference. The records are namespace-scope constants, so the reference RulesOf returns stays
 * valid for the whole run and callers need not copy it.
 */
#include "render/Destination.h"

namespace render {
namespace {

// Measured against headless Chromium 156 and xterm 379 (tests/render/
// destination_truth.py measures them again).
constexpr TDestinationRules kTextView{"text view",
                                      TPlacement::kAdvances,
                                      TNormalLineHeight::kUnroundedHhea,
                                      /*falls_back=*/false,
                                      /*trims_punctuation=*/false,
                                      /*fixed_line_height=*/0,
                                      /*cell_rows=*/false};
// Unlike the text view, a web page shapes text, rounds the normal line height's parts to whole
// pixels, falls back for missing characters and trims adjacent full-width punctuation to half
// width.
constexpr TDestinationRules kWeb{"web page",
                                 TPlacement::kShaped,
                                 TNormalLineHeight::kChromiumRounded,
                                 /*falls_back=*/true,
                                 /*trims_punctuation=*/true,
                                 /*fixed_line_height=*/0,
                                 /*cell_rows=*/false};
// The only record with cell_rows set, so a terminal's row spacing comes from its cell height and
// the style's line height is ignored.
constexpr TDestinationRules kTerminal{"terminal",
                                      TPlacement::kCells,
                                      TNormalLineHeight::kTerminalCell,
                                      /*falls_back=*/true,
                                      /*trims_punctuation=*/false,
                                      /*fixed_line_height=*/0,
                                      /*cell_rows=*/true};
// <pre style="line-height:1;text-spacing-trim:space-all">
constexpr TDestinationRules kRich{"rich text",
                                  TPlacement::kShaped,
                                  TNormalLineHeight::kChromiumRounded,
                                  /*falls_back=*/true,
                                  /*trims_punctuation=*/false,
                                  /*fixed_line_height=*/1.0,
                                  /*cell_rows=*/false};

}  // namespace

// The switch returns each listed destination's record; kTextView, and any value cast outside the
// enum, falls through to the text view's rules.
const TDestinationRules& RulesOf(TDestination destination) {
  switch (destination) {
    case TDestination::kWeb:
      return kWeb;
    case TDestination::kTerminal:
      return kTerminal;
    case TDestination::kRich:
      return kRich;
    case TDestination::kTextView:
      break;
  }
  return kTextView;
}

}  // namespace render
