#pragma once

#include <functional>
#include <vector>

#include "scan/ModuleGrid.h"

namespace scan {

// How far a module lies from where one projective map of the code's corners
// puts it, in modules. Lens distortion and a bent page move the middle of a
// code off that map; the alignment patterns (version 2 and up) show by how
// much, and a module between them moves as they do, interpolated piecewise
// over the lattice they stand on.
class TModuleOffsets {
 public:
  struct TOffset {
    double x = 0;
    double y = 0;
  };

  // No offsets: every module where the map puts it.
  TModuleOffsets() = default;

  // The offset of the module whose centre is at (x, y), in modules from the
  // grid's top-left corner.
  TOffset At(double x, double y) const;

  bool Any() const { return !offsets_.empty(); }

 private:
  friend TModuleOffsets FindAlignmentOffsets(const std::function<int(double, double)>&,
                                             const TModuleGrid&, bool, double);
  std::vector<double> xs_;  // the lattice's lines, module centres
  std::vector<double> ys_;
  std::vector<TOffset> offsets_;  // ys_.size() rows of xs_.size()
};

// The offsets that the alignment patterns of a `sample.Size()` x
// `sample.Size()` QR code show: `luminance(x, y)` is the picture's value at
// (x, y) in modules through the corners' map, and `sample` the grid sampled
// through it, whose finder patterns tell which way the symbol lies. A
// pattern counts as found where its rings differ by `least_contrast` or more
// within a module and a half of where the map puts it; one not found moves
// as the found ones beside it. None for version 1, Micro QR, or a sample
// whose finder patterns do not single out the corner without one.
TModuleOffsets FindAlignmentOffsets(const std::function<int(double, double)>& luminance,
                                    const TModuleGrid& sample, bool light_on_dark,
                                    double least_contrast);

}  // namespace scan
