#pragma once
// The scenario's `autopilot`: drives the open level's goal the way a player would, reading the
// level from the plan the scene publishes (platform/level_plan.h) and the scene as it stands.
//
// - A trolley level (one with a finish zone) is driven along its route, the plan's route points
//   in order, from the route's point nearest the tractor on, into the middle of the finish
//   zone. The level's arrows and checkpoints stand on the route.
// - A field level (one with a plough zone) is driven first through the plough zone, the field's
//   gate, where the game hands over the arm: lined up 10 m before it and across it along its
//   short side. Then over the plan's fields in lanes (see field_lanes.h), one implement's sweep
//   apart; the sweep is the widest solid box the tractor carries once past the plough zone.
//   When the lanes are done and the level goes on, the patches still standing (their trigger
//   enabled) are driven over again in lanes of their own. A tractor already through the plough
//   zone (on the field's side of it, the arm handed over) goes straight to the lanes. A whole
//   pass of lanes that takes no patch (the arm raised) is logged as an error and ends the drive.
// - It ends when the tractor's body turns kinematic: the level-complete sequence of either kind
//   of level starts by freezing the tractor.
//
// It holds the tractor and the plan by handle: should the scene be left while it drives (a
// restart, the menu), it is done.
//
// It presses no button; climbing in, starting the engine and lowering the arm are the
// scenario's. A tractor that stands on a fence keeps trying: the follower backs out and drives
// on.

#include <memory>
#include <optional>

#include "platform/level_plan.h"
#include "runtime/core/handle.h"
#include "runtime/core/runtime.h"
#include "runtime/input/player_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scenario/autopilot.h"
#include "runtime/scenario/field_lanes.h"

namespace furrow::scenario {

class LevelAutopilot {
 public:
  /// Reads the open level. Throws Failure when no level is open or it has no route.
  explicit LevelAutopilot(runtime::Runtime& rt);

  /// One frame: writes the tractor's throttle, steer and brake into `input`; once done it
  /// leaves them at rest. `tractor` is where the tractor stands now.
  void drive(const runtime::GroundPose& tractor, float dt, runtime::PlayerInput& input);
  /// The level-complete sequence has started (or no tractor is left).
  bool done() const { return done_; }

 private:
  enum class Leg { route, to_plow, lanes };

  void plan_lanes_from(const LevelPlan::Goal& level, const GameObject& tractor,
                       const runtime::GroundPose& pose);

  runtime::Runtime& rt_;
  /// The scene's plan, and which of its levels is driven.
  runtime::Handle<LevelPlan> plan_;
  std::size_t level_ = 0;
  runtime::Handle<GameObject> tractor_;
  Leg leg_ = Leg::route;
  std::optional<Autopilot> pilot_;
  /// The patches standing when the lanes now driven were planned.
  int standing_before_ = -1;
  bool done_ = false;
};

}  // namespace furrow::scenario
