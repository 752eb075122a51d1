#include "scenes/gameplay/wheel_spray.h"

#include <string>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "platform/wheel_spray.h"

namespace furrow::scenes {

namespace {

struct Throw {
  Thrown kind;
  const char* name;
  Colour colour, colour_alt;
  float size_m, lifetime_s, back_m_per_s, rise_m_per_s, spread, opacity;
};

// Clods are flung up and back off the tread and fall hard; spray is finer, paler and fans out.
constexpr Throw kThrows[] = {
    {Thrown::clods,
     "clods",
     {0.3f, 0.22f, 0.14f},
     {0.42f, 0.32f, 0.2f},
     0.22f,
     0.9f,
     2.5f,
     3.2f,
     1.2f,
     1},
    {Thrown::spray,
     "spray",
     {0.78f, 0.86f, 0.92f},
     {0.95f, 0.97f, 1.0f},
     0.45f,
     0.8f,
     2.2f,
     3.0f,
     2.2f,
     0.6f},
};

}  // namespace

void add_wheel_spray(gameplay& g) {
  auto& spray = g.eng->game_object().add_component<WheelSpray>();
  for (const Throw& t : kThrows)
    for (std::size_t wheel = 0; wheel < WheelSpray::kWheels; ++wheel) {
      // Thrown from where the wheels are, not carried with the tractor: its object is its own.
      auto& e = create_object(std::string("wheel_") + t.name + "_" + std::to_string(wheel))
                    .add_component<ParticleEmitter>();
      e.rate_per_second = 0;
      e.colour = t.colour;
      e.colour_alt = t.colour_alt;
      e.start_size_m = t.size_m;
      e.end_size_m = t.size_m * (t.kind == Thrown::spray ? 1.8f : 0.8f);
      e.lifetime_seconds = t.lifetime_s;
      // Behind the tractor is its -z.
      e.velocity = {0, t.rise_m_per_s, -t.back_m_per_s};
      e.spread = t.spread;
      e.gravity = 9.8f;
      e.opacity = t.opacity;
      spray.emitters[static_cast<std::size_t>(t.kind)][wheel] = &e;
    }
}

}  // namespace furrow::scenes
