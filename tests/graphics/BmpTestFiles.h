/*
 * Builds BMP inputs for the reader tests: little-endian field writers, a synthetic 8-bit palette
 * file, a loader for files in the sample directory and a list of malformed files. MalformedFiles
 * starts most cases from PaletteFile and applies one edit each, so each case differs from a valid
 * file in the single field it names.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace graphics::test {

using Bytes = std::vector<std::uint8_t>;

inline const std::string kSamples = TESSARIN_SAMPLES_DIR "/bmp/";

// Writes v little-endian at byte `at`; b must already hold at + 4 bytes, since operator[] does no
// bounds check.
inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A valid 8-bit palette file, 3 x 2, indices 0..2 on each row, palette of
// `palette_size` entries; `data` replaces the pixel data when given.
inline Bytes PaletteFile(std::uint32_t compression = 0, Bytes data = {},
                         std::uint32_t palette_size = 3) {
  if (data.empty()) data = {0, 1, 2, 0, 2, 1, 0, 0};  // two rows of 3, padded to 4
  // 14-byte file header, 40-byte info header, then 4 bytes (blue, green, red, reserved) per
  // palette entry.
  Bytes b(14 + 40 + 4 * palette_size, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The pixel offset points just past the palette, 66 bytes with the default 3 entries.
  PutU32(b, 10, static_cast<std::uint32_t>(b.size()));
  PutU32(b, 14, 40);
  PutU32(b, 18, 3);
  PutU32(b, 22, 2);
  PutU16(b, 26, 1);
  PutU16(b, 28, 8);
  PutU32(b, 30, compression);
  // Offset 46 is the palette's entry count.
  PutU32(b, 46, palette_size);
  for (std::uint32_t i = 0; i < palette_size; ++i) {
    b[54 + 4 * i] = static_cast<std::uint8_t>(10 * i);      // blue
    b[54 + 4 * i + 1] = static_cast<std::uint8_t>(20 * i);  // green
    b[54 + 4 * i + 2] = static_cast<std::uint8_t>(30 * i);  // red
  }
  std::size_t pixels_at = b.size();
  b.resize(pixels_at + data.size());
  std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(pixels_at));
  // The file size is written last, after the pixel data has been appended.
  PutU32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

inline Bytes ReadSample(const std::string& name) {
  std::ifstream in(kSamples + name, std::ios::binary);
  // A file that cannot be opened yields no bytes.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Files every reader must refuse as invalid, each with what is wrong with it.
inline std::vector<std::pair<std::string, Bytes>> MalformedFiles() {
  using Edit = std::function<void(Bytes&)>;
  // `file` is the starting bytes and `edit` damages a copy of them; an empty lambda keeps the
  // bytes as given.
  const struct {
    const char* what;
    Bytes file;
    Edit edit;
  } cases[] = {
      {"not BM", PaletteFile(), [](Bytes& b) { b[1] = 'X'; }},
      {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, [](Bytes&) {}},
      {"one byte", {'B'}, [](Bytes&) {}},
      {"zero width", PaletteFile(), [](Bytes& b) { PutU32(b, 18, 0); }},
      {"negative width", PaletteFile(), [](Bytes& b) { PutU32(b, 18, 0xFFFFFFFD); }},
      {"zero height", PaletteFile(), [](Bytes& b) { PutU32(b, 22, 0); }},
      {"lowest height", PaletteFile(), [](Bytes& b) { PutU32(b, 22, 0x80000000); }},
      {"two planes", PaletteFile(), [](Bytes& b) { PutU16(b, 26, 2); }},
      {"7 bits", PaletteFile(), [](Bytes& b) { PutU16(b, 28, 7); }},
      {"header size 20", PaletteFile(), [](Bytes& b) { PutU32(b, 14, 20); }},
      {"JPEG compression", PaletteFile(), [](Bytes& b) { PutU32(b, 30, 4); }},
      {"RLE4 at 8 bits", PaletteFile(), [](Bytes& b) { PutU32(b, 30, 2); }},
      {"pixels past the end", PaletteFile(), [](Bytes& b) { PutU32(b, 10, 5000); }},
      {"truncated rows", PaletteFile(), [](Bytes& b) { b.resize(b.size() - 5); }},
      {"index beyond palette", PaletteFile(0, {0, 1, 3, 0, 0, 0, 0, 0}), [](Bytes&) {}},
      {"palette past the end", PaletteFile(),
       [](Bytes& b) {
         // 200 entries need 800 palette bytes, but the file is cut to 60, only 6 bytes past the
         // headers.
         PutU32(b, 46, 200);
         b.resize(60);
       }},
      {"RLE past the last row", PaletteFile(1, {0, 0, 0, 0, 1, 1, 0, 1}), [](Bytes&) {}},
      {"RLE delta below the picture", PaletteFile(1, {0, 2, 0, 5, 1, 1, 0, 1}), [](Bytes&) {}},
      {"RLE literal past the data", PaletteFile(1, {0, 3, 1, 1}), [](Bytes&) {}},
      {"RLE without its end", PaletteFile(1, {2, 1, 0, 0}), [](Bytes&) {}},
      {"RLE index beyond palette", PaletteFile(1, {1, 7, 0, 1}), [](Bytes&) {}},
      {"width past 32 bits", PaletteFile(), [](Bytes& b) { PutU32(b, 18, 0x7FFFFFFF); }},
  };
  std::vector<std::pair<std::string, Bytes>> files;
  for (const auto& c : cases) {
    // Edits go to a copy, since the case table is const.
    Bytes file = c.file;
    c.edit(file);
    files.emplace_back(c.what, std::move(file));
  }
  return files;
}

}  // namespace graphics::test
