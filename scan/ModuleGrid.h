#pragma once

#include <cstdint>
#include <vector>

namespace scan {

// One of the eight ways a square can be turned and flipped: first mirrored
// left to right when `mirrored`, then turned clockwise a quarter at a time.
struct TDihedral {
  int quarter_turns = 0;  // 0 .. 3, clockwise
  bool mirrored = false;

  friend bool operator==(TDihedral, TDihedral) = default;
};

// The transform that undoes `transform`.
TDihedral Inverse(TDihedral transform);

// A square of modules, x running right and y down from the top-left; true is
// dark.
class TModuleGrid {
 public:
  TModuleGrid() = default;
  // All light. Throws std::invalid_argument for a negative size.
  explicit TModuleGrid(int size);

  int Size() const { return size_; }
  bool Dark(int x, int y) const { return cells_[Index(x, y)] != 0; }
  void SetDark(int x, int y, bool dark) { cells_[Index(x, y)] = dark ? 1 : 0; }

  // This grid turned and flipped as `transform` says.
  TModuleGrid Transformed(TDihedral transform) const;
  // This grid inside a light border `border` modules wide.
  TModuleGrid WithBorder(int border) const;
  // Modules that differ from `other`, which must be the same size.
  int CountDifferences(const TModuleGrid& other) const;

  friend bool operator==(const TModuleGrid&, const TModuleGrid&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(x);
  }

  int size_ = 0;
  std::vector<std::uint8_t> cells_;
};

}  // namespace scan
