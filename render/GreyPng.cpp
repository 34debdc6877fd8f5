/*
 * Encodes a greyscale picture as PNG bytes in memory with libspng. An encoder context is set to
 * write into its own buffer and given an 8-bit greyscale header from the picture's size. The
 * pixels go in through one finalizing call, and the encoder's buffer is then copied into a vector
 * and freed. Each libspng status goes through Check, and the unique_ptr frees the context on every
 * path, whether thrown or not.
 */
#include "render/GreyPng.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/rtl/Errors.h"

namespace render {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Out of memory becomes rtl::EOutOfMemory; any other non-zero status becomes an rtl::Exception
// carrying libspng's message.
void Check(int status) {
  if (status == SPNG_EMEM) throw rtl::EOutOfMemory();
  if (status != 0)
    throw rtl::Exception(std::string("PNG encoding failed (") + spng_strerror(status) + ")");
}

}  // namespace

std::vector<std::uint8_t> EncodeGreyPng(const TGreyPicture& picture) {
  std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) throw rtl::EOutOfMemory();
  Check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1));
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(picture.Width());
  header.height = static_cast<std::uint32_t>(picture.Height());
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  Check(spng_set_ihdr(context.get(), &header));
  Check(spng_encode_image(context.get(), picture.Pixels().data(), picture.Pixels().size(),
                          SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
  std::size_t size = 0;
  int status = 0;
  void* buffer = spng_get_png_buffer(context.get(), &size, &status);
  Check(status);
  std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer),
                                  static_cast<std::uint8_t*>(buffer) + size);
  std::free(buffer);  // the encoder's buffer is the caller's to free
  return bytes;
}

}  // namespace render
