/*
 * Turns a Qt image into a TBitmap. The image is first converted to straight-alpha ARGB32, then
 * each pixel's red, green and blue are laid over white by OverWhite with that pixel's alpha, one
 * row at a time.
 */
#include "platform/widgets/PictureFromImage.h"

#include "platform/graphics/OverWhite.h"

namespace widgets {

using graphics::OverWhite;

graphics::TBitmap PictureFromImage(const QImage& image) {
  // Left unfilled because the loop below writes every pixel of every row.
  graphics::TBitmap picture(image.width(), image.height(), graphics::TBitmap::TUnfilled{});
  // Straight (not premultiplied) alpha, so each channel is the file's own.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    graphics::TColor* out = picture.Row(y);
    for (int x = 0; x < argb.width(); ++x) {
      const int alpha = qAlpha(in[x]);
      out[x] = {OverWhite(qRed(in[x]), alpha), OverWhite(qGreen(in[x]), alpha),
                OverWhite(qBlue(in[x]), alpha)};
    }
  }
  return picture;
}

}  // namespace widgets
