// Our picture readers against Qt's on files written by other programs:
// wherever Qt reads a file too, both must give the same pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureFile.h"

namespace {

// Qt 6.4 keeps a narrow channel's bits at the top of the byte (5-bit 31 reads
// F8) where we widen by bit replication (FF); these files have such channels.
const std::map<std::string, std::array<int, 3>> kNarrowChannels = {
    {"hand-555-rgb.bmp", {5, 5, 5}},   {"im-555.bmp", {5, 5, 5}},
    {"im-565.bmp", {5, 6, 5}},         {"hand-v2-52-565.bmp", {5, 6, 5}},
    {"hand-v3-56-565.bmp", {5, 6, 5}}, {"hand-40-bitfields-565.bmp", {5, 6, 5}},
};

int Replicate(int top_bits, int width) {
  int value = top_bits >> (8 - width);
  int wide = 0;
  for (int filled = 0; filled < 8; filled += width) wide = (wide << width) | value;
  return wide >> (((8 + width - 1) / width) * width - 8);
}

TEST(BmpReaderAgainstQt, SamePixelsWhereverQtReadsTheFile) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSARIN_SAMPLES_DIR "/bmp")) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    QImage qt(QString::fromStdString(path));
    if (qt.isNull()) {
      std::printf("  Qt does not read %s\n", name.c_str());
      continue;
    }
    graphics::TBitmap ours;
    ASSERT_NO_THROW(ours = graphics::ReadBmpFile(path));
    ASSERT_EQ(ours.Width(), qt.width());
    ASSERT_EQ(ours.Height(), qt.height());
    auto narrow = kNarrowChannels.find(name);
    for (int y = 0; y < qt.height(); ++y) {
      for (int x = 0; x < qt.width(); ++x) {
        QRgb expected = qt.pixel(x, y);
        std::array<int, 3> rgb{qRed(expected), qGreen(expected), qBlue(expected)};
        if (narrow != kNarrowChannels.end()) {
          for (int c = 0; c < 3; ++c)
            rgb[static_cast<std::size_t>(c)] = Replicate(
                rgb[static_cast<std::size_t>(c)], narrow->second[static_cast<std::size_t>(c)]);
        }
        graphics::TColor got = ours.Pixel(x, y);
        ASSERT_EQ((std::array<int, 3>{got.red, got.green, got.blue}), rgb)
            << "pixel " << x << "," << y;
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no sample file was compared";
}

// JPEG and WebP: Qt turns a picture as its EXIF orientation says when asked
// to. It rounds CMYK inks down where Pillow, ImageMagick and we round to
// nearest (one step at most); the transparent samples are left to those two
// (make_samples.py), as Qt blends premultiplied colours.
TEST(PictureReadersAgainstQt, SamePixelsWhereverQtReadsTheFile) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSARIN_SAMPLES_DIR "/picture")) {
    const std::string path = entry.path().string();
    const std::string extension = entry.path().extension().string();
    const std::string name = entry.path().filename().string();
    // Qt fills the rows a truncated file lacks with grey; we refuse the file.
    if ((extension != ".jpg" && extension != ".webp") || name.starts_with("truncated")) continue;
    SCOPED_TRACE(name);
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const QImage qt = reader.read();
    if (qt.isNull()) {
      std::printf("  Qt does not read %s\n", name.c_str());
      continue;
    }
    if (qt.hasAlphaChannel()) continue;
    const QImage rgb = qt.convertToFormat(QImage::Format_RGB32);
    const int tolerance = name == "cmyk.jpg" ? 1 : 0;
    graphics::TBitmap ours;
    ASSERT_NO_THROW(ours = graphics::ReadPictureFile(path));
    ASSERT_EQ(ours.Width(), rgb.width());
    ASSERT_EQ(ours.Height(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
      for (int x = 0; x < rgb.width(); ++x) {
        const QRgb expected = rgb.pixel(x, y);
        const graphics::TColor got = ours.Pixel(x, y);
        ASSERT_LE(std::abs(got.red - qRed(expected)), tolerance) << "pixel " << x << "," << y;
        ASSERT_LE(std::abs(got.green - qGreen(expected)), tolerance) << "pixel " << x << "," << y;
        ASSERT_LE(std::abs(got.blue - qBlue(expected)), tolerance) << "pixel " << x << "," << y;
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no sample file was compared";
}

}  // namespace
