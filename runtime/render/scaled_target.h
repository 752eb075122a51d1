#pragma once
// Where a frame of the world is drawn: straight into the window when it is drawn at the window's
// own pixels with the window's own edge smoothing, else into a picture of its own (at a share of
// the window's pixels, with its own multisampling) that is then stretched over the window, before
// the UI is drawn on top at the window's pixels.

#include "runtime/render/edge_insets.h"

namespace furrow::render {

/// A framebuffer to draw the world into, `width` x `height` pixels, and what of it the screen's
/// cut-outs cover, in its pixels.
struct FrameTarget {
  unsigned framebuffer = 0;
  int width = 0, height = 0;
  EdgeInsets cut;
};

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;
  /// Needs the window's GL context current when it goes.
  ~ScaledTarget();

  /// The target for a world `scale` of a window `width` x `height` whose cut-outs are `cut`,
  /// drawn with `samples` a pixel into a window that has `window_samples` of its own.
  FrameTarget begin(int width, int height, EdgeInsets cut, float scale, int samples,
                    int window_samples);
  /// Puts what was drawn into the target onto the window (nothing when it was the window).
  void finish();

 private:
  void release();
  /// What the world is drawn into: the picture itself, or samples resolved into it after.
  unsigned drawn_ = 0, depth_ = 0, samples_colour_ = 0;
  unsigned resolved_ = 0, picture_ = 0;
  /// Stretches the picture over the window.
  unsigned program_ = 0, vao_ = 0;
  bool failed_ = false;
  int width_ = 0, height_ = 0, samples_ = 0;
  int window_width_ = 0, window_height_ = 0, window_samples_ = 0;
  bool offscreen_ = false;
  float shown_scale_ = 0;
};

}  // namespace furrow::render
