#include "scenes/gameplay/knock_feedback.h"

#include <string>

#include "platform/contact.h"
#include "platform/engine.h"
#include "platform/looks.h"
#include "platform/vehicle.h"

namespace furrow::scenes {

namespace {

struct Debris {
  const char* name;
  const char* clip;
  Colour colour, colour_alt;
  float size_m, lifetime_s, rise_m_per_s, spread, gravity;
};

// By SurfaceKind: clods off a block, splinters off a rail or a trunk, paint flakes off a shed,
// straw off a stack (light, it floats down slowly).
constexpr Debris kDebris[kSurfaceKinds] = {
    // name, clip, colours, size (m), life (s), rise (m/s), spread (m/s), gravity (m/s²)
    {"clods", "knock_thud", {0.36f, 0.28f, 0.2f}, {0.46f, 0.37f, 0.27f}, 0.35f, 1.0f, 4, 2.5f, 9},
    {"splinters",
     "knock_wood",
     {0.42f, 0.27f, 0.13f},
     {0.78f, 0.62f, 0.38f},
     0.45f,
     1.6f,
     7,
     3.5f,
     9.8f},
    {"flakes", "knock_metal", {0.78f, 0.8f, 0.84f}, {0.7f, 0.2f, 0.12f}, 0.3f, 1.2f, 6, 4, 9.8f},
    {"straw", "knock_hay", {0.93f, 0.83f, 0.45f}, {0.78f, 0.66f, 0.3f}, 0.5f, 2.4f, 4, 2.5f, 2},
};

// The knocks' loudest; each knock sets its own volume below it.
constexpr float kLoudest = 0.4f;

AudioSource& source(GameObject& tractor, const std::string& name, const char* clip) {
  auto& s = tractor.create_child(name).add_component<AudioSource>();
  s.set_clip(clip);
  s.set_volume(kLoudest);
  return s;
}

}  // namespace

void add_knock_feedback(gameplay& g) {
  GameObject& tractor = g.eng->game_object();
  auto& feedback = tractor.add_component<KnockFeedback>();
  feedback.loudest = kLoudest;
  for (std::size_t kind = 0; kind < kSurfaceKinds; ++kind) {
    const Debris& d = kDebris[kind];
    feedback.sounds[kind] = &source(tractor, std::string("knock_") + d.name + "_sound", d.clip);
    // Each burst flies from where the knock was, not with the tractor: its object is its own.
    auto& burst = create_object(std::string("knock_") + d.name).add_component<ParticleEmitter>();
    burst.rate_per_second = 0;
    burst.colour = d.colour;
    burst.colour_alt = d.colour_alt;
    burst.start_size_m = d.size_m;
    burst.end_size_m = d.size_m * 0.8f;
    burst.lifetime_seconds = d.lifetime_s;
    burst.velocity = {0, d.rise_m_per_s, 0};
    burst.spread = d.spread;
    burst.gravity = d.gravity;
    burst.opacity = 1;
    feedback.bursts[kind] = &burst;
  }
  feedback.clank = &source(tractor, "hitch_clank_sound", "hitch_clank");
  for (GameObject* view : {g.outcamera, g.incamera})
    for (const auto& component : view->components())
      if (auto* camera = dynamic_cast<Camera*>(component.get());
          camera && (camera->rig == Camera::Rig::chase || camera->rig == Camera::Rig::cab))
        camera->shake = &feedback;
}

}  // namespace furrow::scenes
