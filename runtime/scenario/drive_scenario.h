#pragma once
// The scenario language's driving section: the physics step of a scenario run, and the commands
// `drive throttle T steer S [brake B]`, `drive stop`, `walk X Z [run]`, `walk stop` with the
// subjects `tractor speed|position|heading|x|z`, `trolley angle`, `driver position|x|z` and
// `physics hash`.
//
// A headless run steps the same physics as the window, once per frame, from one PlayerInput:
// what `drive` and `walk` set holds until the next such line. An autopilot (or any other module
// that drives from a scenario) takes the wheel through the session's pilot hook:
//
//   auto driving = scenario::register_driving(runner);
//   driving->set_pilot([](runtime::PlayerInput& input) { input.throttle = 0.5f; ... });
//
// The pilot runs at the start of every frame's physics step, before the world steps, and may
// rewrite any part of the input; what it writes stays in the input. A `drive` or `walk` line
// takes the wheel back: it drops the pilot. set_pilot({}) drops it too.

#include <functional>
#include <memory>

#include "runtime/input/player_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scenario/runner.h"

namespace furrow::scenario {

class DriveSession {
 public:
  using Pilot = std::function<void(runtime::PlayerInput& input)>;

  explicit DriveSession(runtime::Runtime& rt) : world_(rt) {}

  runtime::PhysicsWorld& world() { return world_; }
  runtime::PlayerInput& input() { return input_; }
  void set_pilot(Pilot pilot) { pilot_ = std::move(pilot); }
  bool piloted() const { return static_cast<bool>(pilot_); }

  /// One frame's physics: the pilot, then the world's step over the frame's game time.
  void step();

 private:
  runtime::PhysicsWorld world_;
  runtime::PlayerInput input_;
  Pilot pilot_;
};

/// Adds the driving commands and subjects to `runner` and installs the physics step on its
/// runtime. The session lives as long as the runner (or a holder of the returned pointer).
std::shared_ptr<DriveSession> register_driving(Runner& runner);

}  // namespace furrow::scenario
