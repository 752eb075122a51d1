#pragma once
// One play of a level, from the level scene's start to its win at the finish zone or with the
// field's last patch: its time in game time (a pause stops it, the end view that follows the
// win is not counted) and what the tractor's drive train says of hard knocks and of the load
// on board at the win. Knocks and spills after the win, under the end view, do not count.

#include "platform/vehicle.h"

namespace furrow::state {

struct LevelPlay {
  double seconds = 0;
  int hard_knocks = 0;
  /// Share of the load on board, 0..1; 1 with nothing to carry.
  float load_on_board = 1;
};

/// The level scene started: the clock runs from now.
void start_level_play();
/// The level is won; only the first win of a play counts. `drive` is the tractor's drive train
/// (null: no knocks and a full load).
void win_level_play(const VehicleController* drive);
/// The play as it was at its win, or as it stands now (from `drive`) while it goes on.
LevelPlay level_play(const VehicleController* drive);

}  // namespace furrow::state
