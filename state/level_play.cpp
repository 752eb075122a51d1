/*
 * Keeps a start time and an optional frozen result; readings are computed live until the win
 * stores one, which the next start clears.
 */
#include "state/level_play.h"

#include <optional>

#include "platform/services.h"

namespace furrow::state {

namespace {

double g_started_at = 0;
std::optional<LevelPlay> g_won;

LevelPlay now(const VehicleController* drive) {
  LevelPlay play;
  play.seconds = time::game_time() - g_started_at;
  if (drive) {
    play.hard_knocks = drive->hard_knocks();
    play.load_on_board = drive->load_on_board();
  }
  return play;
}

}  // namespace

void start_level_play() {
  g_started_at = time::game_time();
  g_won.reset();
}

void win_level_play(const VehicleController* drive) {
  if (!g_won) g_won = now(drive);
}

LevelPlay level_play(const VehicleController* drive) {
  // Once won, `drive` is not read, so even null leaves the result unchanged.
  return g_won ? *g_won : now(drive);
}

}  // namespace furrow::state
