#include "cli/StreamedText.h"

#include "platform/graphics/PictureFile.h"
#include "platform/rtl/MemoryBudget.h"

namespace cli {

bool CanStreamText(const ConvertCommand& command, std::int32_t count) {
  // Counts below 1 write nothing, or fail where the grid is drawn: those take
  // the whole path, which shows exactly how.
  return count >= 1 && !command.overlay_file && !command.check && !command.paste.render_file &&
         !command.paste.auto_glyphs && !command.half_blocks && !command.html_file;
}

std::uint64_t StreamTextPicture(const ConvertCommand& command, std::int32_t count,
                                const grid::TTextSink& write) {
  rtl::TMemoryBudget& budget = rtl::ProcessBudget();
  graphics::TPictureInput input(command.input_file, budget);
  const std::uint64_t dark =
      grid::WriteTextPicture(input.Rows(), count, command.form, write, budget);
  // Rows already written came from the file as it was: a change since
  // makes the run fail, whatever standard output holds by now.
  input.RequireUnchanged();
  return dark;
}

}  // namespace cli
