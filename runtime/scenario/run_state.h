#pragma once
// What the commands of one scenario run share: the runtime they drive, where `print` and `say`
// write, the tally of expectations, and the frame clock.

#include <algorithm>
#include <cmath>
#include <ostream>

#include "runtime/core/runtime.h"

namespace furrow::scenario {

struct RunState {
  runtime::Runtime& rt;
  /// `print`, `say` and the closing tally.
  std::ostream& out;
  /// Notes about lines that did nothing, next to the runtime's log lines.
  std::ostream& notes;
  int passed = 0;
  int failed = 0;
  /// The game asked to quit: no further frame runs; the remaining checks read the final state.
  bool quit = false;

  /// Runs one 1/60 s frame; false, without running it, once the game has asked to quit.
  bool step() {
    if (rt.quit_requested()) {
      quit = true;
      return false;
    }
    rt.step_frame(runtime::kFrame60Ns);
    return true;
  }
};

/// Frames that S seconds of real time take at 60 frames per second: ceil(S × 60), without the
/// rounding noise of binary fractions (0.1 s is 6 frames, not 7); any time at all is a frame.
inline long frames_for_seconds(double seconds) {
  if (seconds <= 0) return 0;
  return std::max(1L, static_cast<long>(std::ceil(seconds * 60.0 - 1e-6)));
}

}  // namespace furrow::scenario
