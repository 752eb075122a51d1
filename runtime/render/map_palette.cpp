#include "runtime/render/map_palette.h"

#include <algorithm>

namespace furrow::render {

namespace {

// How bright the map stays under the darkest sky, and the moonlight it takes on there.
constexpr float kNightFloor = 0.5f;
constexpr Colour kMoonlight{0.8f, 0.88f, 1.0f};

float brightness(Colour c) {
  return 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
}

}  // namespace

Colour map_light_colour(const Atmosphere& sky) {
  // The sky's light on the land against the farm's noon sky's: 1 by day, about 0.5 at dusk and
  // 0.15 at night.
  const float day =
      std::clamp(brightness(sky.sky_ambient) / brightness(Atmosphere{}.sky_ambient), 0.0f, 1.0f);
  const float light = kNightFloor + (1 - kNightFloor) * day;
  const auto channel = [&](float moon) { return light * (moon + (1 - moon) * day); };
  return {channel(kMoonlight.r), channel(kMoonlight.g), channel(kMoonlight.b)};
}

}  // namespace furrow::render
