#pragma once
// Watching a run again: its replay played in a game session of its own, over a scratch store in
// a temporary folder that the replay's first lines fill with the progress the run started from.
// A replayed finish pays into that scratch store and unlocks nothing; the shared statics are
// put back as they were when it ends, so the player's own game goes on exactly where it was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/scenario/replay.h"
#include "runtime/session/game_session.h"

namespace furrow::app {

/// What watching shows: `frame` sees every frame from the one asked for on, after its physics
/// and scripts, and stops the watch by returning false; `ending` is called before the session
/// goes, to drop what refers to it.
struct WatchSinks {
  std::function<bool(runtime::GameSession&)> frame;
  std::function<void()> ending;
};

/// Where a watched run ended: the frames it played and the physics hash they ended in.
struct WatchEnd {
  long frames = 0;
  std::uint64_t hash = 0;
};

/// Plays `replay` to its end, the frames before `from_frame` as fast as they run; nothing, with
/// the reason in `why`, when it cannot start.
std::optional<WatchEnd> watch_replay(const scenario::Replay& replay, long from_frame,
                                     const WatchSinks& sinks, std::string& why);

}  // namespace furrow::app
