// png_check FILE: exit 0 when FILE is a readable PNG that is not one flat colour, the least a
// screenshot of the game must be; otherwise says why and exits 1.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_check FILE.png\n");
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "png_check: %s is not a readable image: %s\n", argv[1],
                 stbi_failure_reason());
    return 1;
  }
  bool varied = false;
  for (long i = 1; i < static_cast<long>(w) * h && !varied; ++i)
    varied = std::memcmp(pixels, pixels + i * 4, 4) != 0;
  stbi_image_free(pixels);
  if (!varied) {
    std::fprintf(stderr, "png_check: %s is one flat colour (%dx%d)\n", argv[1], w, h);
    return 1;
  }
  std::printf("png_check: %s is a %dx%d picture\n", argv[1], w, h);
  return 0;
}
