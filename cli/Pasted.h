#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "render/Font.h"
#include "scan/ModuleGrid.h"
#include "scan/PastedCheck.h"

namespace cli {

// The paste the options describe, with its font open.
class TOpenedPaste {
 public:
  // Opens the font (the named one, or the best installed match with both
  // characters) and checks that it has both. Throws rtl::Exception when it
  // cannot be used, before anything is written.
  explicit TOpenedPaste(const PasteOptions& options);

  scan::TPasteTarget Target() const;

 private:
  render::TFont font_;
  PasteOptions options_;
};

// "as text in F at 16 px, line height 1.00, on light: reads; ..." for the
// report lines.
std::string PastedReport(const scan::TPasteTarget& target, const scan::TPastedVerdict& verdict);

// Writes `modules` as the target shows them, sharp, to `file` as a PNG
// file, replacing it only once it is whole.
void WriteRendering(const scan::TModuleGrid& modules, const scan::TPasteTarget& target,
                    const std::string& file);

}  // namespace cli
