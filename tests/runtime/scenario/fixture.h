#pragma once
// A runner on a fresh runtime with the test game registered; scenarios are given as text.

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

#include "runtime/input/input_hub.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scenario/runner.h"
#include "tests/runtime/scenario/test_scene.h"

namespace furrow::testing {

class ScenarioRun : public ::testing::Test {
 protected:
  ScenarioRun() { register_test_game(rt); }
  ~ScenarioRun() override { VehicleController::set_speed_override(std::nullopt); }

  int run(std::string_view text) { return runner.run_text("test.scn", text); }
  probe& the_probe() { return *static_cast<probe*>(rt.find_script("probe")); }

  runtime::Runtime rt;
  std::ostringstream out, err;
  scenario::Runner runner{rt, out, err};
};

/// The same with the physics stepped from an input hub each frame, as a game session does.
class DrivingRun : public ScenarioRun {
 protected:
  DrivingRun() {
    rt.add_frame_step(runtime::Runtime::FrameStep::physics, [this] { world.step(hub.gather()); });
  }
  runtime::InputHub hub;
  runtime::PhysicsWorld world{rt};
};

}  // namespace furrow::testing
