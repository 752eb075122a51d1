#pragma once
// The scenario language's `autopilot` and `autopilot stop`: the level's own goal driven through
// the scenario driver's pilot hook (see level_autopilot.h for how it drives). A `drive` or
// `walk` line takes the wheel back, as it does from any pilot.

#include <memory>

#include "runtime/scenario/drive_scenario.h"
#include "runtime/scenario/runner.h"

namespace furrow::scenario {

/// Adds `autopilot` to `runner`, driving through `driving`.
void register_autopilot(Runner& runner, std::shared_ptr<ScenarioDriver> driving);

}  // namespace furrow::scenario
