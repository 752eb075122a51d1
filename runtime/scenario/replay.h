#pragma once
// Replays: a scenario run recorded so that it plays again bit for bit, headless or in a window,
// and ends in the same physics state (the `physics hash` a scenario prints).
//
// What is recorded is what reaches the game from outside: the set-up lines and the scene the
// run starts in, each line that acts on the game (a tap, a finger, a `set`, a reported contact,
// an ad delivered ...) with the frame it ran before, and the input hub's one input of every frame
// in which it changed, with the heading the driver on foot walks along (a window's camera turns
// it). Lines that only look or wait (`expect`, `print`, `until`, `frames` ...) are
// left out, and so are the lines that drive (`drive`, `walk`, `autopilot`): the hub's recorded
// input stands for them. A replay plays over a fresh store that its first set-up lines fill with
// the progress the run started from (`set pref`), so that a window run over a player's progress
// plays again headless without touching it. A window run's fingers are `finger` lines in
// fractions of the screen, and its trips to the background `background` and `foreground`.
//
// The file is text, one record a line:
//   furrow replay 1
//   build HEX          the build that recorded it (another build may simulate otherwise)
//   screen W H         the screen the fingers touched
//   setup LINE         a set-up line run before the game booted (`start SCENE` among them)
//   at FRAME LINE      a line run after FRAME frames
//   input FRAME NAME=VALUE...   the input from FRAME on (+N: N frames after the record before):
//                      the parts that changed since the record before (t throttle, s steer,
//                      b brake, wx wz walk, run, to a walk to a point at tx tz, h the heading
//                      the walk is taken along); numbers bit for bit, as hexadecimal floats or
//                      as ^HEX, the bits that changed since the record before
//   run SECONDS        a best run: the level's time (a plain replay has none)
//   pose TRACTOR [TROLLEY]   a best run's rig every kGhostStepNs of game time from the level's
//                      start, each body as x y z in millimetres and its rotation's w x y z in
//                      ten-thousandths, whole numbers, each the change from the record before
//                      (a trolley missing there counts as zeros): what its ghost drives
//   end FRAME HASH     how many frames ran, and the physics hash they ended in
//   check HEX          FNV-1a of every byte before this line
// A file that is not one, is cut short or altered, or comes from another build is refused with
// its reason, never replayed wrongly; so is one holding a line that a recording leaves out (a
// replay passed on by someone else never writes a screenshot where it likes).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "runtime/input/player_input.h"
#include "runtime/scenario/runner.h"
#include "runtime/session/game_session.h"

namespace furrow::scenario {

/// Where a best run's tractor and trolley stood at one moment (rotations as kept: to be
/// normalised before use).
struct GhostPose {
  Vec3 tractor_at;
  Quat tractor_turn;
  bool trolley = false;
  Vec3 trolley_at;
  Quat trolley_turn;
};
/// A best run's rig is kept five times a second of game time.
inline constexpr std::int64_t kGhostStepNs = 200'000'000;

struct Replay {
  std::string build;
  int screen_width = 0, screen_height = 0;
  struct Line {
    /// -1: before the game booted.
    long frame;
    std::string text;
  };
  std::vector<Line> lines;
  struct Input {
    long frame;
    runtime::PlayerInput input;
    /// The walker's frame (PhysicsWorld::set_walk_heading), degrees.
    float walk_heading = 0;
  };
  std::vector<Input> inputs;
  /// A best run's time and its rig's poses from the level's start; none in a plain replay.
  double run_seconds = 0;
  std::vector<GhostPose> poses;
  long end_frame = 0;
  std::uint64_t end_hash = 0;

  /// The file's text, its check line last.
  std::string to_text() const;
  /// The replay in `text` if it was recorded by `this_build`, or nothing with the reason in
  /// `why`: not a replay, another build's, damaged.
  /// The build that `text` says recorded it, or empty: a best run's ghost needs only its poses,
  /// which any build draws alike.
  static std::string build_of(const std::string& text);
  static std::optional<Replay> parse(const std::string& text, const std::string& this_build,
                                     std::string& why);
  /// A scenario that plays the recorded lines at their frames, to the recorded end, and prints
  /// the physics hash.
  std::string to_scenario() const;
};

/// Records `session`'s run from now on, before the game boots: the store's progress first, then
/// every frame's input. Keep it until the run has ended.
class ReplayRecorder {
 public:
  ReplayRecorder(runtime::GameSession& session, std::string build, int width, int height);
  /// Also keeps the lines of `runner` that act on the game.
  void watch(Runner& runner);
  /// Keeps `line` (a scenario line that acts on the game) to run before the next frame, or
  /// before the game boots with `before_boot`.
  void note(const std::string& line, bool before_boot = false);
  /// A finger of a window: `finger down|move|up` of finger slot 1 or 2 at pixel (x, y) of the
  /// `width` x `height` screen recorded, in fractions that give back the same pixel.
  void note_finger(int slot, char phase, float x, float y);
  /// The run as recorded so far, ended now.
  Replay finish() const;
  /// The run from the end of frame `mark` on, ended now, as a replay of its own that starts
  /// with `setup` (the progress, statics and scene at the mark) after the services' set-up
  /// lines of the whole run (`consent`, `ads`, `device`, `setting`); its frames count from the
  /// mark. It plays as the run did only if `setup` rebuilds the game as it stood then: play it
  /// to see.
  Replay finish_from(long mark, const std::vector<std::string>& setup) const;

 private:
  runtime::GameSession& session_;
  Replay replay_;
};

/// From now on `session`'s input is the replay's, frame by frame.
void play_back(runtime::GameSession& session, const Replay& replay);

/// Writes `text` to `path` whole or not at all (a scratch file renamed over it); false with the
/// reason in `why`.
bool write_file_atomically(const std::filesystem::path& path, const std::string& text,
                           std::string& why);

}  // namespace furrow::scenario
