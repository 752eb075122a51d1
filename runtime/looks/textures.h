#pragma once
// The ground's and the materials' pictures, generated from seeded noise so that every run and
// every machine draws the same farm: grass, the dirt road, field soil, wooden planks, straw.

#include <cstdint>
#include <vector>

#include "runtime/looks/asset_registry.h"
#include "runtime/looks/picture_cache.h"

namespace furrow::looks {

/// A square picture in sRGB, 4 bytes a pixel, rows from the top; it tiles seamlessly.
struct TextureImage {
  int size = 0;
  std::vector<std::uint8_t> rgba;
};

/// The picture of `texture`, read from `kept` where it holds it and kept there once made; none
/// gives a single white pixel.
TextureImage make_texture(Texture texture, const PictureCache& kept = {});

/// The picture's colour on average, in linear light: what it reads as where it is left out.
Colour mean_colour(Texture texture);

}  // namespace furrow::looks
