#pragma once
// How sharp the world can be drawn and still hold the frame rate: the share of the window's
// pixels a side at which the 3D view is drawn before it is stretched to the window (the UI and
// its text are always drawn at the window's own pixels). It moves in steps between `lowest` (a
// phone's CSS pixels) and 1 (its device pixels) from the measured time between frames: down at
// once when frames come too slowly, up only after a run of quick ones, and a step up that made
// the frames slow is not tried again for a while, which grows each time it happens. No GL here.

#include <vector>

namespace furrow::render {

class ResolutionGovernor {
 public:
  /// Frames slower than this bring the scale down (40 frames a second).
  static constexpr float kSlowSeconds = 1.0f / 40;
  /// Frames quicker than this let it go up (a 60 Hz display's frames, with room to spare).
  static constexpr float kQuickSeconds = 1.0f / 54;
  /// The frames judged together; their median counts, so that one hitch moves nothing.
  static constexpr int kWindow = 20;
  /// Steps from `lowest` to 1.
  static constexpr int kSteps = 8;
  /// A frame longer than this is a stall (a hidden page, a scene loading), not the drawing's cost.
  static constexpr float kStallSeconds = 0.25f;

  /// `lowest` in (0, 1]: the scale it never goes below. It starts there.
  explicit ResolutionGovernor(float lowest = 1);

  /// A new lowest scale (the window moved to another screen, or was resized); the scale is
  /// kept within it.
  void set_lowest(float lowest);
  /// Fixed at 1, the window's own pixels, where frame rates are being measured or pictures kept.
  void set_adaptive(bool adaptive) { adaptive_ = adaptive; }
  /// The time since the last frame of the world that was drawn.
  void frame(float seconds);
  float scale() const;
  float lowest() const { return lowest_; }

 private:
  void change(int by);
  float lowest_;
  bool adaptive_ = true;
  int step_ = 0;
  std::vector<float> window_;
  /// Frames to skip after a change, while the new size settles in.
  int settle_ = 0;
  /// The step that was found too slow, and for how many more frames it is not tried again.
  int ceiling_ = kSteps + 1;
  long ceiling_frames_ = 0;
  long backoff_frames_ = 0;
  bool last_was_up_ = false;
};

}  // namespace furrow::render
