/*
 * Sends a picture to the PNG or BMP reader according to its leading bytes, whether the picture is
 * held in memory, in an opened file or at a path; the path form checks the first bytes as the file
 * opens, then decodes it as an opened file.
 */
#include "scan/PictureFile.h"

#include "platform/graphics/BmpReader.h"
#include "platform/rtl/ReadOnlyFile.h"
#include "scan/PngReader.h"

namespace scan {
// PNG files start 0x89 'P'; everything else is left to the BMP rule.
void CheckPictureSignature(const std::uint8_t* head, std::size_t size) {
  // Only two bytes are looked at here; the full eight-byte PNG test comes when decoding.
  if (size >= 2 && head[0] == 0x89 && head[1] == 'P') return;
  graphics::CheckBmpSignature(head, size);
}

graphics::TBitmap DecodePicture(std::span<const std::uint8_t> bytes, std::uint64_t budget) {
  if (HasPngSignature(bytes)) return DecodePng(bytes, budget);
  return graphics::DecodeBmp(bytes, budget);
}

bool IsPngFile(rtl::TReadOnlyFile& file) { return HasPngSignature(file.Bytes(0, 8)); }

graphics::TBitmap DecodePictureFile(rtl::TReadOnlyFile& file, std::uint64_t budget) {
  if (IsPngFile(file)) return DecodePng(file.ReadAll(), budget);
  return graphics::DecodeBmpFile(file, budget);
}

graphics::TBitmap ReadPictureFile(const std::string& path, std::uint64_t budget) {
  rtl::TReadOnlyFile file(path, budget, CheckPictureSignature);
  return DecodePictureFile(file, budget);
}

}  // namespace scan
