/*
 * Keeps an 8-bit picture's pixels in a vector whose memory is charged to a budget. MakeRoom
 * reserves from the budget only when a shape needs more than the current capacity, so shrinking or
 * equal reshapes reuse memory and keep the reservation.
 */
#include "render/GreyPicture.h"

#include "platform/rtl/Errors.h"

namespace render {

TGreyPicture::TGreyPicture(int width, int height, std::uint8_t fill, rtl::TMemoryBudget& budget)
    : width_(0), height_(0), budget_(&budget) {
  Reshape(width, height, fill);
}

void TGreyPicture::Reshape(int width, int height, std::uint8_t fill) {
  pixels_.assign(MakeRoom(width, height), fill);
}

// Existing pixels keep their values; only pixels added beyond the old size are zeroed.
void TGreyPicture::Reshape(int width, int height) { pixels_.resize(MakeRoom(width, height)); }

std::size_t TGreyPicture::MakeRoom(int width, int height) {
  if (width < 0 || height < 0) throw rtl::ERangeError();
  // The product saturates, so an overflowing size becomes a huge request that the budget refuses.
  const std::uint64_t bytes = rtl::SaturatingProduct(
      {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)});
  if (bytes > pixels_.capacity()) {
    // The old pixels go before the new ones come, so only the larger counts.
    pixels_ = {};
    // The old reservation is released before the new one is requested, so the old and new sizes
    // are never charged together.
    share_ = {};
    share_ = budget_->Reserve(bytes);
    pixels_.reserve(static_cast<std::size_t>(bytes));
  }
  width_ = width;
  height_ = height;
  return static_cast<std::size_t>(bytes);
}

}  // namespace render
