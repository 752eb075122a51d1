#pragma once
// What the game writes to and reads from the vehicle-physics package: the vehicle controller,
// the chase camera, its settings, and the mobile driving buttons. Driving physics sits behind
// these components; the game's scripts only see the values below.

#include <optional>

#include "platform/object.h"

namespace furrow {

/// The tractor's drive train.
class VehicleController : public Component {
 public:
  /// Current speed in the controller's own unit (km/h), never negative.
  float current_speed() const { return speed_override_ ? *speed_override_ : physics_speed_; }
  bool engine_running() const { return engine_running_; }
  void set_engine_running(bool running) { engine_running_ = running; }

  /// Written by the physics step.
  void set_physics_speed(float speed) { physics_speed_ = speed; }
  /// Where the front wheels point, in degrees from straight ahead, positive to the right;
  /// written by the physics step, shown by the wheels.
  float steer_degrees() const { return steer_degrees_; }
  void set_steer_degrees(float degrees) { steer_degrees_ = degrees; }
  /// The gearbox as the physics step leaves it: 1 .. 4 ahead, -1 reverse; every change counts.
  int gear() const { return gear_; }
  unsigned gear_changes() const { return gear_changes_; }
  void set_gear(int gear) {
    if (gear == gear_) return;
    gear_ = gear;
    ++gear_changes_;
  }
  /// How hard the driver brakes, 0 .. 1: the pedal, or the throttle against the way it rolls.
  float braking() const { return braking_; }
  void set_braking(float share) { braking_ = share; }

  /// Knocks this level hard enough to count against a clean run; counted by the physics step.
  int hard_knocks() const { return hard_knocks_; }
  void add_hard_knock() { ++hard_knocks_; }
  /// Share of the trolley's load still on board, 0..1 (1 with nothing to carry); written by the
  /// physics step, read at the finish.
  float load_on_board() const { return load_on_board_; }
  void set_load_on_board(float share) { load_on_board_ = share; }

  /// Tests and scenarios: every controller reports this speed until reset with nullopt.
  static void set_speed_override(std::optional<float> speed) { speed_override_ = speed; }

 private:
  static inline std::optional<float> speed_override_;
  float physics_speed_ = 0;
  float steer_degrees_ = 0;
  bool engine_running_ = false;
  int gear_ = 1;
  unsigned gear_changes_ = 0;
  float braking_ = 0;
  int hard_knocks_ = 0;
  float load_on_board_ = 1;
};

/// The camera that follows the vehicle. Disabled, it stops following and leaves its object alone.
class VehicleCamera : public Component {
 public:
  /// Orbit angles in degrees: horizontal (around the vehicle) and vertical.
  float orbit_x() const { return orbit_x_; }
  float orbit_y() const { return orbit_y_; }
  void set_orbit(float x, float y) {
    orbit_x_ = x;
    orbit_y_ = y;
  }
  /// Third-person view: distance behind and height above the vehicle in metres, pitch in degrees.
  float distance() const { return distance_; }
  void set_distance(float d) { distance_ = d; }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; }
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p; }

 private:
  float orbit_x_ = 0, orbit_y_ = 0;
  float distance_ = 10, height_ = 3, pitch_ = 15;
};

/// The vehicle's own camera settings, read when its cameras are set up.
class VehicleCameraSettings : public Component {
 public:
  float distance() const { return distance_; }
  void set_distance(float d) { distance_ = d; }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; }

 private:
  float distance_ = 10, height_ = 3;
};

/// The on-screen driving controls.
class MobileDrivingButtons : public Component {
 public:
  /// 0 = touch-screen buttons, 1 = tilt, 2 = steering wheel, 3 = joystick.
  int control_mode() const { return mode_; }
  void set_control_mode(int mode) { mode_ = mode; }

 private:
  int mode_ = 0;
};

}  // namespace furrow
