#pragma once
// The modules that teach the scenario runner their own commands and subjects.

#include "runtime/scenario/runner.h"
#include "runtime/session/game_session.h"

namespace furrow::app {

/// Registers every module's scenario extension with the runner, before the run starts, over the
/// parts of `session` (which outlives the runner): the ads and consent, the driving lines as a
/// source of its input, the autopilot and its sound.
void register_extensions(scenario::Runner& runner, runtime::GameSession& session);

}  // namespace furrow::app
