// The floor for whole-program timings: streams a file through a small
// buffer, as `cat FILE > /dev/null` does, and exits. Nothing is kept, so no
// fresh memory is touched beyond the buffer.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 1;
  static unsigned char buffer[1 << 17];
  unsigned long long total = 0;
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) total += got;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed || total == 0 ? 1 : 0;
}
