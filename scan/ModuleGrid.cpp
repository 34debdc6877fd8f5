#include "scan/ModuleGrid.h"

#include <stdexcept>

namespace scan {

TDihedral Inverse(TDihedral transform) {
  const int turns = ((transform.quarter_turns % 4) + 4) % 4;
  // Mirroring then turning by t is undone by turning back by t then
  // mirroring; as mirror-then-turn, that is mirror then turn by t again.
  if (transform.mirrored) return {turns, true};
  return {(4 - turns) % 4, false};
}

TModuleGrid::TModuleGrid(int size) : size_(size) {
  if (size < 0) throw std::invalid_argument("negative module grid size");
  cells_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
}

TModuleGrid TModuleGrid::Transformed(TDihedral transform) const {
  TModuleGrid out(size_);
  const int last = size_ - 1;
  const int turns = ((transform.quarter_turns % 4) + 4) % 4;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      int to_x = transform.mirrored ? last - x : x;
      int to_y = y;
      for (int turn = 0; turn < turns; ++turn) {
        // A clockwise quarter turn takes (x, y) to (last - y, x).
        int turned_x = last - to_y;
        to_y = to_x;
        to_x = turned_x;
      }
      out.SetDark(to_x, to_y, Dark(x, y));
    }
  }
  return out;
}

TModuleGrid TModuleGrid::WithBorder(int border) const {
  if (border < 0) throw std::invalid_argument("negative border");
  TModuleGrid out(size_ + 2 * border);
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) out.SetDark(x + border, y + border, Dark(x, y));
  }
  return out;
}

int TModuleGrid::CountDifferences(const TModuleGrid& other) const {
  if (other.size_ != size_) throw std::invalid_argument("module grids of different sizes");
  int differences = 0;
  for (std::size_t n = 0; n < cells_.size(); ++n) differences += cells_[n] != other.cells_[n];
  return differences;
}

}  // namespace scan
