// png_regions: checks what a player would see in screenshots, by regions of pixels.
//
//   png_regions centred-red FILE                 the tractor's red paint is there, and most of it
//                                              in the middle third of the width
//   png_regions red-in FILE X0 Y0 X1 Y1          red paint covers at least a tenth of the region
//   png_regions not-sky FILE X0 Y0 X1 Y1         the region's mean colour is not the sky's blue
//   png_regions differ A B X0 Y0 X1 Y1 MIN       mean colour difference over the region >= MIN
//   png_regions brighter A B X0 Y0 X1 Y1 MIN     B's mean brightness over the region exceeds A's
//                                              by at least MIN (0..255)
// Regions are in pixels, X1 and Y1 excluded. Exit 0 when the check holds, 1 with the reason
// when not, 2 for a bad command line.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  const unsigned char* at(int x, int y) const { return px.get() + (y * w + x) * 4; }
};

bool load(const char* path, Picture& p) {
  int channels = 0;
  p.px.reset(stbi_load(path, &p.w, &p.h, &channels, 4));
  if (!p.px) std::fprintf(stderr, "png_regions: %s is not a readable image\n", path);
  return p.px != nullptr;
}

struct Region {
  int x0, y0, x1, y1;
};

bool region(char** argv, const Picture& p, Region& r) {
  r = {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
  if (r.x0 < 0 || r.y0 < 0 || r.x1 > p.w || r.y1 > p.h || r.x0 >= r.x1 || r.y0 >= r.y1) {
    std::fprintf(stderr, "png_regions: region %d %d %d %d is not inside the %dx%d picture\n", r.x0,
                 r.y0, r.x1, r.y1, p.w, p.h);
    return false;
  }
  return true;
}

/// The tractor's and the barns' paint: strongly red.
bool red(const unsigned char* c) {
  return c[0] > 120 && c[0] > 1.7 * c[1] && c[0] > 1.7 * c[2];
}

struct Mean {
  double r = 0, g = 0, b = 0;
};

Mean mean(const Picture& p, const Region& r) {
  Mean m;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const unsigned char* c = p.at(x, y);
      m.r += c[0];
      m.g += c[1];
      m.b += c[2];
    }
  const double n = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
  return {m.r / n, m.g / n, m.b / n};
}

int fail(const std::string& why) {
  std::fprintf(stderr, "png_regions: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string check = argc > 1 ? argv[1] : "";
  const int want = check == "centred-red"                     ? 3
                   : check == "red-in" || check == "not-sky"  ? 7
                   : check == "differ" || check == "brighter" ? 9
                                                              : 0;
  if (!want || argc != want) {
    std::fprintf(stderr, "usage: see the head of png_regions.cpp\n");
    return 2;
  }
  Picture a;
  if (!load(argv[2], a)) return 1;
  char buf[200];

  if (check == "centred-red") {
    long inside = 0, all = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (red(a.at(x, y))) {
          ++all;
          if (x >= a.w / 3 && x < 2 * a.w / 3) ++inside;
        }
    std::snprintf(buf, sizeof buf, "%ld red pixels, %ld in the middle third", all, inside);
    if (all < 500 || inside * 10 < all * 7) return fail(buf);
    return 0;
  }
  Region r{};
  if (check == "red-in") {
    if (!region(argv + 3, a, r)) return 2;
    long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) n += red(a.at(x, y));
    const long area = static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
    std::snprintf(buf, sizeof buf, "%ld of %ld pixels red", n, area);
    return n * 10 >= area ? 0 : fail(buf);
  }
  if (check == "not-sky") {
    if (!region(argv + 3, a, r)) return 2;
    const Mean m = mean(a, r);
    std::snprintf(buf, sizeof buf, "mean colour %.0f %.0f %.0f reads as sky", m.r, m.g, m.b);
    return m.b > m.g + 8 && m.b > m.r + 20 ? fail(buf) : 0;
  }
  Picture b;
  if (!load(argv[3], b)) return 1;
  if (b.w != a.w || b.h != a.h) return fail("the two pictures differ in size");
  if (!region(argv + 4, a, r)) return 2;
  const double min = std::atof(argv[8]);
  const Mean ma = mean(a, r), mb = mean(b, r);
  if (check == "differ") {
    const double d = (std::abs(ma.r - mb.r) + std::abs(ma.g - mb.g) + std::abs(ma.b - mb.b)) / 3;
    std::snprintf(buf, sizeof buf, "mean colours %.0f %.0f %.0f and %.0f %.0f %.0f differ by %.1f",
                  ma.r, ma.g, ma.b, mb.r, mb.g, mb.b, d);
    return d >= min ? 0 : fail(buf);
  }
  const double la = 0.3 * ma.r + 0.59 * ma.g + 0.11 * ma.b;
  const double lb = 0.3 * mb.r + 0.59 * mb.g + 0.11 * mb.b;
  std::snprintf(buf, sizeof buf, "brightness %.1f, then %.1f", la, lb);
  return lb - la >= min ? 0 : fail(buf);
}
