#pragma once
// The scenario language's driving section: the commands `drive throttle T steer S [brake B]`,
// `drive stop`, `walk X Z [run]`, `walk stop` with the subjects `tractor speed|position|heading|
// x|z`, `trolley angle`, `driver position|x|z` and `physics hash`.
//
// A scenario drives as a player does: its lines are one source of the session's input hub
// (input_hub.h), beside the on-screen controls, and it observes the session's physics world; it
// owns neither. What `drive` and `walk` set holds until the next such line. An autopilot (or any
// other module that drives from a scenario) takes the wheel through the driver's pilot hook:
//
//   auto driving = scenario::register_driving(runner, session.input(), session.physics());
//   driving->set_pilot([](runtime::PlayerInput& input) { input.throttle = 0.5f; ... });
//
// The pilot runs when the hub gathers its sources, at the start of every frame's physics step,
// and may rewrite any part of the scenario's input; what it writes stays in the input. A `drive`
// or `walk` line takes the wheel back: it drops the pilot. set_pilot({}) drops it too.

#include <functional>
#include <memory>

#include "runtime/input/input_hub.h"
#include "runtime/input/player_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scenario/runner.h"

namespace furrow::scenario {

/// The scenario's hands on the controls and its eyes on the physics.
class ScenarioDriver {
 public:
  using Pilot = std::function<void(runtime::PlayerInput& input)>;

  explicit ScenarioDriver(runtime::PhysicsWorld& world) : world_(world) {}

  const runtime::PhysicsWorld& world() const { return world_; }
  runtime::PlayerInput& input() { return input_; }
  void set_pilot(Pilot pilot) { pilot_ = std::move(pilot); }
  bool piloted() const { return static_cast<bool>(pilot_); }

  /// This frame's ask: the pilot's, else what the lines hold.
  runtime::PlayerInput ask();

 private:
  runtime::PhysicsWorld& world_;
  runtime::PlayerInput input_;
  Pilot pilot_;
};

/// Adds the driving commands and subjects to `runner` and the scenario's lines to `hub`'s
/// sources; `world` is the one the hub's input steps. The driver lives as long as the runner (or
/// a holder of the returned pointer); the hub and the world must outlive both.
std::shared_ptr<ScenarioDriver> register_driving(Runner& runner, runtime::InputHub& hub,
                                                 runtime::PhysicsWorld& world);

}  // namespace furrow::scenario
