// The floor for reading a PNG file: libspng alone decodes it to RGB8 into
// one buffer, nothing else. Usage: png_decode_floor FILE
#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
  std::size_t size = 0;
  if (spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
      spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0) {
    return 1;
  }
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
  if (spng_decode_image(context.get(), pixels.get(), size, SPNG_FMT_RGB8, 0) != 0) return 1;
  std::printf("%u\n", static_cast<unsigned>(pixels[size - 1]));
  return 0;
}
