/*
 * Elapsed game time is the gap between a start stamp and an optional stop stamp, with the current
 * time standing in until a stop is set.
 */
#include "state/level_clock.h"

#include <optional>

#include "platform/services.h"

namespace furrow::state {

namespace {

double g_started_at = 0;
std::optional<double> g_stopped_at;

}  // namespace

void start_level_clock() {
  g_started_at = time::game_time();
  g_stopped_at.reset();
}

void stop_level_clock() {
  if (!g_stopped_at) g_stopped_at = time::game_time();
}

double level_clock_seconds() {
  return g_stopped_at.value_or(time::game_time()) - g_started_at;
}

}  // namespace furrow::state
