#pragma once
// The modules that teach the scenario runner their own commands and subjects.

#include <memory>

#include "runtime/scenario/drive_scenario.h"
#include "runtime/scenario/runner.h"

namespace furrow::app {

/// Registers every module's scenario extension with the runner, before the run starts; returns
/// the driving session, through which the scenario's fingers drive too.
std::shared_ptr<scenario::DriveSession> register_extensions(scenario::Runner& runner);

}  // namespace furrow::app
