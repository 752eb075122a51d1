#pragma once
// The best run of each level and trolley, and its ghost. When a level is won faster than the run
// kept for that level and trolley (or none is kept), the run's replay is kept in the data
// folder as best-runs/levelL-trolleyT.replay (trolley 0 on a field level), written whole or not
// at all, with the rig's poses from the level's start: at the finish the whole run since the
// game started, and from the next scene load on, behind its loading, the level's run on its
// own where playing it shows that it ends alike (a check that would stall the finish). The next
// time that level is played with that trolley, its tractor and trolley drive beside the player as a
// ghost: drawn see-through from the kept poses, never a body, so they touch and trigger nothing;
// they fade out close to the player's own rig, and show only while the pause panel's switch shows
// them (level/ghost_switch.h). A kept file that is damaged is ignored with its reason in the log,
// and replaced by the next finish.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "runtime/scenario/ghost_motion.h"
#include "runtime/scenario/replay.h"
#include "runtime/session/game_session.h"

namespace furrow::app {

/// A body of the ghost: the live `root`'s subtree drawn again standing at `at`, turned by
/// `turn`, see-through at `opacity`, its wheels rolled by `rolled_m` and steered by
/// `steer_degrees` as the run went, without the subtrees of `leave_out`.
struct GhostBody {
  const GameObject* root = nullptr;
  Vec3 at;
  Quat turn;
  float opacity = 0;
  float rolled_m = 0;
  float steer_degrees = 0;
  std::span<const GameObject* const> leave_out;
};

class BestRuns {
 public:
  /// Keeps the runs `recorder` records in `data_dir`; hears `game`'s won levels from now on.
  BestRuns(runtime::GameSession& game, std::filesystem::path data_dir,
           scenario::ReplayRecorder& recorder);
  ~BestRuns();
  BestRuns(const BestRuns&) = delete;
  BestRuns& operator=(const BestRuns&) = delete;

  /// Follows the level's run; call once a frame, after its physics and scripts.
  void frame();
  /// The ghost to draw this frame beside the player: none when it is switched off, none is
  /// kept, or its run has ended.
  std::vector<GhostBody> ghosts() const;

  /// The run to watch again now, and the frame to watch it from: the level just won on its own,
  /// where it plays so (checked by playing it headless: the ads of the whole run may have put a
  /// finger elsewhere), else the whole run from the level's start; before a finish, the whole
  /// run so far.
  std::pair<scenario::Replay, long> last_run();

  /// The run so far for a bug report: the level being played from its start where that plays
  /// so (checked by playing it headless), else the whole run since the game started.
  scenario::Replay run_so_far();

  /// The file that keeps the best run of `level` with `trolley`.
  std::filesystem::path file_of(int level, int trolley) const;

 private:
  void start_level();
  void sample();
  void level_won(int level, int trolley, double seconds);
  void keep_best();
  /// Swaps a whole run kept at a finish for the level's own run where that plays alike.
  void shorten_kept();
  /// Writes `run` as this level and trolley's best; false, with the reason in the log, if not.
  bool keep(const scenario::Replay& run);

  runtime::GameSession& game_;
  const std::filesystem::path folder_;
  scenario::ReplayRecorder& recorder_;
  /// The level being played, and its trolley; level 0 outside a level.
  int level_ = 0, trolley_ = 0;
  /// Game time at the level's start; a scene load asked for this frame starts one.
  std::int64_t start_ns_ = 0;
  /// The frame at whose end the level's scene was built, and the set-up that builds it so.
  long mark_ = 0;
  std::vector<std::string> level_setup_;
  bool loading_ = false;
  int scene_index_ = -1;
  std::int64_t last_ns_ = 0;
  /// This run's poses so far, and the next one due.
  std::vector<scenario::GhostPose> poses_;
  std::int64_t next_pose_ns_ = 0;
  /// The run kept for this level and trolley: its time (0: none) and its poses.
  double kept_seconds_ = 0;
  /// A finish faster than the kept one, kept at the frame's end.
  double won_seconds_ = 0;
  /// The level's run as it stood at its finish: on its own from the level's start, and whole.
  struct Won {
    scenario::Replay own, whole;
  };
  std::optional<Won> won_;
  /// Whether the level's own run was played to see that it ends as the run did, and did.
  bool checked_ = false, own_plays_ = false;
  /// The best run kept whole at its finish, its level's own run not yet checked.
  std::optional<scenario::Replay> to_shorten_;

  std::vector<scenario::GhostPose> ghost_;
  /// How the ghost's wheels stand at each of its poses.
  std::vector<scenario::GhostWheels> ghost_wheels_;
};

}  // namespace furrow::app
