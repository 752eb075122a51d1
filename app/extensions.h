#pragma once
// The modules that teach the scenario runner their own commands and subjects.

#include "runtime/scenario/runner.h"

namespace furrow::app {

/// Registers every module's scenario extension with the runner, before the run starts.
void register_extensions(scenario::Runner& runner);

}  // namespace furrow::app
