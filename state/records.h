#pragma once
// Stars and best times: each level's record, kept in the progress store under keys of its own
// beside the game's keys, which it never touches. A store written before records existed holds
// none of these keys and reads as no stars and no best time for every level.
//
// A finished level earns one star; a second for a time under the level's par for the trolley
// hauled; a third for a clean run (no hard knock, and on a trolley level at least 90% of the
// load delivered). The record keeps the most stars and the shortest time ever reached, each on
// its own: a fast run with a knock still sets the best time.

#include <string>

#include "state/level_play.h"

namespace furrow::state {

inline constexpr int kMaxStars = 3;
/// The share of a trolley's load that a clean run delivers.
inline constexpr float kCleanLoadShare = 0.9f;

/// The store key of level `level`'s most stars ("level5_stars") and of its best time in
/// milliseconds ("level5_best_ms").
std::string stars_key(int level);
std::string best_time_key(int level);

/// What came of one play of a level, as the level-complete panel sees it.
struct LevelRun {
  LevelPlay play;
  /// The level's par for the trolley hauled; 0 or less when none is known (no par star).
  double par_seconds = 0;
  bool hauls_trolley = false;
};

bool under_par(const LevelRun& run);
bool clean(const LevelRun& run);
/// 1 to 3.
int stars_for(const LevelRun& run);

/// The most stars kept for `level`, 0..3 (0 for none, for a level outside 1 to 20, and for a
/// stored value that is not a star count).
int kept_stars(int level);
/// The best time kept for `level` in seconds, 0 when none.
double best_seconds(int level);
/// Every level's kept stars added up, 0..60.
int total_stars();

/// What keeping a run changed.
struct RecordUpdate {
  /// The run beat a best time kept before (the first finish of a level sets one, beating none).
  bool new_best = false;
  /// The best time now kept, seconds.
  double best_seconds = 0;
  int stars = 0;
};
/// Keeps a finished run of `level` (1 to 20): its stars when more than kept, its time when
/// shorter than kept or none is kept. Times are kept to the millisecond.
RecordUpdate keep_run(int level, double seconds, int stars);

}  // namespace furrow::state
