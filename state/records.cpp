/*
 * Scores a run and merges it into the progress store. Stored values are checked on reading: an
 * unusable one counts as none, so a later run can replace it. Stars and time are compared and
 * written separately, and times are compared as whole milliseconds.
 */
#include "state/records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/services.h"
#include "state/level_kinds.h"

namespace furrow::state {

namespace {

bool is_level(int level) {
  return level >= 1 && level <= kLevelCount;
}

/// Milliseconds, held within what the store can keep; at least 1, so a kept time is never "none".
int to_ms(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  // Written as a negation so that NaN, which fails every comparison, also ends here instead of
  // reaching the cast.
  if (!(ms >= 1)) return 1;
  return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(ms);
}

}  // namespace

std::string stars_key(int level) {
  return "level" + std::to_string(level) + "_stars";
}

std::string best_time_key(int level) {
  return "level" + std::to_string(level) + "_best_ms";
}

bool under_par(const LevelRun& run) {
  return run.par_seconds > 0 && run.play.seconds <= run.par_seconds;
}

bool clean(const LevelRun& run) {
  return run.play.hard_knocks == 0 &&
         (!run.hauls_trolley || run.play.load_on_board >= kCleanLoadShare);
}

int stars_for(const LevelRun& run) {
  return 1 + (under_par(run) ? 1 : 0) + (clean(run) ? 1 : 0);
}

int kept_stars(int level) {
  if (!is_level(level)) return 0;
  const int stars = prefs::get_int(stars_key(level));
  // A stored 7 reads as 0, so keep_run takes any earned star as more and overwrites it.
  return stars >= 0 && stars <= kMaxStars ? stars : 0;
}

double best_seconds(int level) {
  if (!is_level(level)) return 0;
  const int ms = prefs::get_int(best_time_key(level));
  return ms > 0 ? ms / 1000.0 : 0;
}

int total_stars() {
  int total = 0;
  for (int level = 1; level <= kLevelCount; ++level) total += kept_stars(level);
  return total;
}

RecordUpdate keep_run(int level, double seconds, int stars) {
  RecordUpdate out;
  if (!is_level(level)) return out;
  stars = std::clamp(stars, 0, kMaxStars);
  const int kept = kept_stars(level);
  if (stars > kept) prefs::set_int(stars_key(level), stars);
  out.stars = std::max(stars, kept);

  const int ms = to_ms(seconds);
  const int best_ms = prefs::get_int(best_time_key(level));
  const bool none_kept = best_ms <= 0;
  // With 61500 kept, a run of 61.2 s gives 61200: it is written, and new_best becomes true. With
  // none kept it is written too, but new_best stays false.
  if (none_kept || ms < best_ms) prefs::set_int(best_time_key(level), ms);
  out.new_best = !none_kept && ms < best_ms;
  out.best_seconds = (none_kept ? ms : std::min(ms, best_ms)) / 1000.0;
  return out;
}

}  // namespace furrow::state
