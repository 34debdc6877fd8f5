#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace scan {

// The most finder-like patterns (as CountFinderPatterns counts them) a
// picture may hold for codes to be looked for in it. The decoder tries the
// triples of the patterns it finds, so its time grows with about the cube of
// their count when they are alike: a picture tiled with 625 of them takes it
// seconds, one with 1681 minutes. A page of a hundred codes has 300, and the
// decoder finds one of them in under a second.
inline constexpr int kMostFinderPatterns = 400;
// Past this many, only the decoder's defaults are tried (the picture, then
// inverted), not the upscale, the other binarizers or the mirror.
inline constexpr int kMostFinderPatternsForFallbacks = 150;

// How far a pattern's runs may stray from 1:1:3:1:1: half a module, as
// decoders accept, or three quarters, for a blurred photo whose ink spread
// or bled.
enum class TFinderTolerance { kAsDecoders, kBlurred };

// About how many finder patterns the picture shows, in either polarity,
// whichever is more: dark-light-dark-light-dark runs in the ratio 1:1:3:1:1
// across, on at least two rows in turn, that show the same ratio down and
// along a diagonal through their centre. A cheap count of what the decoder
// will try (its own cross-checks, on a threshold over the whole picture). `pixels` holds the
// luminance, `width` a row.
int CountFinderPatterns(std::span<const std::uint8_t> pixels, int width, int height);

// A finder-like pattern: its centre (picture coordinates, pixel edges) and
// its module size, the mean of its width and height over 7.
struct TFinderSpot {
  double x = 0;
  double y = 0;
  double module = 0;
};

// The patterns CountFinderPatterns counts (or more, with kBlurred), dark on
// light first.
struct TFinderPatterns {
  std::array<std::vector<TFinderSpot>, 2> by_polarity;
};
TFinderPatterns FindFinderPatterns(std::span<const std::uint8_t> pixels, int width, int height,
                                   TFinderTolerance tolerance);

}  // namespace scan
