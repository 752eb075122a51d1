#pragma once
// How the tractor answers the driving input in this kinematic version: a speed along its heading
// that throttle builds up and brakes, coasting and a stopped engine take down, and a turn rate
// that grows with speed, as with steered wheels (standing still, steering turns nothing).

#include "runtime/input/player_input.h"

namespace furrow::runtime {

struct DriveTuning {
  /// Top speeds in metres per second: 30 km/h ahead, 10 km/h in reverse.
  float top_forward = 30.0f / 3.6f;
  float top_reverse = 10.0f / 3.6f;
  /// m/s² at full throttle.
  float acceleration = 4.0f;
  /// m/s² with the brake, or with the throttle against the direction of travel.
  float braking = 8.0f;
  /// m/s² with no throttle, or with the engine off.
  float coasting = 2.5f;
  /// Degrees of heading per metre travelled at full steer: a turning circle of about 7 m.
  float turn_per_metre = 8.0f;
};

struct DriveState {
  /// Metres per second along the heading; negative in reverse.
  float speed = 0;
};

/// Advances the speed by `dt` seconds and returns the change of heading in degrees, positive
/// to the right (from ahead, +z, towards +x).
float advance_drive(DriveState& state, const PlayerInput& input, bool engine_running, float dt,
                    const DriveTuning& tuning = {});

}  // namespace furrow::runtime
