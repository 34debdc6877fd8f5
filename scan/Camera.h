#pragma once

#include <array>
#include <string_view>

#include "render/GreyPicture.h"

namespace scan {

// A phone held to a screen at one distance: how far its optics spread a
// point (a Gaussian's sigma, in font sizes) and how many sensor pixels a
// module covers. Near, the strokes of a character already merge into one
// grey spot; far, a module is a few pixels of a blurred picture. Decoders
// read the spots' darkness, which is a character's ink.
struct TCameraDistance {
  std::string_view name;
  double blur = 0;               // sigma over the font size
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

// What the camera at `distance` sees of `screen`, text of `font_size` px with
// modules `module_width` px wide: shrunk to the sensor's pixels, then
// blurred. A screen already coarser than the sensor is blurred as it is.
// `shrunk` takes the picture seen; `scratch` is working space.
void SeeFrom(const render::TGreyPicture& screen, double font_size, double module_width,
             const TCameraDistance& distance, render::TGreyPicture& shrunk,
             render::TGreyPicture& scratch);

}  // namespace scan
