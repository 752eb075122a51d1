#include "runtime/physics/wheel_throw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace furrow::runtime {

namespace {

// Below this pace the wheels throw nothing; the rumble is at its fullest from this pace on.
constexpr float kLeastThrowMps = 0.5f;
constexpr float kFullRumbleMps = 5;
// What a wheel throws leaves its tread a little above where it meets the ground.
constexpr float kThrowLift = 0.25f;

}  // namespace

void throw_from_wheels(WheelSpray& spray, KnockFeedback* feedback,
                       const std::vector<std::optional<Vec3>>& wheels,
                       const GroundUnderWheels& ground, float speed_mps, Quat facing) {
  const float pace = std::fabs(speed_mps);
  const float rate =
      pace < kLeastThrowMps ? 0 : std::min(spray.most_rate, spray.rate_per_mps * pace);
  float rumble = 0;
  for (std::size_t i = 0; i < WheelSpray::kWheels; ++i) {
    Thrown thrown = Thrown::nothing;
    if (i < wheels.size() && wheels[i]) {
      const Vec3 at = *wheels[i];
      const Grip g = ground.patches ? GroundShape::grip_at(*ground.patches, at.x, at.z) : Grip{};
      thrown = g.throws == Thrown::nothing && ground.wet ? Thrown::spray : g.throws;
      rumble = std::max(rumble, g.rumble);
    }
    for (std::size_t kind = 1; kind < kThrownKinds; ++kind) {
      ParticleEmitter* emitter = spray.emitters[kind][i];
      if (!emitter) continue;
      const bool throws = kind == static_cast<std::size_t>(thrown) && rate > 0;
      emitter->rate_per_second = throws ? rate : 0;
      if (!throws) continue;
      Transform& t = emitter->game_object().transform();
      t.set_position(*wheels[i] + Vec3{0, kThrowLift, 0});
      t.set_rotation(facing);
    }
  }
  if (feedback && rumble > 0 && pace >= kLeastThrowMps)
    feedback->set_shake(std::max(
        feedback->shake(), rumble * spray.rumble_shake * std::min(1.0f, pace / kFullRumbleMps)));
}

}  // namespace furrow::runtime
