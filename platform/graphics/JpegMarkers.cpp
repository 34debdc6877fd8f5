/*
 * Scans a JPEG's header segments for what TJpegMarkers holds: the first EXIF APP1 segment's
 * orientation, an Adobe APP14 segment, and a progressive start-of-frame marker. ReadJpegMarkers
 * walks the length-prefixed segments. It hands the EXIF payload, past its prefix, to
 * ExifOrientation, which reads IFD0 through TTiffReader. A read that would leave the bounds ends
 * the search with what was found so far, or with orientation 1.
 */
#include "platform/graphics/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace graphics {
namespace {

constexpr std::uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint8_t kAdobePrefix[] = {'A', 'd', 'o', 'b', 'e'};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Reads 16- and 32-bit values of a TIFF structure in its byte order, and
// nothing past its end.
class TTiffReader {
 public:
  explicit TTiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}
  // Written as a subtraction so that offset + length cannot wrap: with 10 bytes, Has(8, 4) fails
  // because 4 > 2.
  bool Has(std::size_t offset, std::size_t length) const {
    return offset <= tiff_.size() && length <= tiff_.size() - offset;
  }
  // Builds the value most significant byte first; in little-endian order it takes the bytes from
  // the highest address down, so the bytes 01 02 read as 0x0201. Callers check Has first.
  std::uint32_t Read(std::size_t offset, int bytes) const {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint8_t byte =
          tiff_[offset + static_cast<std::size_t>(little_ ? bytes - 1 - i : i)];
      value = (value << 8) | byte;
    }
    return value;
  }
  void SetLittleEndian(bool little) { little_ = little; }

 private:
  std::span<const std::uint8_t> tiff_;
  bool little_ = false;
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> tiff) {
  TTiffReader reader(tiff);
  // The first eight bytes hold the byte-order mark, the number 42 and the offset of IFD0.
  if (!reader.Has(0, 8)) return 1;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    reader.SetLittleEndian(true);
  } else if (!(tiff[0] == 'M' && tiff[1] == 'M')) {
    return 1;
  }
  if (reader.Read(2, 2) != 42) return 1;
  // The IFD0 offset counts from the start of the TIFF structure, which is where the span begins.
  const std::size_t ifd = reader.Read(4, 4);
  if (!reader.Has(ifd, 2)) return 1;
  const std::size_t entries = reader.Read(ifd, 2);
  for (std::size_t k = 0; k < entries; ++k) {
    // Each IFD entry is 12 bytes: tag, type, count, then the value itself when it fits in four
    // bytes, as a single SHORT does.
    const std::size_t entry = ifd + 2 + 12 * k;
    if (!reader.Has(entry, 12)) return 1;
    if (reader.Read(entry, 2) != kOrientationTag) continue;
    // An orientation entry that is not one SHORT gives 1 at once, without searching further.
    if (reader.Read(entry + 2, 2) != kShortType || reader.Read(entry + 4, 4) != 1) return 1;
    const std::uint32_t value = reader.Read(entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

TJpegMarkers ReadJpegMarkers(std::span<const std::uint8_t> bytes) {
  TJpegMarkers markers;
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return markers;
  bool orientation_read = false;
  std::size_t at = 2;
  // Four bytes are needed for a marker and its length; a shorter tail ends the scan.
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return markers;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return markers;  // start of scan, end of image
    const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // The length counts its own two bytes but not the marker. It must therefore be at least 2 and
    // fit within the bytes after the marker, so the segment ends at at + 2 + length.
    if (length < 2 || length > bytes.size() - at - 2) return markers;
    const std::span<const std::uint8_t> payload = bytes.subspan(at + 4, length - 2);
    if (marker == 0xE1 && !orientation_read && StartsWith(payload, kExifPrefix)) {
      // The first EXIF segment is the picture's own; later ones may describe
      // a thumbnail or come from another tool.
      markers.orientation = ExifOrientation(payload.subspan(sizeof(kExifPrefix)));
      orientation_read = true;
    } else if (marker == 0xEE && StartsWith(payload, kAdobePrefix)) {
      markers.adobe = true;
    } else if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) {
      markers.progressive = true;
    }
    at += 2 + length;
  }
  return markers;
}

}  // namespace graphics
