// png_probe FILE X Y: prints the red, green and blue (0-255) of the pixel at X Y, given as
// fractions of the picture's width and height, so a test can compare screenshots where it
// matters.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_probe FILE.png X Y\n");
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "png_probe: %s is not a readable image\n", argv[1]);
    return 1;
  }
  const int x = static_cast<int>(std::atof(argv[2]) * w),
            y = static_cast<int>(std::atof(argv[3]) * h);
  if (x < 0 || y < 0 || x >= w || y >= h) {
    std::fprintf(stderr, "png_probe: %s %s is outside the picture\n", argv[2], argv[3]);
    stbi_image_free(pixels);
    return 1;
  }
  const unsigned char* p = pixels + (static_cast<long>(y) * w + x) * 4;
  std::printf("%d %d %d\n", p[0], p[1], p[2]);
  stbi_image_free(pixels);
  return 0;
}
