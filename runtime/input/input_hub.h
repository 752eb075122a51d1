#pragma once
// The one PlayerInput of a frame. Every way the game is played fills it through the same hub:
// the window's keys and gamepads, the on-screen driving controls, a scenario's `drive`, `walk` and
// autopilot lines. Each source says what it asks this frame; the hub gathers them once, at the
// start of the frame's physics step, and the physics reads only the result.
//
// How asks combine (combine()), whatever the sources and in whatever order they were added:
//   - the axes (throttle, steer, walk_x, walk_z, look_x, look_y) add up, and the sum is held within
//   -1 .. 1, so
//     two hands pushing the same way are full travel and opposite ones cancel;
//   - the brake is the hardest press of any source;
//   - running holds when any source asks it;
//   - a walk to a point comes from the first source that asks one (only a scenario does).
// A value that is not a number counts as no ask.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "runtime/input/player_input.h"

namespace furrow::runtime {

/// Every ask of `asks` as one input, under the rule above.
PlayerInput combine(std::span<const PlayerInput> asks);

class InputHub {
 public:
  /// What a source asks now; called once a frame, on the main thread.
  using Source = std::function<PlayerInput()>;

  /// The source asks from the next gather on, for as long as the hub lives: a source that can
  /// go before the hub holds what it reads weakly and asks nothing once it is gone.
  void add_source(Source source);

  /// From now on the frame's input is this source's alone, the others unasked: a replay's
  /// record already holds what every source asked.
  void play_back(Source source);
  /// Sees each frame's input once it is gathered (a replay's recorder).
  void watch(std::function<void(const PlayerInput&)> watcher) { watcher_ = std::move(watcher); }

  /// Asks every source and keeps the combined input: the frame's one input.
  const PlayerInput& gather();
  /// The input of the last gather.
  const PlayerInput& frame() const { return frame_; }

 private:
  std::vector<Source> sources_;
  Source playback_;
  std::function<void(const PlayerInput&)> watcher_;
  std::vector<PlayerInput> asks_;
  PlayerInput frame_;
};

}  // namespace furrow::runtime
