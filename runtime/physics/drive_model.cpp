#include "runtime/physics/drive_model.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime {

namespace {

float toward_zero(float speed, float decrease) {
  if (speed > 0) return std::max(0.0f, speed - decrease);
  return std::min(0.0f, speed + decrease);
}

}  // namespace

float advance_drive(DriveState& state, const PlayerInput& input, bool engine_running, float dt,
                    const DriveTuning& tuning) {
  if (!(dt > 0)) return 0;
  const float throttle = engine_running ? std::clamp(input.throttle, -1.0f, 1.0f) : 0.0f;
  float v = state.speed;
  const float brake = std::isfinite(input.brake) ? std::clamp(input.brake, 0.0f, 1.0f) : 0.0f;
  if (brake > 0) {
    v = toward_zero(v, tuning.braking * brake * dt);
  } else if (throttle == 0 || !std::isfinite(throttle)) {
    v = toward_zero(v, tuning.coasting * dt);
  } else if (v * throttle < 0) {
    // Throttle against the way the tractor rolls brakes it first; it only reverses once stopped.
    v = toward_zero(v, tuning.braking * std::fabs(throttle) * dt);
  } else {
    v += throttle * tuning.acceleration * dt;
  }
  state.speed = std::clamp(v, -tuning.top_reverse, tuning.top_forward);

  const float steer = std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f;
  // Signed distance: in reverse the same steer turns the nose the other way, as on real wheels.
  return steer * tuning.turn_per_metre * state.speed * dt;
}

}  // namespace furrow::runtime
