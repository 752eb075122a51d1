// A level's hour and weather as its sky: night is dark under a moon and stars, dawn and dusk
// low and warm, cloud dims the sun, fog closes in, and rain wets the glass.

#include "scenes/gameplay/level_sky.h"

#include <gtest/gtest.h>

#include "platform/looks.h"
#include "runtime/core/runtime.h"

namespace furrow::scenes {
namespace {

// Plain numbers copied out of the scene, so skies can be compared after the runtime that built
// them is gone.
struct Sky {
  float sun, elevation, ambient, fog, stars, rain;
};

// Each call gets its own runtime. The scene's builder captures by reference and fills `out` while
// load_scene_now runs, so `out` holds zeros until then.
Sky sky_of(Hour hour, Weather weather) {
  runtime::Runtime rt;
  Sky out{};
  rt.register_scene({0, "sky", [&] {
                       LevelLayout l;
                       l.hour = hour;
                       l.weather = weather;
                       GameObject& root = create_object("level");
                       // Must come before the lookup below: the root is new, and its "sky" child
                       // comes from this call.
                       dress_sky(l, root);
                       GameObject& sky = *root.find_child("sky");
                       const Light& sun = *sky.get_component<Light>();
                       const Atmosphere& air = *sky.get_component<Atmosphere>();
                       // The light shines along its own +z. That is a unit vector, so -down.y is
                       // the sine of the sun's height: 0 at the horizon, 1 overhead, negative if
                       // it shone upwards.
                       const Vec3 down = sky.transform().rotation().rotate({0, 0, 1});
                       // Filled by position, so the order must match Sky's fields; green alone
                       // stands for the ambient light.
                       out = {sun.intensity,   -down.y,   air.sky_ambient.g,
                              air.fog_density, air.stars, air.rain};
                     }});
  rt.load_scene_now("sky");
  return out;
}

TEST(LevelSky, EachHourAndWeatherLooksItsOwn) {
  const Sky noon = sky_of(Hour::noon, Weather::clear);
  const Sky night = sky_of(Hour::night, Weather::clear);
  const Sky dawn = sky_of(Hour::dawn, Weather::clear);
  const Sky dusk = sky_of(Hour::dusk, Weather::clear);
  const Sky afternoon = sky_of(Hour::afternoon, Weather::clear);
  EXPECT_LT(night.sun, noon.sun / 4) << "a moon, not a sun";
  EXPECT_LT(night.ambient, noon.ambient / 4);
  EXPECT_GT(night.stars, 0);
  EXPECT_EQ(noon.stars, 0);
  for (const Sky& low : {dawn, dusk}) {
    EXPECT_GT(low.elevation, 0) << "the sun shines down";
    // A sine of 0.2 is about 11.5 degrees.
    EXPECT_LT(low.elevation, 0.2f) << "from low over the horizon";
  }
  EXPECT_GT(noon.elevation, afternoon.elevation);

  const Sky overcast = sky_of(Hour::noon, Weather::overcast);
  const Sky fog = sky_of(Hour::noon, Weather::fog);
  const Sky rain = sky_of(Hour::noon, Weather::rain);
  EXPECT_LT(overcast.sun, noon.sun / 2) << "cloud dims the sun";
  EXPECT_GT(fog.fog, 4 * noon.fog) << "fog closes in";
  EXPECT_GT(rain.fog, noon.fog);
  EXPECT_GT(rain.rain, 0);
  for (const Sky& dry : {noon, overcast, fog, night}) EXPECT_EQ(dry.rain, 0);
}

}  // namespace
}  // namespace furrow::scenes
