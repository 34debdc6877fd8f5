#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzzing {

// A check that failed: the fuzz targets abort on it, the replay of saved
// inputs reports it as a test failure.
class CheckFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The small budget every target runs with, so no input can ask for a large
// raster.
inline constexpr std::uint64_t kFuzzBudget = 1u << 20;

// Each target's whole run on one input: how the input is decoded, what is run
// and what must hold afterwards. Expected failures (the user-visible errors)
// pass; anything else throws CheckFailed.
void CheckBmpReader(std::span<const std::uint8_t> input);
void CheckPngReader(std::span<const std::uint8_t> input);
void CheckJpegReader(std::span<const std::uint8_t> input);
void CheckWebpReader(std::span<const std::uint8_t> input);
void CheckCellCount(std::span<const std::uint8_t> input);
void CheckConversion(std::span<const std::uint8_t> input);

// The check for the target named `target` ("bmp_reader", "cell_count", ...).
void CheckFor(std::string_view target, std::span<const std::uint8_t> input);

// The conversion target's count for its first input byte: small counts
// mostly, with the edges of the range now and then.
std::int32_t CountForByte(std::uint8_t byte);

}  // namespace fuzzing
