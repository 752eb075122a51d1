#pragma once
// The game as the runtime sees it: its scenes in build order and its script classes.

#include "runtime/core/runtime.h"

namespace furrow::app {

/// Registers every scene and script class of the game; both the window and scenario runs start so.
void register_game(runtime::Runtime& rt);

}  // namespace furrow::app
