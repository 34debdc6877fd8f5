/*
 * Tests reading a square code back out of a picture as text. SampleModules reads one pixel per
 * cell into a TModuleMatrix, and RenderTextPicture turns rows 1 to N of that table into dark and
 * light glyphs with a line end after each row. GenerateTextCode does both from the count text, and
 * WriteTextPicture streams the same text from pixel rows in batches. The test pictures are random
 * codes drawn in black and white with the red guide grid on top, so the tests also check that the
 * grid never changes what is read. Several tests pin the memory budget: the table's share and the
 * text's share must fit before anything is allocated, and both are handed back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "grid/Glyphs.h"
#include "grid/GridArithmetic.h"
#include "grid/TextPicture.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/MemoryBudget.h"

namespace {

using graphics::TBitmap;
using graphics::TColor;
using graphics::TDisplaySurface;
using grid::TTextEncoding;

// A code as rows of '#' (dark) and '.' (light).
using Code = std::vector<std::string>;

// Each module is dark or light by one bit of an mt19937 seeded with `seed`, so a given seed always
// gives the same code.
Code RandomCode(std::int32_t count, unsigned seed) {
  std::mt19937 random(seed);
  Code code(static_cast<std::size_t>(count), std::string(static_cast<std::size_t>(count), '.'));
  for (auto& row : code) {
    for (auto& module : row) module = random() % 2 ? '#' : '.';
  }
  return code;
}

// The code drawn with square modules of `module` pixels, black on white.
TBitmap PictureOf(const Code& code, std::int32_t module) {
  // Pixel (x, y) takes its colour from module (x / module, y / module). A 26-module code with
  // 10-pixel modules makes a 260x260 picture.
  auto count = static_cast<std::int32_t>(code.size());
  TBitmap picture(count * module, count * module, graphics::clWhite);
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
      if (code[static_cast<std::size_t>(y / module)][static_cast<std::size_t>(x / module)] == '#') {
        picture.SetPixel(x, y, graphics::clBlack);
      }
    }
  }
  return picture;
}

// The red guide lines the window draws over a loaded picture.
void DrawRedGrid(TDisplaySurface& surface, std::int32_t count) {
  surface.SetPenColor(graphics::clRed);
  for (std::int32_t k = 0; k <= count + 1; ++k) {
    std::int32_t y = grid::GridLinePosition(k, surface.Height(), count);
    surface.MoveTo(0, y);
    surface.LineTo(surface.Width(), y);
  }
  for (std::int32_t k = 0; k <= count + 1; ++k) {
    std::int32_t x = grid::GridLinePosition(k, surface.Width(), count);
    surface.MoveTo(x, 0);
    surface.LineTo(x, surface.Height());
  }
}

TDisplaySurface LoadedSurface(const TBitmap& picture, std::int32_t count) {
  TDisplaySurface surface;
  surface.TakePicture(picture);
  DrawRedGrid(surface, count);
  return surface;
}

std::string ExpectedText(const Code& code, TTextEncoding encoding) {
  // CP936 text uses each glyph's two-byte form and CRLF line ends; UTF-8 text uses Utf8() and LF.
  bool cp936 = encoding == TTextEncoding::kCp936Crlf;
  std::string text;
  for (const auto& row : code) {
    for (char module : row) {
      const grid::TGlyph& glyph = module == '#' ? grid::DarkGlyph : grid::LightGlyph;
      text += cp936 ? glyph.cp936 : glyph.Utf8();
    }
    text += cp936 ? "\r\n" : "\n";
  }
  return text;
}

std::string Generate(const TDisplaySurface& surface, std::int32_t count,
                     TTextEncoding encoding = TTextEncoding::kUtf8Lf) {
  return grid::GenerateTextCode(surface, std::to_string(count), encoding);
}

TEST(Glyphs, AreTheTwoCharactersInBothForms) {
  EXPECT_EQ(grid::DarkGlyph.cp936, "\x87\xF8");
  EXPECT_EQ(grid::LightGlyph.cp936, "\xD2\xBB");
  EXPECT_EQ(grid::DarkGlyph.Utf8(), "\xE5\x9C\x8B");   // U+570B
  EXPECT_EQ(grid::LightGlyph.Utf8(), "\xE4\xB8\x80");  // U+4E00
}

// A surface that has taken no picture is 305x305 and holds no exact black, so every cell reads
// light.
TEST(GenerateTextCode, BlankSurfaceGivesAllLightRows) {
  TDisplaySurface blank;
  EXPECT_EQ(blank.Width(), 305);
  EXPECT_EQ(blank.Height(), 305);
  Code all_light(26, std::string(26, '.'));
  EXPECT_EQ(Generate(blank, 26), ExpectedText(all_light, TTextEncoding::kUtf8Lf));
}

// Module sizes from one pixel up: the grid drawn over the picture must never
// change what is read, even where every sample point lies on a grid line.
class ReadsTheCodeThroughItsGrid : public testing::TestWithParam<std::int32_t> {};

TEST_P(ReadsTheCodeThroughItsGrid, InBothEncodings) {
  const std::int32_t module = GetParam();
  for (std::int32_t count : {21, 26, 29}) {
    // The seed count × 100 + module gives each count and module size its own code.
    Code code = RandomCode(count, static_cast<unsigned>(count * 100 + module));
    TDisplaySurface surface = LoadedSurface(PictureOf(code, module), count);
    for (auto encoding : {TTextEncoding::kUtf8Lf, TTextEncoding::kCp936Crlf}) {
      std::string text = Generate(surface, count, encoding);
      if (module == 1) {
        // Cell k's centre k - 0.5 rounds half to even, less one: column and
        // row 1 sample -1, outside the picture, cells 2 and 3 both pixel 1,
        // 4 and 5 pixel 3, and so on.
        auto sample = [](std::int32_t k) { return k % 2 == 0 ? k - 1 : k - 2; };
        Code expected = code;
        for (std::int32_t j = 0; j < count; ++j) {
          for (std::int32_t i = 0; i < count; ++i) {
            // Cells are numbered from 1, so code column i is cell i + 1.
            std::int32_t x = sample(i + 1);
            std::int32_t y = sample(j + 1);
            // A negative sample lies outside the picture and reads light.
            bool dark = x >= 0 && y >= 0 &&
                        code[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
            expected[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = dark ? '#' : '.';
          }
        }
        EXPECT_EQ(text, ExpectedText(expected, encoding)) << "N=" << count;
      } else {
        EXPECT_EQ(text, ExpectedText(code, encoding)) << "N=" << count;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ModuleSizes, ReadsTheCodeThroughItsGrid, testing::Values(1, 2, 3, 4, 10));

// Only exact (0, 0, 0) reads as dark. Being one unit off in any channel reads light, as do the red
// grid lines and white.
TEST(SampleModules, OnlyExactBlackIsDark) {
  const struct {
    TColor color;
    std::int32_t module;
  } cases[] = {{graphics::clBlack, 1}, {{1, 1, 1}, 0},       {{0, 0, 1}, 0},        {{1, 0, 0}, 0},
               {{0, 1, 0}, 0},         {graphics::clRed, 0}, {graphics::clWhite, 0}};
  for (const auto& c : cases) {
    TBitmap picture(260, 260, c.color);
    TDisplaySurface surface = LoadedSurface(picture, 26);
    grid::TModuleMatrix matrix = grid::SampleModules(surface, 26);
    EXPECT_EQ(matrix.At(1, 1), c.module)
        << int{c.color.red} << "," << int{c.color.green} << "," << int{c.color.blue};
    // Cell (26, 26) is the last one inside the picture.
    EXPECT_EQ(matrix.At(26, 26), c.module);
  }
}

TEST(SampleModules, ReadsNPlusOneCellsAndWritesNothingElse) {
  // 260 x 260 black: cells 1 .. 26 sample inside, cell 27 samples pixel 264,
  // outside the picture.
  TDisplaySurface surface = LoadedSurface(TBitmap(260, 260, graphics::clBlack), 26);
  grid::TModuleMatrix matrix = grid::SampleModules(surface, 26);
  // The table holds N + 5 entries per side, so 31 for N = 26 and indexes 0..30. Only cells 1..26
  // may hold a 1.
  ASSERT_EQ(matrix.Size(), 31);
  for (std::int32_t i = 0; i < matrix.Size(); ++i) {
    for (std::int32_t j = 0; j < matrix.Size(); ++j) {
      bool inside = i >= 1 && i <= 26 && j >= 1 && j <= 26;
      EXPECT_EQ(matrix.At(i, j), inside ? 1 : 0) << "cell " << i << "," << j;
    }
  }
}

// For E = 260 and N = 26, cell i samples pixel 10i - 6, so cell (3, 5) reads (24, 44). At takes
// the column first, so At(5, 3) is a different cell. The pixel set at (25, 54) misses cell (3,
// 6)'s point at (24, 54).
TEST(SampleModules, SamplesAtTheCellSamplePoints) {
  // Only the pixel (10i - 6, 10j - 6) of cell (i, j) decides it.
  TBitmap picture(260, 260, graphics::clWhite);
  picture.SetPixel(10 * 3 - 6, 10 * 5 - 6, graphics::clBlack);
  picture.SetPixel(10 * 3 - 5, 10 * 6 - 6, graphics::clBlack);  // one pixel off
  TDisplaySurface surface = LoadedSurface(picture, 26);
  grid::TModuleMatrix matrix = grid::SampleModules(surface, 26);
  EXPECT_EQ(matrix.At(3, 5), 1);
  EXPECT_EQ(matrix.At(5, 3), 0);
  EXPECT_EQ(matrix.At(3, 6), 0);
}

// The 25-module code is drawn with 12-pixel modules, making 300 pixels, but the grid drawn over it
// is for 26. Reading with N = 25 puts cell i at 12i - 7, inside module i, and returns the code
// unchanged.
TEST(SampleModules, DifferentCountFromTheGridSamplesItsOwnCells) {
  Code code = RandomCode(25, 7);
  TDisplaySurface surface = LoadedSurface(PictureOf(code, 12), 26);
  EXPECT_EQ(Generate(surface, 25), ExpectedText(code, TTextEncoding::kUtf8Lf));
}

// Non-numeric text raises EConvertError. N = 0 raises the division errors. From -1 down to -5 the
// result is empty text, while -6 and below raise ERangeError, which is where N + 5 turns negative.
// 536870906 keeps (N + 5) × 4 at 2147483644, within range, so it fails on the budget instead.
TEST(GenerateTextCode, FailuresByCount) {
  TDisplaySurface surface;
  TDisplaySurface empty(0, 0);
  EXPECT_THROW(grid::GenerateTextCode(surface, "abc", TTextEncoding::kUtf8Lf), rtl::EConvertError);
  EXPECT_THROW(Generate(surface, 0), rtl::EZeroDivide);
  EXPECT_THROW(Generate(empty, 0), rtl::EInvalidOp);
  EXPECT_THROW(Generate(surface, -6), rtl::ERangeError);
  EXPECT_THROW(Generate(surface, -2147483647 - 1), rtl::ERangeError);
  // (N + 5) x 4 passes the signed 32-bit range.
  EXPECT_THROW(Generate(surface, 536870907), rtl::ERangeError);
  EXPECT_THROW(Generate(surface, 2147483647), rtl::ERangeError);
  // The largest count the range allows needs about 10^18 bytes.
  EXPECT_THROW(Generate(surface, 536870906), rtl::EOutOfMemory);
  for (std::int32_t count = -5; count <= -1; ++count) {
    EXPECT_EQ(Generate(surface, count), "") << "N=" << count;
  }
}

TEST(TModuleMatrix, ChecksTheBudgetBeforeAllocating) {
  // (100 + 5)² entries of 4 bytes each make 44100 bytes for N = 100.
  const std::uint64_t table_bytes = 105 * 105 * 4;
  rtl::TMemoryBudget short_budget(table_bytes - 1);
  // One byte short of the table's size raises before any allocation.
  EXPECT_THROW(grid::TModuleMatrix(100, short_budget), rtl::EOutOfMemory);
  rtl::TMemoryBudget budget(table_bytes);
  grid::TModuleMatrix fits(100, budget);
  EXPECT_EQ(fits.Size(), 105);
  EXPECT_EQ(fits.At(104, 104), 0);
}

TEST(RenderTextPicture, WritesRowsOneToNOnly) {
  grid::TModuleMatrix matrix(2);
  matrix.Set(1, 1, 1);  // top-left
  matrix.Set(2, 2, 1);  // bottom-right
  matrix.Set(3, 1, 1);  // column N + 1: sampled, never written
  matrix.Set(1, 3, 1);  // row N + 1
  matrix.Set(0, 0, 1);
  EXPECT_EQ(grid::RenderTextPicture(matrix, 2, TTextEncoding::kCp936Crlf),
            "\x87\xF8\xD2\xBB\r\n\xD2\xBB\x87\xF8\r\n");
  EXPECT_EQ(grid::RenderTextPicture(matrix, 2, TTextEncoding::kUtf8Lf),
            "\xE5\x9C\x8B\xE4\xB8\x80\n\xE4\xB8\x80\xE5\x9C\x8B\n");
}

TEST(RenderTextPicture, ChecksTheBudgetBeforeAllocating) {
  // The budget is for everything alive at once: the table holds its share.
  const std::uint64_t table_bytes = 105 * 105 * 4;
  // 100 rows of 100 two-byte glyphs, plus CRLF on each row, make 20200 bytes.
  const std::uint64_t cp936_bytes = 100 * (100 * 2 + 2);
  rtl::TMemoryBudget short_budget(table_bytes + cp936_bytes - 1);
  const grid::TModuleMatrix short_matrix(100, short_budget);
  // The table already holds its 44100 bytes from this same budget, so the 20200 bytes of text are
  // one byte short.
  EXPECT_THROW(grid::RenderTextPicture(short_matrix, 100, TTextEncoding::kCp936Crlf, short_budget),
               rtl::EOutOfMemory);
  rtl::TMemoryBudget budget(table_bytes + cp936_bytes);
  const grid::TModuleMatrix matrix(100, budget);
  EXPECT_EQ(grid::RenderTextPicture(matrix, 100, TTextEncoding::kCp936Crlf, budget).size(),
            cp936_bytes);
}

TEST(TModuleMatrix, TablesAliveAtOnceShareOneBudget) {
  const std::uint64_t table_bytes = 105 * 105 * 4;
  // The budget has room for exactly two tables. A third raises while both are alive, and after the
  // first is destroyed a new one fits.
  rtl::TMemoryBudget budget(2 * table_bytes);
  std::optional<grid::TModuleMatrix> first(std::in_place, 100, budget);
  grid::TModuleMatrix second(100, budget);
  EXPECT_THROW(grid::TModuleMatrix(100, budget), rtl::EOutOfMemory);
  first.reset();  // its share goes back
  EXPECT_NO_THROW(grid::TModuleMatrix(100, budget));
}

// The text WriteTextPicture hands on, or the kind of error it threw first.
struct Written {
  std::string text;
  // Holds typeid(...).name() of the exception, so the streamed path and the whole-table path must
  // throw the same type.
  std::string error;       // empty when it succeeded
  bool rows_whole = true;  // every batch ended on a line end
};

// Runs the action and returns the dynamic type name of the rtl::Exception it throws, or an empty
// string if it throws none. The names are only compared with each other within one build.
template <typename Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
  } catch (const rtl::Exception& error) {
    return typeid(error).name();
  }
  return "";
}

// Streams the surface's picture through WriteTextPicture and collects every part. rows_whole turns
// false if any part is empty or does not end in '\n'; a CRLF row also ends in '\n'.
Written WriteRows(const TDisplaySurface& surface, std::int32_t count, TTextEncoding encoding,
                  rtl::TMemoryBudget& budget = rtl::ProcessBudget()) {
  Written written;
  graphics::TBitmapRows rows(surface.Picture());
  written.error = ErrorOf([&] {
    grid::WriteTextPicture(
        rows, count, encoding,
        [&written](std::string_view part) {
          written.rows_whole = written.rows_whole && !part.empty() && part.back() == '\n';
          written.text.append(part);
        },
        budget);
  });
  return written;
}

// For each picture size and count, the streamed text and the first error must equal what
// SampleModules followed by RenderTextPicture give. The counts include -7 and -6 (range errors), 0
// (division errors), -5 and -1 (empty text) and random counts up to 400. The 0x0 and 1x1 sizes put
// most samples outside the picture.
TEST(WriteTextPicture, WritesWhatTheWholeTableGivesForAnyCount) {
  std::mt19937 random(2026);
  const struct {
    std::int32_t width, height;
  } sizes[] = {{290, 290}, {37, 23}, {7, 40}, {1, 1}, {0, 0}, {305, 305}};
  for (const auto& size : sizes) {
    // Random black and grey pixels: the sample falls anywhere.
    TBitmap picture(size.width, size.height, graphics::clWhite);
    for (std::int32_t y = 0; y < size.height; ++y) {
      for (std::int32_t x = 0; x < size.width; ++x) {
        // Grey (0, 0, 1) reads light, as white does, so only exact black marks a module dark.
        const auto r = random() % 3;
        picture.SetPixel(x, y,
                         r == 0   ? graphics::clBlack
                         : r == 1 ? TColor{0, 0, 1}
                                  : graphics::clWhite);
      }
    }
    TDisplaySurface surface;
    surface.TakePicture(picture);
    std::vector<std::int32_t> counts = {-7, -6, -5, -1, 0, 1, 2, 3, 29, 177};
    for (int n = 0; n < 12; ++n) counts.push_back(1 + static_cast<std::int32_t>(random() % 400));
    for (std::int32_t count : counts) {
      for (TTextEncoding encoding : {TTextEncoding::kUtf8Lf, TTextEncoding::kCp936Crlf}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                     " N=" + std::to_string(count));
        std::string expected;
        const std::string expected_error = ErrorOf([&] {
          expected = grid::RenderTextPicture(grid::SampleModules(surface, count), count, encoding);
        });
        const Written written = WriteRows(surface, count, encoding);
        EXPECT_EQ(written.error, expected_error);
        EXPECT_EQ(written.text, expected);
        EXPECT_TRUE(written.rows_whole);
      }
    }
  }
}

// Any two glyphs, of one width or of two, inverted or not: the rows written
// are the table's, glyph by glyph, and the count of dark modules is the
// table's too. Counts past the picture's height repeat rows across batches.
TEST(WriteTextPicture, WritesEveryTextFormAsTheTableGivesIt) {
  // A 37x23 random picture. The counts 22..24 sit around its height and 37 at its width, while 400
  // and 1500 go well past both, so picture rows are read more than once.
  std::mt19937 random(16);
  TBitmap picture(37, 23, graphics::clWhite);
  for (std::int32_t y = 0; y < 23; ++y) {
    for (std::int32_t x = 0; x < 37; ++x) {
      if (random() % 2 == 0) picture.SetPixel(x, y, graphics::clBlack);
    }
  }
  TDisplaySurface surface;
  surface.TakePicture(picture);
  // WithGlyphs takes the dark glyph and then the light one. The forms mix glyphs of 1, 2, 3 and 4
  // bytes, so dark and light may differ in length.
  const grid::TTextForm forms[] = {
      grid::TTextForm::For(TTextEncoding::kUtf8Lf).Inverted(),
      grid::TTextForm::WithGlyphs(TTextEncoding::kUtf8Lf, "#", " "),
      grid::TTextForm::WithGlyphs(TTextEncoding::kUtf8Lf, "\xE2\x96\x88", " "),  // U+2588, 3 + 1
      grid::TTextForm::WithGlyphs(TTextEncoding::kCp936Crlf, "a", "\xD2\xBB"),
      grid::TTextForm::WithGlyphs(TTextEncoding::kUtf8Lf, "\xF0\x9F\x80\x84", "\xE4\xB8\x80"),
  };
  for (const grid::TTextForm& form : forms) {
    for (std::int32_t count : {1, 2, 22, 23, 24, 37, 400, 1500}) {
      SCOPED_TRACE("'" + form.dark + "'/'" + form.light + "' N=" + std::to_string(count));
      const grid::TModuleMatrix table = grid::SampleModules(surface, count);
      std::string expected;
      std::uint64_t expected_dark = 0;
      for (std::int32_t j = 1; j <= count; ++j) {
        for (std::int32_t i = 1; i <= count; ++i) {
          expected += table.At(i, j) == 1 ? form.dark : form.light;
          expected_dark += table.At(i, j) == 1;
        }
        expected += form.line_end;
      }
      graphics::TBitmapRows rows(surface.Picture());
      std::string written;
      bool rows_whole = true;
      // With a TTextForm, WriteTextPicture returns the number of dark modules written, which must
      // match the count of table cells holding 1 in rows and columns 1..N.
      const std::uint64_t dark =
          grid::WriteTextPicture(rows, count, form, [&](std::string_view part) {
            rows_whole = rows_whole && !part.empty() && part.back() == '\n';
            written.append(part);
          });
      EXPECT_TRUE(written == expected);
      EXPECT_EQ(dark, expected_dark);
      EXPECT_TRUE(rows_whole);
    }
  }
}

// Rows read, and rows announced before any is read.
class TRecordingRows final : public graphics::TPixelRows {
 public:
  TRecordingRows(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  void ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) override {
    // Consecutive reads of the same row count once, so `read` lists each row in the order first
    // reached.
    if (read.empty() || read.back() != y) read.push_back(y);
    first_x_read = std::min(first_x_read, xs.front());
    last_x_read = std::max(last_x_read, xs.back());
    std::fill_n(out, xs.size(), graphics::clBlack);
  }
  void WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                std::int32_t last_x) override {
    // WillRead must come before the first ReadPixels.
    EXPECT_TRUE(read.empty()) << "announced after reading began";
    announced.assign(ys.begin(), ys.end());
    announced_x = {first_x, last_x};
  }
  std::vector<std::int32_t> read, announced;
  std::int32_t first_x_read = INT32_MAX, last_x_read = INT32_MIN;
  std::pair<std::int32_t, std::int32_t> announced_x;

 private:
  std::int32_t width_, height_;
};

// For each case, the announced rows must match the rows read, in the same order, and the announced
// x bounds must match the smallest and largest x read. The cases include a 4096-pixel picture and
// a count larger than the height.
TEST(WriteTextPicture, AnnouncesTheRowsItWillReadBeforeReadingThem) {
  for (const auto& [width, height, count] : {std::tuple{290, 290, 29}, std::tuple{4096, 4096, 177},
                                             std::tuple{37, 23, 400}, std::tuple{7, 40, 3}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                 " N=" + std::to_string(count));
    TRecordingRows rows(width, height);
    grid::WriteTextPicture(rows, count, TTextEncoding::kUtf8Lf, [](std::string_view) {});
    EXPECT_EQ(rows.announced, rows.read);
    EXPECT_EQ(rows.announced_x, std::pair(rows.first_x_read, rows.last_x_read));
  }
}

TEST(WriteTextPicture, RefusesByTheBudgetOfTheTableAndTheTextBeforeWriting) {
  TDisplaySurface surface;
  const std::uint64_t table_bytes = 105 * 105 * 4;
  // 100 rows of 100 three-byte UTF-8 glyphs, plus LF on each row, make 30100 bytes.
  const std::uint64_t text_bytes = 100 * (100 * 3 + 1);
  const auto utf8 = TTextEncoding::kUtf8Lf;
  const std::string out_of_memory = typeid(rtl::EOutOfMemory).name();
  rtl::TMemoryBudget table_short_budget(table_bytes - 1);
  // One byte short of the table raises EOutOfMemory, and not one part of text is handed on.
  Written table_short = WriteRows(surface, 100, utf8, table_short_budget);
  EXPECT_EQ(table_short.error, out_of_memory);
  EXPECT_EQ(table_short.text, "");
  // The table's share is held while the text is checked, as when both are made.
  rtl::TMemoryBudget text_short_budget(table_bytes + text_bytes - 1);
  Written text_short = WriteRows(surface, 100, utf8, text_short_budget);
  EXPECT_EQ(text_short.error, out_of_memory);
  EXPECT_EQ(text_short.text, "");
  rtl::TMemoryBudget budget(table_bytes + text_bytes);
  // The exact sum of both shares fits and writes all 30100 bytes.
  Written fits = WriteRows(surface, 100, utf8, budget);
  EXPECT_EQ(fits.error, "");
  EXPECT_EQ(fits.text.size(), text_bytes);
  // Nothing is held once it returns.
  EXPECT_EQ(budget.Held(), 0u);
}

}  // namespace
