#pragma once

#include <array>
#include <string_view>

#include "render/GreyPicture.h"

namespace scan {

// A phone held to a screen at one distance: how far its optics spread a
// point (a Gaussian's sigma, in modules across) and how many sensor pixels
// a module covers. Near, the strokes of a character already merge into one
// grey spot; far, a module is a few pixels of a blurred picture. Decoders
// read the spots' darkness, which is a character's ink. A phone is held to
// frame the code, so both go with the module, whatever its characters: for
// text a glyph a module, a quarter to a half of the font size.
struct TCameraDistance {
  std::string_view name;
  double blur = 0;               // sigma over a module's width
  double pixels_per_module = 0;  // across
};

inline constexpr std::array<TCameraDistance, 3> kCameraDistances{{
    {"near", 0.25, 6.0},
    {"middle", 0.35, 4.5},
    {"far", 0.5, 3.0},
}};

// Blurs `picture` in place by a Gaussian of `sigma` pixels, made of three
// box blurs (within a few percent of it, at a cost that does not grow with
// sigma); pixels beyond the edges repeat the edge. `scratch` takes the
// picture's size.
void GaussianBlur(render::TGreyPicture& picture, render::TGreyPicture& scratch, double sigma);

// `picture` shrunk by `scale` (at most 1) into `into`: each pixel the mean of
// the area of `picture` it covers, as a sensor's pixel integrates the light
// falling on it.
void ShrinkInto(const render::TGreyPicture& picture, double scale, render::TGreyPicture& into);

inline constexpr std::size_t kDistances = kCameraDistances.size();

// What the camera sees of `screen`, whose modules are `module_width` px
// wide, from each of kCameraDistances: shrunk to the sensor's pixels, then
// blurred; into `seen`, in that order. The nearest is shrunk from the
// screen, the others from it (a shrink of a shrink is the shrink, give or
// take its rounding). A screen already coarser than the sensor is blurred as
// it is. Returns each picture's scale to the screen. `base` and `scratch`
// are working space.
std::array<double, kDistances> SeeFromEveryDistance(
    const render::TGreyPicture& screen, double module_width,
    std::array<render::TGreyPicture, kDistances>& seen, render::TGreyPicture& base,
    render::TGreyPicture& scratch);

}  // namespace scan
