/*
 * Decodes JPEG files through libjpeg-turbo's TurboJPEG API. ReadJpegHeader checks the signature,
 * the file size and the pixel limit from the header alone. DecodeJpeg then reads the header
 * segments, reserves its buffers and the raster against the budget, and decodes. It writes RGB
 * straight into the bitmap, or into a separate buffer that is converted from inks and passed to
 * Oriented. Each handle is held in a Handle, so tjDestroy runs on every way out, including the
 * throws from Refuse.
 */
#include "platform/graphics/JpegReader.h"

#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "platform/graphics/JpegMarkers.h"
#include "platform/graphics/Orientation.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PixelLimit.h"

namespace graphics {
namespace {

struct HandleFree {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleFree>;

// Turns the decoder's last error into EInvalidJpeg, with a fixed reason when the library gives an
// empty one or none.
[[noreturn]] void Refuse(tjhandle handle) {
  const char* reason = tjGetErrorStr2(handle);
  throw EInvalidJpeg(reason != nullptr && *reason != '\0' ? reason : "unknown error");
}

// Lays an ink and black over white; the channel keeps the light both let through, rounded. Ink 0
// with black 0 gives 255, and ink 255 or black 255 gives 0. Ink 128 with black 0 gives (127 * 255
// + 127) / 255 = 127.
std::uint8_t InkOverWhite(std::uint8_t ink, std::uint8_t black) {
  return static_cast<std::uint8_t>(((255 - ink) * (255 - black) + 127) / 255);
}

}  // namespace

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

TJpegHeader ReadJpegHeader(std::span<const std::uint8_t> bytes) {
  if (!HasJpegSignature(bytes)) throw EInvalidJpeg("not a JPEG file");
  Handle handle(tjInitDecompress());
  if (!handle) throw rtl::EOutOfMemory();
  // TurboJPEG takes the length as unsigned long, which may be narrower than size_t.
  if (bytes.size() > static_cast<unsigned long>(-1)) throw EInvalidJpeg("file too large");
  TJpegHeader header;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                          &header.width, &header.height, &subsampling, &colorspace) != 0) {
    Refuse(handle.get());
  }
  if (header.width <= 0 || header.height <= 0) throw EInvalidJpeg("empty picture");
  RequireWithinPixelLimit(static_cast<std::uint64_t>(header.width),
                          static_cast<std::uint64_t>(header.height));
  // These two colour spaces decode to four ink channels; the others decode to RGB here.
  header.inks = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  return header;
}

TBitmap DecodeJpeg(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget) {
  const TJpegHeader header = ReadJpegHeader(bytes);
  const int width = header.width;
  const int height = header.height;
  // A fresh handle is needed, because ReadJpegHeader destroyed its own when it returned.
  Handle handle(tjInitDecompress());
  if (!handle) throw rtl::EOutOfMemory();
  const auto size = static_cast<unsigned long>(bytes.size());

  const TJpegMarkers markers = ReadJpegMarkers(bytes);
  const bool inks = header.inks;
  const int channels = inks ? 4 : 3;
  const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Decoded straight into the raster unless the pixels need converting or
  // turning; a progressive file also has its coefficients held (2 bytes
  // each, for up to three full-size components).
  const bool direct = !inks && markers.orientation == 1;
  const std::uint64_t decoded_bytes =
      direct ? 0 : rtl::SaturatingProduct({pixels, static_cast<std::uint64_t>(channels)});
  const std::uint64_t coefficient_bytes =
      markers.progressive
          ? rtl::SaturatingProduct({pixels, static_cast<std::uint64_t>(channels), 2})
          : 0;
  const std::uint64_t decoder_bytes = decoded_bytes + coefficient_bytes;
  // The reservation is held until return, so the buffers' share still counts while the raster is
  // required; a sum that wrapped is asked for as UINT64_MAX instead.
  const rtl::TMemoryReservation decoder_share(
      decoder_bytes < decoded_bytes ? UINT64_MAX : decoder_bytes, budget);
  budget.Require(TBitmap::RasterBytes(width, height));

  // With this flag a warning fails the decode, so a truncated file is refused rather than finished
  // with invented pixels.
  const int flags = TJFLAG_STOPONWARNING;
  if (direct) {
    static_assert(sizeof(TColor) == 3);  // red, green, blue: the decoder's TJPF_RGB
    TBitmap picture(width, height, TBitmap::TUnfilled{}, budget);
    // Pitch 0 makes the decoder write rows of width * 3 bytes, one after another, starting at
    // Row(0).
    if (tjDecompress2(handle.get(), bytes.data(), size,
                      reinterpret_cast<unsigned char*>(picture.Row(0)), width, 0, height, TJPF_RGB,
                      flags) != 0) {
      Refuse(handle.get());
    }
    return picture;
  }

  // The buffer holds width * height * channels bytes, the decoder's packed output.
  std::vector<std::uint8_t> decoded(static_cast<std::size_t>(decoded_bytes));
  if (tjDecompress2(handle.get(), bytes.data(), size, decoded.data(), width, 0, height,
                    inks ? TJPF_CMYK : TJPF_RGB, flags) != 0) {
    Refuse(handle.get());
  }
  if (inks) {
    // Packed to RGB in place, front to back: each pixel's three bytes land
    // at or before its four.
    for (std::size_t k = 0; k < pixels; ++k) {
      std::uint8_t* in = decoded.data() + 4 * k;
      std::uint8_t c = in[0], m = in[1], y = in[2], black = in[3];
      // Adobe files store 255 for no ink, so each channel is flipped first to make 0 mean no ink.
      if (markers.adobe) {
        c = static_cast<std::uint8_t>(255 - c);
        m = static_cast<std::uint8_t>(255 - m);
        y = static_cast<std::uint8_t>(255 - y);
        black = static_cast<std::uint8_t>(255 - black);
      }
      // Writing bytes 3k to 3k + 2 after reading 4k to 4k + 3 never overwrites an unread pixel,
      // since 3k + 2 < 4(k + 1).
      std::uint8_t* out = decoded.data() + 3 * k;
      out[0] = InkOverWhite(c, black);
      out[1] = InkOverWhite(m, black);
      out[2] = InkOverWhite(y, black);
    }
  }
  // The packed RGB pixels are turned and mirrored by Oriented into the returned bitmap, which
  // draws on the same budget.
  return Oriented(decoded.data(), width, height, markers.orientation, budget);
}

}  // namespace graphics
