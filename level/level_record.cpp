#include "level/level_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/level_kinds.h"
#include "state/level_play.h"
#include "state/records.h"
#include "state/statics.h"

namespace furrow {

namespace {

// The reveal: the first star after kFirstStarDelay, each next one kStarGap later, each popping
// up over kPopSeconds; "New record!" after the last star won.
constexpr double kFirstStarDelay = 0.35;
constexpr double kStarGap = 0.4;
constexpr double kPopSeconds = 0.3;
// How far past full size a pop swells before it settles.
constexpr float kPopOvershoot = 0.35f;

/// 0 before `start`, then up past 1 and back to 1 over kPopSeconds.
float pop(double now, double start) {
  const double t = (now - start) / kPopSeconds;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = static_cast<float>(t);
  // Rises to 1 + overshoot at two thirds of the way, then eases back to 1.
  return s < 2.0f / 3 ? s * 1.5f * (1 + kPopOvershoot)
                      : 1 + kPopOvershoot * (1 - (s - 2.0f / 3) * 3);
}

}  // namespace

const ScriptInfo& level_record::info() {
  static const ScriptInfo table = ScriptInfoBuilder<level_record>("level_record")
                                      .field("eng", &level_record::eng)
                                      .field("par_seconds", &level_record::par_seconds)
                                      .field("time_txt", &level_record::time_txt)
                                      .field("best_txt", &level_record::best_txt)
                                      .field("run_seconds", &level_record::run_seconds)
                                      .field("stars", &level_record::stars)
                                      .field("best_seconds", &level_record::best_seconds)
                                      .field("new_record", &level_record::new_record)
                                      .field("watch_btn", &level_record::watch_btn)
                                      .op("watch_replay", &level_record::watch_replay)
                                      .build();
  return table;
}

void level_record::on_enable() {
  const int level = mainmanu_statics::levelno;
  const state::LevelRun run{state::level_play(eng), par_seconds, state::is_trolley_level(level)};
  stars = state::stars_for(run);
  const state::RecordUpdate kept = state::keep_run(level, run.play.seconds, stars);
  run_seconds = static_cast<float>(run.play.seconds);
  best_seconds = static_cast<float>(kept.best_seconds);
  new_record = kept.new_best;
  if (time_txt) time_txt->set_text("Time " + clock_text(run.play.seconds));
  if (best_txt) best_txt->set_text("Best " + clock_text(kept.best_seconds));
  shown_at_ = time::real_time();
  runs::level_won(level, run.hauls_trolley ? mainmanu_statics::tralinum : 0, run.play.seconds);
  if (watch_btn) watch_btn->set_active(runs::can_watch());
}

void level_record::watch_replay() {
  runs::watch();
}

float level_record::star_reveal(int k) const {
  if (k < 0 || k >= stars) return 0;
  return pop(time::real_time(), shown_at_ + kFirstStarDelay + kStarGap * k);
}

float level_record::record_reveal() const {
  if (!new_record) return 0;
  return pop(time::real_time(), shown_at_ + kFirstStarDelay + kStarGap * stars);
}

std::string level_record::star_rule(int k) const {
  if (k == 0) return "Finished";
  if (k == 1) return par_seconds > 0 ? "Par " + clock_text(par_seconds, false) : "Par";
  return "Clean run";
}

std::string clock_text(double seconds, bool tenths) {
  // Cut, not rounded, as a stopwatch shows them.
  const long t = std::lround(std::floor(std::max(0.0, seconds) * 10));
  char out[32];
  if (tenths)
    std::snprintf(out, sizeof out, "%ld:%02ld.%ld", t / 600, t / 10 % 60, t % 10);
  else
    std::snprintf(out, sizeof out, "%ld:%02ld", t / 600, t / 10 % 60);
  return out;
}

}  // namespace furrow
