#include "scenes/gameplay/level_sky.h"

#include "platform/looks.h"

namespace furrow::scenes {

namespace {

/// A clear sky at an hour: where the sun stands (degrees above the horizon, and turned about
/// the vertical from shining along +z), its light, and the sky and air.
struct HourLook {
  float elevation, turn;
  Colour sun;
  float intensity;
  Colour zenith, horizon, sky_ambient, ground_ambient, disc;
  float glow, fog_density, stars;
};

// Linear RGB. Noon is the farm's own sky; the low sun of dawn and dusk throws long shadows and
// warms everything; at night a pale moon lights the land a little, and the headlights do the
// rest.
constexpr HourLook kHours[] = {
    // dawn: low in the east, behind the tractor's right shoulder
    {9,
     -110,
     {1.0f, 0.62f, 0.38f},
     1.5f,
     {0.24f, 0.32f, 0.56f},
     {0.96f, 0.66f, 0.48f},
     {0.30f, 0.28f, 0.36f},
     {0.13f, 0.10f, 0.08f},
     {1.0f, 0.62f, 0.32f},
     0.7f,
     1.0f / 360,
     0},
    // noon
    {52,
     -35,
     {1.0f, 0.93f, 0.8f},
     2.3f,
     {0.18f, 0.38f, 0.78f},
     {0.62f, 0.75f, 0.88f},
     {0.34f, 0.40f, 0.50f},
     {0.16f, 0.14f, 0.10f},
     {1.0f, 0.85f, 0.6f},
     0.25f,
     1.0f / 420,
     0},
    // late afternoon: lower in the south-west, golden
    {26,
     20,
     {1.0f, 0.82f, 0.58f},
     2.0f,
     {0.20f, 0.36f, 0.72f},
     {0.80f, 0.76f, 0.70f},
     {0.33f, 0.35f, 0.40f},
     {0.16f, 0.13f, 0.09f},
     {1.0f, 0.78f, 0.45f},
     0.4f,
     1.0f / 400,
     0},
    // dusk: setting ahead of the road out of the yard, red
    {5,
     165,
     {1.0f, 0.45f, 0.24f},
     1.3f,
     {0.10f, 0.12f, 0.30f},
     {0.88f, 0.44f, 0.30f},
     {0.21f, 0.18f, 0.25f},
     {0.09f, 0.07f, 0.06f},
     {1.0f, 0.45f, 0.2f},
     0.9f,
     1.0f / 340,
     0},
    // night: the moon high behind the start
    {38,
     -20,
     {0.55f, 0.66f, 0.95f},
     0.3f,
     {0.008f, 0.012f, 0.035f},
     {0.03f, 0.04f, 0.07f},
     {0.05f, 0.06f, 0.10f},
     {0.02f, 0.02f, 0.025f},
     {0.55f, 0.58f, 0.65f},
     0.06f,
     1.0f / 330,
     1},
};

Colour mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}

float brightness(Colour c) {
  return 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
}

/// Grey cloud the colour of the hour's sky.
Colour cloud(Colour c, float lightness) {
  const float grey = brightness(c) * lightness;
  return {grey * 0.96f, grey * 0.99f, grey * 1.04f};
}

}  // namespace

void dress_sky(const LevelLayout& layout, GameObject& root) {
  HourLook h = kHours[static_cast<int>(layout.hour)];
  float rain = 0;
  // Under cloud the sun is a glow, the sky grey, the light flat and soft; fog hides all but
  // the near road; rain is cloud, closer air and wet glass.
  if (layout.weather != Weather::clear) {
    const float dim = layout.weather == Weather::overcast ? 0.38f : 0.3f;
    h.intensity *= dim;
    h.zenith = cloud(h.horizon, 0.85f);
    h.horizon = cloud(h.horizon, 1.0f);
    h.sky_ambient = mix(h.sky_ambient, cloud(h.sky_ambient, 1.35f), 0.8f);
    h.disc = scaled(h.disc, 0.12f);
    h.glow = 0.1f;
    h.stars = 0;
    h.fog_density = 1.0f / 300;
    if (layout.weather == Weather::fog) {
      h.fog_density = 1.0f / 75;
      h.zenith = h.horizon;
    } else if (layout.weather == Weather::rain) {
      h.fog_density = 1.0f / 170;
      h.zenith = scaled(h.zenith, 0.8f);
      h.horizon = scaled(h.horizon, 0.85f);
      rain = 1;
    }
  }
  GameObject& sky = root.create_child("sky");
  sky.transform().set_local_rotation(Quat::angle_axis(h.turn, {0, 1, 0}) *
                                     Quat::angle_axis(h.elevation, {1, 0, 0}));
  auto& sun = sky.add_component<Light>();
  sun.colour = h.sun;
  sun.intensity = h.intensity;
  auto& air = sky.add_component<Atmosphere>();
  air.zenith = h.zenith;
  air.horizon = h.horizon;
  air.sky_ambient = h.sky_ambient;
  air.ground_ambient = h.ground_ambient;
  air.disc = h.disc;
  air.glow = h.glow;
  air.fog_density = h.fog_density;
  air.stars = h.stars;
  air.rain = rain;
}

void dress_rain(const LevelLayout& layout, GameObject& tractor) {
  if (layout.weather != Weather::rain) return;
  // Two showers: over the tractor, and between it and the chase view behind, where it is seen.
  for (const float z : {4.0f, -14.0f}) {
    GameObject& cloud = tractor.create_child("rain");
    cloud.transform().set_local_position({0, 13, z});
    auto& rain = cloud.add_component<ParticleEmitter>();
    rain.rate_per_second = 220;
    rain.lifetime_seconds = 1.4f;
    rain.colour = {0.68f, 0.72f, 0.8f};
    rain.colour_alt = {0.8f, 0.84f, 0.9f};
    rain.start_size_m = rain.end_size_m = 0.13f;
    rain.velocity = {0, -9.5f, 0};
    rain.spread = 9;
    rain.opacity = 0.55f;
  }
}

}  // namespace furrow::scenes
