#include "render/GreyPicture.h"

#include "platform/rtl/Errors.h"

namespace render {

TGreyPicture::TGreyPicture(int width, int height, std::uint8_t fill, rtl::TMemoryBudget& budget)
    : width_(width), height_(height), budget_(&budget) {
  if (width < 0 || height < 0) throw rtl::ERangeError();
  const std::uint64_t bytes = rtl::SaturatingProduct(
      {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)});
  share_ = budget.Reserve(bytes);
  pixels_.assign(static_cast<std::size_t>(bytes), fill);
}

}  // namespace render
