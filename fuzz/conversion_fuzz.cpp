// The whole conversion: BMP bytes and a count to the text picture, as the
// window and tessarin-cli run it. The first input byte picks the count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/graphics/BmpReader.h"
#include "platform/rtl/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::uint64_t kBudget = 1u << 20;
  // Small counts mostly, with the edges of the range now and then.
  static const std::int32_t kEdges[] = {0, -1, -5, -6, 2147483647, -2147483647 - 1, 177};
  std::int32_t count = data[0] < 7 ? kEdges[data[0]] : data[0] - 100;
  try {
    graphics::TDisplaySurface surface;
    graphics::TBitmap picture = graphics::DecodeBmp(std::span(data + 1, size - 1), kBudget);
    grid::ShowPictureWithGrid(surface, std::move(picture), count);
    std::string text = grid::GenerateTextCode(surface, std::to_string(count),
                                              grid::TTextEncoding::kCp936Crlf, kBudget);
    std::size_t rows = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (text.size() != rows * (2 * rows + 2)) std::abort();
  } catch (const rtl::Exception&) {
  }
  return 0;
}
