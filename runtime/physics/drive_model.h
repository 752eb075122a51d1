#pragma once
// How the tractor's drive train answers the driving input: an engine with a torque curve
// through a gearbox (four gears ahead, one reverse, shifting by itself), brakes, a rolling
// resistance, and front wheels whose steering angle falls with speed. This is the pure part of
// the vehicle: it turns input and speed into wheel forces and a steering angle, which the
// raycast vehicle on Bullet applies (wheeled_body.h). All tuning is here, with its units.

#include <array>

#include "platform/vehicle_layout.h"
#include "runtime/input/player_input.h"

namespace furrow::runtime {

struct DriveTuning {
  // -- chassis and wheels (body frame: +z ahead, +x right, origin on the ground at rest) ------
  float mass_kg = 4200;
  /// Steered front axle first, driven rear axle second.
  VehicleSpec wheels = kTractorSpec;
  float suspension_rest_m = 0.3f;
  float suspension_travel_m = 0.25f;
  /// Spring rate per unit of sprung mass (1/s²): at rest each spring sinks g / (4 × this).
  float suspension_stiffness_per_s2 = 30;
  float damping_compression = 3.0f;
  float damping_relaxation = 4.0f;
  /// Tyre grip: the largest friction impulse is this times the wheel's load.
  float tyre_friction = 1.4f;
  /// How much of the cornering force rolls the body (0 none, 1 all).
  float roll_influence = 0.1f;

  // -- engine and gearbox --------------------------------------------------------------------
  float idle_rpm = 800;
  float peak_torque_rpm = 1400;
  float governed_rpm = 2200;
  /// The governor cuts the fuel: no torque at or above this.
  float cutoff_rpm = 2450;
  float idle_torque_nm = 130;
  float peak_torque_nm = 170;
  float governed_torque_nm = 140;
  float driveline_efficiency = 0.85f;
  /// Road speed at the governed engine speed in each forward gear, and in reverse.
  std::array<float, 4> gear_top_kmh = {8, 15, 24, 35};
  float reverse_top_kmh = 10;
  /// Shifts up above this fraction of the gear's top speed, down below that of the gear under.
  float upshift_fraction = 0.9f;
  float downshift_fraction = 0.6f;

  // -- brakes and resistance -----------------------------------------------------------------
  /// Force of all brakes together at full pedal.
  float brake_force_n = 14000;
  /// Rolling resistance as a fraction of the weight, always there.
  float rolling_resistance = 0.04f;
  /// With no throttle (or no engine) the drag of the engine and the gearbox adds this fraction
  /// of the weight: a tractor rolls out from full speed in about five seconds.
  float coast_drag = 0.12f;
  /// Below this the tractor counts as standing: with no throttle the brakes hold it.
  float standing_m_per_s = 0.3f;
  /// Throttle against the way the tractor rolls brakes until it rolls slower than this.
  float reverse_switch_m_per_s = 0.8f;

  // -- steering --------------------------------------------------------------------------------
  /// The front wheels' lock against their stops, what a standing or creeping tractor turns on.
  float steer_lock_deg = 38;
  /// At speed the lock is held to what turns the tractor with at most this sideways
  /// acceleration (about a quarter g): a tractor's tall body and heavy rear are no car's. Below
  /// about 11 km/h the stops come first, so manoeuvring in the yard keeps the full lock.
  float steer_lateral_m_per_s2 = 2.5f;
  /// How fast the wheels turn at the full lock; with a smaller lock at speed they turn as much
  /// slower, so the way from straight to full lock takes the same time at every speed.
  float steer_rate_deg_per_s = 110;
};

/// What the drive train keeps between steps.
struct DriveState {
  /// 1 .. 4 ahead, -1 reverse.
  int gear = 1;
  float steer_deg = 0;
};

/// What the wheels get for one step.
struct DriveCommand {
  /// On each of the two driven (rear) wheels; negative pushes backwards.
  float engine_force_n = 0;
  /// On each of the four wheels.
  float brake_force_n = 0;
  /// Of the front wheels, positive to the right.
  float steer_deg = 0;
  /// What the driver asks of the brakes, 0 .. 1: the pedal, or the throttle against the roll.
  float driver_brake = 0;
};

/// Engine torque at `rpm`: rising from idle to the peak, falling to the governed speed, cut to
/// zero at the governor's limit.
float engine_torque_nm(float rpm, const DriveTuning& tuning = {});

/// The largest steering angle at `kmh` (either way), degrees: the wheels' lock, held at speed
/// to the sideways acceleration the tuning allows.
float steering_lock_deg(float kmh, const DriveTuning& tuning = {});

/// Overall ratio (engine turns per wheel turn) of a gear; -1 is reverse.
float gear_ratio(int gear, const DriveTuning& tuning = {});

/// What the driven wheels pull together at full throttle at `kmh` ahead, in the gear the
/// gearbox holds there, newtons.
float full_throttle_pull_n(float kmh, const DriveTuning& tuning = {});

/// One step of `dt` seconds at `forward_speed` (m/s along the tractor's nose, negative
/// backwards).
DriveCommand control_drive(DriveState& state, const PlayerInput& input, bool engine_running,
                           float forward_speed, float dt, const DriveTuning& tuning = {});

}  // namespace furrow::runtime
