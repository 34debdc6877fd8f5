#pragma once

#include <cstdint>
#include <span>

namespace graphics {

// What a JPEG file's header segments say beyond what the decoder reports.
struct TJpegMarkers {
  // EXIF orientation, 1 to 8 (1: rows as stored). Values outside 1 to 8 and
  // unreadable EXIF data count as 1.
  int orientation = 1;
  // An Adobe APP14 segment: four-channel pictures then store their inks
  // inverted (255 is no ink).
  bool adobe = false;
  // Progressive coding: the decoder holds every coefficient of
  // the picture until the last scan.
  bool progressive = false;
};

// Reads the segments between the start of image and the first scan. Every
// length is checked against the bytes present; a malformed header gives what
// was read before the fault (the decoder then refuses the file itself).
TJpegMarkers ReadJpegMarkers(std::span<const std::uint8_t> bytes);

// The orientation tag (0x0112) of IFD0 in the TIFF structure of an EXIF APP1
// segment's payload, after its "Exif\0\0" prefix; 1 when absent or invalid.
int ExifOrientation(std::span<const std::uint8_t> tiff);

}  // namespace graphics
