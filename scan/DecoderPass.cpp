/*
 * Runs one zxing-cpp pass over a grey picture and turns each QR or Micro QR result into a
 * TFoundCode. A result is dropped when it is invalid or of another format, or when its error
 * correction level or version cannot be found. Corners are mapped back to the unenlarged picture
 * by dividing by the scale.
 */
#include "scan/DecoderPass.h"

#include <ZXing/ReadBarcode.h>

#include <new>
#include <optional>

#include "platform/rtl/Errors.h"
#include "scan/ZXingResult.h"

namespace scan {
namespace {

std::optional<TFoundCode> ToFoundCode(const ZXing::Result& result, double scale,
                                      bool light_on_dark) {
  if (!result.isValid() || !kQrFormats.testFlag(result.format())) return std::nullopt;
  const std::optional<TEcLevel> level = LevelOf(result);
  if (!level) return std::nullopt;
  const std::optional<int> version = SymbolVersion(result, *level);
  if (!version) return std::nullopt;

  TFoundCode code;
  code.payload.assign(result.bytes().begin(), result.bytes().end());
  code.text = result.text();
  code.data_codewords = CorrectedDataCodewords(result);
  code.level = *level;
  code.micro = IsMicro(result);
  code.version = *version;
  // Micro QR and QR give different module counts for the same version number, so the result's
  // family picks the function.
  code.size = code.micro ? MicroSymbolSize(*version) : SymbolSize(*version);
  const ZXing::Position& position = result.position();
  for (std::size_t i = 0; i < code.corners.size(); ++i) {
    // Example: a picture enlarged by a scale of 2 with a corner at (200, 80) gives (100, 40).
    code.corners[i] = {position[i].x / scale, position[i].y / scale};
  }
  // Brought into 0 to 359 even when the orientation is negative: -90 gives (-90 + 360) % 360 =
  // 270.
  code.orientation_degrees = ((result.orientation() % 360) + 360) % 360;
  code.mirrored = result.isMirrored();
  code.light_on_dark = light_on_dark;
  return code;
}

}  // namespace

std::vector<TFoundCode> DecodeOnce(const TLuminancePicture& picture, ZXing::Binarizer binarizer,
                                   double scale, bool light_on_dark) {
  std::vector<TFoundCode> found;
  const ZXing::ImageView view(picture.pixels.data(), picture.width, picture.height,
                              ZXing::ImageFormat::Lum);
  const auto hints = ZXing::DecodeHints()
                         .setFormats(kQrFormats)
                         .setTryHarder(true)
                         .setTryRotate(true)
                         .setBinarizer(binarizer);
  try {
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (auto code = ToFoundCode(result, scale, light_on_dark)) found.push_back(std::move(*code));
    }
  } catch (const std::bad_alloc&) {
    // Not "nothing found": the search could not be finished.
    throw rtl::EOutOfMemory();
  } catch (...) {
    // The decoder's own range checks can fire on odd pictures; that picture
    // simply holds nothing it can read.
    found.clear();
  }
  return found;
}

}  // namespace scan
