#include "fuzz/FuzzChecks.h"

#include <unistd.h>  // getpid: the fuzz checks build with the detection layer, on Linux

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/graphics/BmpPixelReader.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/JpegReader.h"
#include "platform/graphics/JpegRows.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PictureFile.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/graphics/PngReader.h"
#include "platform/graphics/WebpReader.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/ReadOnlyFile.h"
#include "scan/ScanErrors.h"

namespace fuzzing {
namespace {

void Require(bool holds, const char* what) {
  if (!holds) throw CheckFailed(what);
}

// Reads the last pixel, so a raster shorter than it says is caught.
void TouchLastPixel(const graphics::TBitmap& picture) {
  if (picture.Width() > 0 && picture.Height() > 0) {
    volatile auto corner = picture.Pixel(picture.Width() - 1, picture.Height() - 1).red;
    (void)corner;
  }
}

// The count field's rules, written independently of the parser.
std::optional<std::int32_t> ReferenceCount(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::string_view digits = text.substr(i);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    bool ok = base == 10
                  ? (c >= '0' && c <= '9')
                  : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!ok) return std::nullopt;
  }
  std::size_t first = digits.find_first_not_of('0');
  std::string_view significant = first == std::string_view::npos ? "" : digits.substr(first);
  if (base == 16) {
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t bits =
        significant.empty()
            ? 0
            : static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  if (significant.size() > 10) return std::nullopt;
  long long value = significant.empty() ? 0 : std::stoll(std::string(significant));
  if (negative) value = -value;
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

enum class Refusal { kNone, kInvalid, kOutOfMemory, kTooLarge };

struct Decoded {
  std::optional<graphics::TBitmap> picture;
  Refusal refusal = Refusal::kNone;
};

template <typename Action>
Decoded Decode(Action&& action) {
  Decoded decoded;
  try {
    decoded.picture = action();
  } catch (const rtl::EInvalidGraphic&) {
    decoded.refusal = Refusal::kInvalid;
  } catch (const rtl::EOutOfMemory&) {
    decoded.refusal = Refusal::kOutOfMemory;
  } catch (const graphics::EPictureTooLarge&) {
    decoded.refusal = Refusal::kTooLarge;
  }
  return decoded;
}

bool SamePixels(const graphics::TBitmap& a, const graphics::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (std::int32_t y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

// `bytes` written to this process's own scratch file; returns its path.
std::string ScratchFile(std::span<const std::uint8_t> bytes) {
  static const struct Scratch {
    std::string path =
        (std::filesystem::temp_directory_path() / ("tessarin-fuzz-" + std::to_string(::getpid())))
            .string();
    ~Scratch() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } scratch;
  const std::string& path = scratch.path;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace

std::int32_t CountForByte(std::uint8_t byte) {
  static const std::int32_t kEdges[] = {0, -1, -5, -6, 2147483647, -2147483647 - 1, 177};
  return byte < 7 ? kEdges[byte] : byte - 100;
}

void CheckBmpReader(std::span<const std::uint8_t> input) {
  rtl::TMemoryBudget whole_budget(kFuzzBudget);
  const Decoded whole = Decode([&] { return graphics::DecodeBmp(input, whole_budget); });
  if (whole.picture) TouchLastPixel(*whole.picture);

  // The same bytes as a file, read a batch of rows at a time and sampled,
  // in a budget of their own: the picture above still holds its share.
  rtl::TMemoryBudget budget(kFuzzBudget);
  const std::string path = ScratchFile(input);
  rtl::TReadOnlyFile file(path, budget);
  Decoded from_file = Decode([&] { return graphics::DecodeBmpFile(file, budget); });
  Require(from_file.refusal == whole.refusal, "the file is refused otherwise than its bytes");
  if (whole.picture) {
    Require(SamePixels(*from_file.picture, *whole.picture), "the file decodes to other pixels");
  }
  from_file.picture.reset();
  std::unique_ptr<graphics::TBmpPixelReader> reader;
  const Decoded opened = Decode([&] {
    reader = graphics::TBmpPixelReader::Open(file, budget);
    return graphics::TBitmap();
  });
  if (opened.refusal == Refusal::kNone && reader == nullptr) return;  // run-length
  Require(opened.refusal == whole.refusal, "the sampled reader refuses otherwise");
  if (!whole.picture || whole.picture->Width() == 0) return;
  const graphics::TBitmap& picture = *whole.picture;
  // Every pixel of the first, middle and last rows, and a run from the middle.
  std::vector<std::int32_t> columns(static_cast<std::size_t>(picture.Width()));
  for (std::int32_t x = 0; x < picture.Width(); ++x) columns[static_cast<std::size_t>(x)] = x;
  std::vector<graphics::TColor> colors(columns.size());
  for (std::int32_t y : {0, picture.Height() / 2, picture.Height() - 1}) {
    for (std::size_t first : {std::size_t{0}, columns.size() / 2}) {
      const std::span<const std::int32_t> xs = std::span(columns).subspan(first);
      reader->ReadPixels(y, xs, colors.data());
      for (std::size_t k = 0; k < xs.size(); ++k) {
        Require(colors[k] == picture.Pixel(xs[k], y), "a sampled pixel differs");
      }
    }
  }
}

// A compressed picture reader on any bytes: it refuses them with its own
// error or "Out of memory", or gives a picture that the one picture input
// gives too, pixel for pixel, every time (a pixel the decoder never wrote
// would differ between two decodes into fresh rasters).
template <typename Decode>
void CheckCompressedReader(std::span<const std::uint8_t> input, Decode decode) {
  rtl::TMemoryBudget first_budget(kFuzzBudget);
  std::optional<graphics::TBitmap> first;
  try {
    first = decode(input, first_budget);
  } catch (const graphics::EInvalidPicture&) {
    return;
  } catch (const rtl::EOutOfMemory&) {
    return;
  } catch (const graphics::EPictureTooLarge&) {
    return;
  }
  TouchLastPixel(*first);
  // The first picture still holds its share: the second decode gets a
  // budget of its own.
  rtl::TMemoryBudget again_budget(kFuzzBudget);
  const graphics::TBitmap again = graphics::DecodePicture(input, again_budget);
  Require(again.Width() == first->Width() && again.Height() == first->Height(),
          "the picture input gives another size");
  for (std::int32_t y = 0; y < again.Height(); ++y) {
    Require(std::equal(again.Row(y), again.Row(y) + again.Width(), first->Row(y)),
            "two decodes of the same bytes differ");
  }
}

// A PNG file's rows handed on one by one against its whole picture: the
// same refusal (and reason), and every row, once, from the top.
// A whole decode to set rows against: the picture, or the reason it was
// refused; nothing to compare (decided) when it ran out of memory (the rows
// need less, and may get further) or was over the pixel limit (the rows read
// the same header and refuse it alike).
struct TWholeDecode {
  bool decided = true;
  std::optional<graphics::TBitmap> picture;
  std::string reason;
};

TWholeDecode WholeDecode(std::span<const std::uint8_t> input,
                         graphics::TBitmap (*decode)(std::span<const std::uint8_t>,
                                                     rtl::TMemoryBudget&)) {
  rtl::TMemoryBudget budget(kFuzzBudget);
  TWholeDecode whole;
  try {
    whole.picture = decode(input, budget);
  } catch (const graphics::EInvalidPicture& error) {
    whole.reason = error.Message();
  } catch (const rtl::EOutOfMemory&) {
    whole.decided = false;
  } catch (const graphics::EPictureTooLarge&) {
    whole.decided = false;
  }
  return whole;
}

// The reason `read` is refused for, empty when it is not; nothing when it
// runs out of memory.
std::optional<std::string> RowsReason(const std::function<void()>& read) {
  try {
    read();
  } catch (const graphics::EInvalidPicture& error) {
    return std::string(error.Message());
  } catch (const rtl::EOutOfMemory&) {
    return std::nullopt;
  }
  return std::string();
}

void CheckPngRows(std::span<const std::uint8_t> input) {
  const TWholeDecode whole = WholeDecode(input, &graphics::DecodePng);
  if (!whole.decided) return;
  rtl::TMemoryBudget budget(kFuzzBudget);
  std::int32_t width = -1, next = 0;
  bool rows_differ = false;
  const std::optional<std::string> rows_reason = RowsReason([&] {
    graphics::DecodePngRows(
        input, budget, [&](std::int32_t w, std::int32_t) { width = w; },
        [&](std::int32_t y, const graphics::TColor* row) {
          if (y != next++ || !whole.picture ||
              (y < whole.picture->Height() &&
               !std::equal(row, row + width, whole.picture->Row(y)))) {
            rows_differ = true;
          }
        });
  });
  if (!rows_reason) return;
  Require(*rows_reason == whole.reason, "the rows are refused otherwise than the whole picture");
  if (!whole.picture) return;
  Require(width == whole.picture->Width() && next == whole.picture->Height(),
          "the rows give another size");
  Require(!rows_differ, "a row differs from the whole picture's");
}

void CheckPngReader(std::span<const std::uint8_t> input) {
  CheckCompressedReader(input, [](auto bytes, rtl::TMemoryBudget& budget) {
    return graphics::DecodePng(bytes, budget);
  });
  CheckPngRows(input);
}

// The rows of a JPEG file read in one pass, keeping a few, against its whole
// picture: the same refusal (and reason), the same pixels.
void CheckJpegRows(std::span<const std::uint8_t> input) {
  const TWholeDecode whole = WholeDecode(input, &graphics::DecodeJpeg);
  if (!whole.decided) return;
  rtl::TMemoryBudget budget(kFuzzBudget);
  std::unique_ptr<graphics::TJpegRows> rows;
  std::vector<std::int32_t> ys;
  const std::optional<std::string> rows_reason = RowsReason([&] {
    rows = graphics::TJpegRows::Open(input, budget);
    if (!rows) return;
    for (std::int32_t y : {0, rows->Height() / 3, rows->Height() - 1}) ys.push_back(y);
    rows->WillRead(ys, 0, rows->Width() - 1);
  });
  if (!rows_reason || (rows_reason->empty() && !rows)) return;  // turned or inks: decoded whole
  Require(*rows_reason == whole.reason, "the rows are refused otherwise than the whole picture");
  if (!whole.picture) return;
  std::vector<std::int32_t> xs(static_cast<std::size_t>(whole.picture->Width()));
  for (std::int32_t x = 0; x < whole.picture->Width(); ++x) xs[static_cast<std::size_t>(x)] = x;
  std::vector<graphics::TColor> read(xs.size());
  for (std::int32_t y : ys) {
    rows->ReadPixels(y, xs, read.data());
    Require(std::equal(read.begin(), read.end(), whole.picture->Row(y)), "a kept row differs");
  }
}

void CheckJpegReader(std::span<const std::uint8_t> input) {
  CheckCompressedReader(input, [](auto bytes, rtl::TMemoryBudget& budget) {
    return graphics::DecodeJpeg(bytes, budget);
  });
  CheckJpegRows(input);
}

void CheckWebpReader(std::span<const std::uint8_t> input) {
  CheckCompressedReader(input, [](auto bytes, rtl::TMemoryBudget& budget) {
    return graphics::DecodeWebp(bytes, budget);
  });
}

void CheckCellCount(std::span<const std::uint8_t> input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  std::optional<std::int32_t> parsed;
  try {
    parsed = grid::ParseCellCount(text);
  } catch (const rtl::EConvertError& error) {
    Require(error.Message() == "'" + std::string(text) + "' is not a valid integer value",
            "the message does not name the whole text");
  }
  Require(parsed == ReferenceCount(text), "the count differs from the reference rules");
}

void CheckConversion(std::span<const std::uint8_t> input) {
  if (input.empty()) return;
  const std::int32_t count = CountForByte(input[0]);
  try {
    // The budget outlives the surface, which comes to hold the picture.
    rtl::TMemoryBudget budget(kFuzzBudget);
    graphics::TDisplaySurface surface;
    graphics::TBitmap picture = graphics::DecodeBmp(input.subspan(1), budget);
    grid::ShowPictureWithGrid(surface, std::move(picture), count);
    const std::string text = grid::GenerateTextCode(surface, std::to_string(count),
                                                    grid::TTextEncoding::kCp936Crlf, budget);
    const std::size_t rows = count > 0 ? static_cast<std::size_t>(count) : 0;
    Require(text.size() == rows * (2 * rows + 2), "the text is not N rows of N glyphs");
  } catch (const rtl::Exception&) {
  }
}

void CheckFor(std::string_view target, std::span<const std::uint8_t> input) {
  if (target == "bmp_reader") return CheckBmpReader(input);
  if (target == "png_reader") return CheckPngReader(input);
  if (target == "jpeg_reader") return CheckJpegReader(input);
  if (target == "webp_reader") return CheckWebpReader(input);
  if (target == "cell_count") return CheckCellCount(input);
  if (target == "conversion") return CheckConversion(input);
  throw CheckFailed("no fuzz target of that name");
}

}  // namespace fuzzing
