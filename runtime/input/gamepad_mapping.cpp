/*
 * Maps one pad's sticks, triggers and buttons to driving, walking and looking, with small
 * deflections ignored.
 */
#include "runtime/input/gamepad_mapping.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime {

namespace {

float unit(float v) {
  // NaN would pass through clamp unchanged, so non-finite values count as centred.
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

float past_dead_zone(float v) {
  v = unit(v);
  const float magnitude = std::fabs(v);
  if (magnitude <= kPadDeadZone) return 0;
  // Rescaled so that output rises from 0 at the zone's edge to 1: with a zone of 0.2, 0.6 would
  // give 0.5.
  return std::copysign((magnitude - kPadDeadZone) / (1 - kPadDeadZone), v);
}

}  // namespace

PlayerInput pad_input(const PadState& pad) {
  PlayerInput in;
  const float ahead = std::max(unit(pad.right_trigger), 0.0f);
  const float back = std::max(unit(pad.left_trigger), 0.0f);
  in.throttle = past_dead_zone(ahead) - past_dead_zone(back);
  in.steer = past_dead_zone(pad.left_x);
  in.brake = pad.button_b ? 1.0f : 0.0f;
  in.walk_x = in.steer;
  // SDL's stick y grows downwards, so pushing up must be negated to walk forward.
  in.walk_z = -past_dead_zone(pad.left_y);
  in.run = pad.button_a;
  in.look_x = past_dead_zone(pad.right_x);
  in.look_y = -past_dead_zone(pad.right_y);
  return in;
}

}  // namespace furrow::runtime
