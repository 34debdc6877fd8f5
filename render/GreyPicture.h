#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/MemoryBudget.h"

namespace render {

// An 8-bit grey picture, 0 black and 255 white, rows top first, held in the
// memory budget it was made in for as long as it lives.
class TGreyPicture {
 public:
  // Every pixel `fill`. Throws rtl::EOutOfMemory when it does not fit `budget`.
  TGreyPicture(int width, int height, std::uint8_t fill, rtl::TMemoryBudget& budget);

  // Makes it `width` x `height`, every pixel `fill`, in the memory it has
  // where that is enough: fresh pages cost more than filling warm ones.
  // Throws rtl::EOutOfMemory when a larger picture does not fit its budget.
  void Reshape(int width, int height, std::uint8_t fill);
  // The same for a picture about to be overwritten: its pixels are left as
  // they come.
  void Reshape(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * Stride();
  }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  rtl::TMemoryBudget& Budget() const { return *budget_; }

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(width_); }
  // Sets the size and has room for it; returns its pixel count.
  std::size_t MakeRoom(int width, int height);

  int width_;
  int height_;
  rtl::TMemoryBudget* budget_;
  rtl::TMemoryReservation share_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render
