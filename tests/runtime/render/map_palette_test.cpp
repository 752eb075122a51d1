#include "runtime/render/map_palette.h"

#include <gtest/gtest.h>

namespace furrow::render {
namespace {

float brightness(Colour c) {
  return 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
}

/// The map's light under a sky with this light on the land.
Colour under(Colour sky_ambient) {
  Atmosphere sky;
  sky.sky_ambient = sky_ambient;
  return map_light_colour(sky);
}

// By day the map is lit as at noon; towards night it dims and cools with the sky, but keeps at
// least two fifths of its light, so that the road and the marks still read.
TEST(MapPalette, DimsAndCoolsWithTheSkyButStaysReadable) {
  const Colour noon = map_light_colour(Atmosphere{});
  EXPECT_FLOAT_EQ(noon.r, 1);
  EXPECT_FLOAT_EQ(noon.g, 1);
  EXPECT_FLOAT_EQ(noon.b, 1);
  // The level skies' light on the land: dawn, dusk, night, and a black one.
  const Colour dawn = under({0.30f, 0.28f, 0.36f});
  const Colour dusk = under({0.21f, 0.18f, 0.25f});
  const Colour night = under({0.05f, 0.06f, 0.10f});
  const Colour black = under({0, 0, 0});
  EXPECT_LT(brightness(dawn), 1);
  EXPECT_LT(brightness(dusk), brightness(dawn));
  EXPECT_LT(brightness(night), brightness(dusk));
  EXPECT_LT(brightness(night), 0.65f);
  EXPECT_GE(brightness(black), 0.4f);
  EXPECT_GT(night.b, night.r) << "moonlight is blue";
  // A sky brighter than noon's (overcast's grey) lights it no more than noon.
  EXPECT_FLOAT_EQ(under({0.6f, 0.6f, 0.6f}).g, 1);
}

}  // namespace
}  // namespace furrow::render
