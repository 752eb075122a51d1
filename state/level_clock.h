#pragma once
// The time a play of a level takes, in game time (a pause stops it): from the level scene's
// start to the moment the level is won, at the finish zone or with the field's last patch. The
// end view that follows is not counted.

namespace furrow::state {

/// The level scene started: the clock runs from now.
void start_level_clock();
/// The level is won; only the first win of a play stops the clock.
void stop_level_clock();
/// Seconds from the start to the win, or to now while the level is still played.
double level_clock_seconds();

}  // namespace furrow::state
