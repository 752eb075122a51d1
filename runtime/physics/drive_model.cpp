/*
 * Turns the driver's input and the current speed into engine force, brake force and a steering
 * angle for one step. control_drive settles the gear, takes the pull that gear gives and eases the
 * steering towards a lock that shrinks with speed. Gear and steering angle carry over in
 * DriveState, so each vehicle needs its own, passed in step after step.
 */
#include "runtime/physics/drive_model.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace furrow::runtime {

namespace {

constexpr float kRpmPerRadPerS = 60.0f / (2.0f * kPi);

// Infinity as well as NaN comes back as 0, so a broken input counts as no input, not as full
// input.
float clamped(float v, float lo, float hi) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

float top_kmh(int gear, const DriveTuning& tuning) {
  return gear < 0 ? tuning.reverse_top_kmh
                  : tuning.gear_top_kmh[static_cast<std::size_t>(std::clamp(gear, 1, 4) - 1)];
}

// The gap between the two thresholds keeps the gear from hunting: with the default tuning second
// engages above 7.2 km/h but drops to first only below 4.8. Coming out of reverse starts again
// from first.
int shifted(int gear, float kmh, const DriveTuning& tuning) {
  if (gear < 1) gear = 1;
  while (gear < 4 && kmh > tuning.upshift_fraction * top_kmh(gear, tuning)) ++gear;
  while (gear > 1 && kmh < tuning.downshift_fraction * top_kmh(gear - 1, tuning)) --gear;
  return gear;
}

}  // namespace

float engine_torque_nm(float rpm, const DriveTuning& t) {
  // Written as a negation so that a NaN speed also gives no torque.
  if (!(rpm < t.cutoff_rpm)) return 0;
  if (rpm <= t.idle_rpm) return t.idle_torque_nm;
  if (rpm <= t.peak_torque_rpm)
    return lerp(t.idle_torque_nm, t.peak_torque_nm,
                (rpm - t.idle_rpm) / (t.peak_torque_rpm - t.idle_rpm));
  if (rpm <= t.governed_rpm)
    return lerp(t.peak_torque_nm, t.governed_torque_nm,
                (rpm - t.peak_torque_rpm) / (t.governed_rpm - t.peak_torque_rpm));
  return lerp(t.governed_torque_nm, 0, (rpm - t.governed_rpm) / (t.cutoff_rpm - t.governed_rpm));
}

float steering_lock_deg(float kmh, const DriveTuning& t) {
  const float v = std::isfinite(kmh) ? std::fabs(kmh) / 3.6f : 0.0f;
  // A turn of curvature tan(angle) / wheelbase at v pulls v² times that sideways.
  const float wheelbase = t.wheels.wheelbase_m();
  // At a standstill atan2 gives 90 degrees where a plain division would fail, so the stops decide.
  const float held = std::atan2(t.steer_lateral_m_per_s2 * wheelbase, v * v) * kDegrees;
  return std::min(t.steer_lock_deg, held);
}

/// The driven rear wheels'.
float rear_radius(const DriveTuning& t) {
  return t.wheels.axles[1].radius_m;
}

float gear_ratio(int gear, const DriveTuning& t) {
  const float wheel_rad_per_s = top_kmh(gear, t) / 3.6f / rear_radius(t);
  // Makes the engine turn at its governed speed just when the road speed reaches the gear's top.
  return t.governed_rpm / kRpmPerRadPerS / wheel_rad_per_s;
}

namespace {

float pull_n(int gear, float kmh, float throttle, const DriveTuning& t) {
  const float ratio = gear_ratio(gear, t);
  // The clutch slips below idle, so a standing tractor pulls away with the idle torque.
  const float rpm = std::max(t.idle_rpm, kmh / 3.6f / rear_radius(t) * ratio * kRpmPerRadPerS);
  return engine_torque_nm(rpm, t) * ratio / rear_radius(t) * t.driveline_efficiency * throttle;
}

}  // namespace

float full_throttle_pull_n(float kmh, const DriveTuning& t) {
  // Searching up from first finds the lowest gear not yet past its upshift speed, whatever gear is
  // engaged.
  return pull_n(shifted(1, kmh, t), kmh, 1, t);
}

DriveCommand control_drive(DriveState& state, const PlayerInput& input, bool engine_running,
                           float forward_speed, float dt, const DriveTuning& t) {
  DriveCommand out;
  const float throttle = engine_running ? clamped(input.throttle, -1, 1) : 0.0f;
  const float pedal = clamped(input.brake, 0, 1);
  const float v = std::isfinite(forward_speed) ? forward_speed : 0.0f;
  const float kmh = std::fabs(v) * 3.6f;
  const float weight_n = t.mass_kg * kGravity;

  float brake = pedal * t.brake_force_n + t.rolling_resistance * weight_n;
  const bool against = throttle * v < 0 && std::fabs(v) > t.reverse_switch_m_per_s;
  if (against) {
    // Throttle against the way the tractor rolls brakes it first; the gear follows once slow.
    brake += std::fabs(throttle) * t.brake_force_n;
  } else if (throttle != 0) {
    state.gear = throttle < 0 ? -1 : shifted(state.gear, kmh, t);
    const float wheel_n = pull_n(state.gear, kmh, std::fabs(throttle), t);
    out.engine_force_n = (state.gear < 0 ? -wheel_n : wheel_n) / 2;
  } else if (std::fabs(v) < t.standing_m_per_s) {
    // Standing with no throttle: the brakes hold it.
    brake = std::max(brake, t.brake_force_n);
  } else {
    brake += t.coast_drag * weight_n;
  }
  out.brake_force_n = brake / 4;
  // Rolling and coasting drag stay out of this, as the driver did not ask for them.
  out.driver_brake = std::min(1.0f, pedal + (against ? std::fabs(throttle) : 0.0f));

  const float lock = steering_lock_deg(kmh, t);
  const float want = clamped(input.steer, -1, 1) * lock;
  // Scaling by the lock keeps straight to full lock at 38 / 110, about 0.35 s. A negative dt
  // counts as zero, because std::clamp needs its bounds in order.
  const float turn = t.steer_rate_deg_per_s * lock / t.steer_lock_deg * std::max(dt, 0.0f);
  state.steer_deg += std::clamp(want - state.steer_deg, -turn, turn);
  out.steer_deg = state.steer_deg;
  return out;
}

}  // namespace furrow::runtime
