#pragma once
// The record of a won level, on the level-complete panel beside its reward: each time the panel
// is shown it counts the stars the play earned, keeps them and the time in the level's record,
// and writes the time and the best on the panel. The stars then come up one after another in
// real time (the level is frozen under the panel), followed by "New record!" when the time beat
// an earlier best.

#include <string>

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace furrow {

class level_record : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// The tractor's drive train: its hard knocks and the load still on board.
  VehicleController* eng = nullptr;
  /// The level's par for the trolley hauled, seconds; 0 when the level file gave none.
  float par_seconds = 0;
  Text* time_txt = nullptr;
  Text* best_txt = nullptr;
  /// "Watch replay": shown where the run can be watched again.
  GameObject* watch_btn = nullptr;

  /// What the last showing found: the play's time and stars, the best time now kept, and
  /// whether the time beat an earlier best.
  float run_seconds = 0;
  std::int32_t stars = 0;
  float best_seconds = 0;
  bool new_record = false;

  void on_enable() override;
  /// "Watch replay": the level just won played again, over a scratch copy of the progress.
  void watch_replay();

  /// How far star `k` (0 to 2) has come up: 0 before its turn, then a short pop past full size
  /// that settles at 1; it stays 0 for a star not won.
  float star_reveal(int k) const;
  /// The same for "New record!", after the stars; 0 when no record was set.
  float record_reveal() const;
  /// What star `k` (0 to 2) is given for, in a word or two: "Finished", "Par 1:20", "Clean run".
  std::string star_rule(int k) const;

 private:
  /// Real time of the showing, seconds.
  double shown_at_ = 0;
};

/// "1:05.3": minutes, seconds and tenths; "1:05" with `tenths` false.
std::string clock_text(double seconds, bool tenths = true);

}  // namespace furrow
