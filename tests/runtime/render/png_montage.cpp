// png_montage: lays pictures side by side, for looking at many screenshots at once.
//
//   png_montage OUT.png COLUMNS WIDTH IN.png...
//
// Each picture is shrunk (each pixel the mean of the ones it covers) to WIDTH pixels wide,
// keeping its shape, and put in a grid of COLUMNS columns, row by row in the order given, on
// black. Exit 0 when written, 1 when a picture cannot be read or the montage written, 2 for a
// bad command line.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

bool shrunk(const char* path, int width, Picture& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(path, &w, &h, &channels, 3);
  if (!px) return false;
  out.w = width;
  out.h = std::max(1, h * width / w);
  out.rgb.assign(static_cast<std::size_t>(out.w) * out.h * 3, 0);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      const int x0 = x * w / out.w, x1 = std::max(x0 + 1, (x + 1) * w / out.w);
      const int y0 = y * h / out.h, y1 = std::max(y0 + 1, (y + 1) * h / out.h);
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += px[(static_cast<long>(sy) * w + sx) * 3 + c];
        out.rgb[(static_cast<std::size_t>(y) * out.w + x) * 3 + c] =
            static_cast<unsigned char>(sum / ((x1 - x0) * (y1 - y0)));
      }
    }
  stbi_image_free(px);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: png_montage OUT.png COLUMNS WIDTH IN.png...\n");
    return 2;
  }
  const int columns = std::atoi(argv[2]), width = std::atoi(argv[3]);
  if (columns < 1 || width < 1 || width > 4000) {
    std::fprintf(stderr, "png_montage: COLUMNS and WIDTH must be whole numbers above 0\n");
    return 2;
  }
  std::vector<Picture> pictures(static_cast<std::size_t>(argc - 4));
  int cell_h = 0;
  for (int i = 4; i < argc; ++i) {
    if (!shrunk(argv[i], width, pictures[static_cast<std::size_t>(i - 4)])) {
      std::fprintf(stderr, "png_montage: cannot read %s\n", argv[i]);
      return 1;
    }
    cell_h = std::max(cell_h, pictures[static_cast<std::size_t>(i - 4)].h);
  }
  const int count = static_cast<int>(pictures.size());
  const int rows = (count + columns - 1) / columns;
  const int gap = 4, out_w = columns * width + (columns - 1) * gap;
  const int out_h = rows * cell_h + (rows - 1) * gap;
  std::vector<unsigned char> out(static_cast<std::size_t>(out_w) * out_h * 3, 0);
  for (int i = 0; i < count; ++i) {
    const Picture& p = pictures[static_cast<std::size_t>(i)];
    const int ox = (i % columns) * (width + gap), oy = (i / columns) * (cell_h + gap);
    for (int y = 0; y < p.h; ++y)
      std::copy_n(&p.rgb[static_cast<std::size_t>(y) * p.w * 3], p.w * 3,
                  &out[(static_cast<std::size_t>(oy + y) * out_w + ox) * 3]);
  }
  if (!stbi_write_png(argv[1], out_w, out_h, 3, out.data(), out_w * 3)) {
    std::fprintf(stderr, "png_montage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
