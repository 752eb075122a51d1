#pragma once
// Which of the UI's pictures are drawn from a kept layer and which afresh, with no GL. Most of a
// screen stands still from frame to frame (the pause button, the goal's panel, a menu's
// backdrop and buttons); redrawing it every frame costs the fill of every plate, icon and text
// outline layered on each other. An element whose quads have not changed for kSettleFrames
// frames is drawn once into the kept layer, a picture of the screen's size with its alpha, and
// each frame shows that layer over the few rectangles it covers, one quad each, before the
// elements still changing (a speed read-out, a turning needle, a pressed pedal) are drawn over
// it as they are.
//
// Draw order is kept: an element drawn after a changing one and overlapping it is drawn afresh
// too, so nothing kept ever lands over something that was drawn under it. The layer is drawn
// anew only when what it holds changes (an element settles or changes, the screen's size).

#include <cstddef>
#include <vector>

#include "runtime/ui/ui_layout.h"

namespace furrow::render {

/// One element's share of the UI's quads this frame.
struct UiElementQuads {
  /// Who it is from frame to frame (its object); with `ordinal`, among several of one key.
  const void* key = nullptr;
  int ordinal = 0;
  /// Its vertices within the frame's vertex list, [begin, end) in floats.
  std::size_t begin = 0, end = 0;
  /// Every pixel its quads may touch.
  ui::Rect bounds;
  /// An opaque picture over the whole screen (a menu's backdrop).
  bool covers_screen = false;
};

/// What to draw this frame.
struct UiCachePlan {
  /// The vertices of the kept elements, in draw order: what the kept layer shows.
  std::vector<float> kept;
  /// The vertices drawn afresh over the kept layer, in draw order.
  std::vector<float> live;
  /// The kept layer must be drawn anew from `kept` this frame.
  bool redraw = false;
  /// Where the kept layer shows: pixel rectangles that never overlap, each drawn once.
  std::vector<ui::Rect> shown;
  /// The kept layer is opaque wherever it shows (it holds a backdrop over the whole screen),
  /// so it needs no blending over what lies under it.
  bool opaque = false;
};

class UiCache {
 public:
  /// About a second at 60 frames a second: a clock's seconds keep changing within it.
  static constexpr int kSettleFrames = 60;
  /// The kept layer shows in squares of this many pixels.
  static constexpr int kTile = 8;

  /// Plans this frame from its elements' quads, `vertices` being the whole frame's. A change of
  /// the `width` x `height` screen starts everything afresh.
  const UiCachePlan& plan(const std::vector<UiElementQuads>& elements,
                          const std::vector<float>& vertices, int width, int height);

  /// Forgets what was kept (the layer's picture was lost).
  void reset();

 private:
  struct Seen {
    const void* key;
    int ordinal;
    std::vector<float> vertices;
    int unchanged_frames;
  };
  void shown_tiles(const std::vector<ui::Rect>& kept_bounds);

  std::vector<Seen> seen_;
  std::vector<Seen> next_;
  /// What the kept layer holds now.
  std::vector<float> layer_;
  int width_ = 0, height_ = 0;
  UiCachePlan plan_;
};

}  // namespace furrow::render
