#pragma once
// A runner on a fresh runtime with the test game registered; scenarios are given as text.

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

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

}  // namespace furrow::testing
