/*
 * Paints square material pictures from arithmetic alone. An integer hash gives each lattice point
 * a value, noise blends neighbouring points, fractal layers several scales, and texel turns the
 * result into an sRGB colour for one point of the unit square. make_texture takes the full grid of
 * those colours through the cache, while mean_colour samples texel more coarsely and averages in
 * linear light, so both follow one palette. The seeds are constants in texel and no state is held
 * between calls.
 */
#include "runtime/looks/textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math.h"

namespace furrow::looks {

namespace {

constexpr int kSize = 256;

std::uint32_t hash(int x, int y, std::uint32_t seed) {
  // The casts to unsigned make the products wrap; in int they would overflow, which is undefined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float lattice(int x, int y, int period, std::uint32_t seed) {
  // The remainder keeps the sign of x, hence the second step: with period 4, -1 becomes 3, and 4
  // becomes 0, which joins the far edge to the near one.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return (hash(x, y, seed) & 0xffff) / 65535.0f;
}

/// Smooth value noise that repeats every `period` cells across the picture.
float noise(float x, float y, int period, std::uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  // This easing has zero slope at 0 and 1, so no crease shows along the cell borders.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/// Octaves of noise over the unit square at `base` cells, 0..1.
float fractal(float u, float v, int base, std::uint32_t seed, int octaves = 4) {
  float sum = 0, weight = 0, amp = 1;
  int cells = base;
  for (int o = 0; o < octaves; ++o) {
    // The cell count serves as both scale and period, so each octave repeats over exactly one
    // unit.
    sum += noise(u * cells, v * cells, cells, seed + o) * amp;
    weight += amp;
    amp *= 0.5f;
    cells *= 2;
  }
  // Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875; dividing by that keeps the sum within 0..1.
  return sum / weight;
}

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
  // Callers rely on this clamp to use t as a threshold: a negative t leaves a unchanged.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb texel(Texture texture, float u, float v) {
  switch (texture) {
    case Texture::grass: {
      const float patchy = fractal(u, v, 4, 11);
      const float blades = fractal(u, v, 64, 12, 2);
      Rgb c = mix({0.20f, 0.38f, 0.12f}, {0.42f, 0.58f, 0.20f}, patchy * 1.3f - 0.15f);
      // Light blades start above 0.62 and dark ones below 0.38, so no texel gets both.
      c = mix(c, {0.55f, 0.66f, 0.28f}, (blades - 0.62f) * 3);
      return mix(c, {0.14f, 0.27f, 0.09f}, (0.38f - blades) * 3);
    }
    case Texture::road: {
      const float grit = fractal(u, v, 32, 21, 3);
      // Zero at u = 0, 0.5 and 1, where the darkening below is strongest, at t = 0.75.
      const float ruts = std::fabs(std::sin(u * kPi * 2));
      Rgb c = mix({0.50f, 0.40f, 0.27f}, {0.64f, 0.54f, 0.38f}, grit);
      c = mix(c, {0.40f, 0.31f, 0.20f}, (0.3f - ruts) * 2.5f);
      return mix(c, {0.72f, 0.64f, 0.50f}, (grit - 0.68f) * 4);
    }
    case Texture::soil: {
      const float clods = fractal(u, v, 16, 31, 4);
      // Stretches the contrast: clods under about 0.14 take the dark colour whole, those over 0.86
      // the light one.
      Rgb c = mix({0.24f, 0.15f, 0.08f}, {0.42f, 0.28f, 0.16f}, clods * 1.4f - 0.2f);
      return mix(c, {0.50f, 0.36f, 0.22f}, (fractal(u, v, 64, 32, 2) - 0.7f) * 4);
    }
    case Texture::planks: {
      const float board = std::floor(v * 8);
      // Distance from the board's middle, 0 to 0.5; the dark seam starts at 0.44.
      const float seam = std::fabs(v * 8 - board - 0.5f);
      const float grain = fractal(u * 0.25f + board * 0.37f, v, 16, 41, 3);
      Rgb c = mix({0.42f, 0.27f, 0.15f}, {0.62f, 0.44f, 0.27f}, grain);
      return mix(c, {0.20f, 0.12f, 0.07f}, (seam - 0.44f) * 16);
    }
    case Texture::straw: {
      const float strands = fractal(u * 0.3f, v, 64, 51, 3);
      return mix({0.70f, 0.56f, 0.26f}, {0.93f, 0.82f, 0.48f}, strands * 1.4f - 0.2f);
    }
    case Texture::none:
      break;
  }
  return {1, 1, 1};
}

// The palette above is written as a painter picks colours on screen, in sRGB; the renderer's
// textures decode it to linear light.
std::uint8_t byte(float srgb) {
  // Rounds rather than truncates: 0.5 gives 128, not 127.
  return static_cast<std::uint8_t>(std::lround(std::clamp(srgb, 0.0f, 1.0f) * 255));
}

/// The picture of `texture` texel by texel.
std::vector<std::uint8_t> paint(Texture texture) {
  std::vector<std::uint8_t> rgba(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = texel(texture, (x + 0.5f) / kSize, (y + 0.5f) / kSize);
      std::uint8_t* p = &rgba[(y * kSize + x) * 4];
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = 255;
    }
  return rgba;
}

}  // namespace

TextureImage make_texture(Texture texture, const PictureCache& kept) {
  TextureImage image;
  if (texture == Texture::none) {
    image.size = 1;
    image.rgba = {255, 255, 255, 255};
    return image;
  }
  // Indexed by the enum's value, so the order must match Texture's enumerators.
  static constexpr const char* kNames[] = {"", "grass", "road", "soil", "planks", "straw"};
  image.size = kSize;
  image.rgba = kept.get(std::string("texture-") + kNames[static_cast<int>(texture)],
                        "size " + std::to_string(kSize), kSize * kSize * 4,
                        [texture] { return paint(texture); });
  return image;
}

Colour mean_colour(Texture texture) {
  constexpr int kSamples = 64;
  Colour sum{0, 0, 0};
  for (int y = 0; y < kSamples; ++y)
    for (int x = 0; x < kSamples; ++x) {
      const Rgb c = texel(texture, (x + 0.5f) / kSamples, (y + 0.5f) / kSamples);
      // Decoded before summing, since sRGB values do not average as light does: half black and
      // half white is 0.5 in linear light, while sRGB 0.5 decodes to about 0.21.
      auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
      };
      sum.r += linear(c.r);
      sum.g += linear(c.g);
      sum.b += linear(c.b);
    }
  const float n = kSamples * kSamples;
  return {sum.r / n, sum.g / n, sum.b / n};
}

}  // namespace furrow::looks
