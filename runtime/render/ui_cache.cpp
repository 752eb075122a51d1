/*
 * Splits each frame's elements into those drawn from the kept layer and those drawn afresh, by
 * comparing their vertices with the frame before. plan() walks them in draw order, because a still
 * element must stay live when it overlaps a live one before it. When the kept vertices differ from
 * what the layer last held, shown_tiles() turns their bounds into disjoint rectangles. The records
 * and the layer's copy live on between calls, so redraw is raised only on the frame that finds the
 * change and must be acted on then.
 */
#include "runtime/render/ui_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace furrow::render {

// With layer_ empty, the next kept list that holds anything differs from it and asks for a redraw.
void UiCache::reset() {
  seen_.clear();
  layer_.clear();
  plan_.shown.clear();
}

const UiCachePlan& UiCache::plan(const std::vector<UiElementQuads>& elements,
                                 const std::vector<float>& vertices, int width, int height) {
  if (width != width_ || height != height_) {
    reset();
    width_ = width;
    height_ = height;
  }
  plan_.kept.clear();
  plan_.live.clear();
  plan_.redraw = false;
  plan_.opaque = false;
  next_.clear();
  std::vector<ui::Rect> live_bounds, kept_bounds;
  for (const UiElementQuads& e : elements) {
    const auto first = vertices.begin() + static_cast<std::ptrdiff_t>(e.begin),
               last = vertices.begin() + static_cast<std::ptrdiff_t>(e.end);
    Seen now{e.key, e.ordinal, {}, 0};
    const auto before = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
      return s.key == e.key && s.ordinal == e.ordinal;
    });
    if (before != seen_.end() &&
        std::equal(first, last, before->vertices.begin(), before->vertices.end())) {
      // Taking the old buffer saves a copy and empties that record, so key and ordinal must be
      // unique within a frame.
      now.vertices = std::move(before->vertices);
      // The first sight counts 0, so an element settles on its 61st identical frame.
      now.unchanged_frames = std::min(before->unchanged_frames + 1, kSettleFrames);
    } else {
      now.vertices.assign(first, last);
    }
    const bool over_live = std::any_of(live_bounds.begin(), live_bounds.end(),
                                       [&](const ui::Rect& r) { return r.overlaps(e.bounds); });
    if (now.unchanged_frames >= kSettleFrames && !over_live) {
      plan_.kept.insert(plan_.kept.end(), first, last);
      kept_bounds.push_back(e.bounds);
      plan_.opaque = plan_.opaque || e.covers_screen;
    } else {
      // A still element sent here blocks later ones that overlap it in turn.
      plan_.live.insert(plan_.live.end(), first, last);
      live_bounds.push_back(e.bounds);
    }
    next_.push_back(std::move(now));
  }
  seen_.swap(next_);
  // If the last kept element goes, nothing is redrawn, but the rectangles are still cleared.
  if (plan_.kept != layer_) {
    layer_ = plan_.kept;
    plan_.redraw = !layer_.empty();
    shown_tiles(kept_bounds);
  }
  return plan_;
}

void UiCache::shown_tiles(const std::vector<ui::Rect>& kept_bounds) {
  plan_.shown.clear();
  // Rounded up: 100 pixels need 13 columns, the last one 4 pixels wide.
  const int columns = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
  if (columns <= 0 || rows <= 0) return;
  std::vector<char> covered(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  for (const ui::Rect& b : kept_bounds) {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x)) / kTile),
              y0 = std::max(0, static_cast<int>(std::floor(b.y)) / kTile);
    // The end is exclusive: a right edge at 16 stops in tile 1, one at 16.5 reaches tile 2.
    const int x1 = std::min(columns - 1, static_cast<int>(std::ceil(b.x + b.w) - 1) / kTile),
              y1 = std::min(rows - 1, static_cast<int>(std::ceil(b.y + b.h) - 1) / kTile);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) covered[static_cast<std::size_t>(y * columns + x)] = 1;
  }
  // Runs of covered tiles along each row; a run with the same ends as one in the row above
  // lengthens that rectangle instead of starting another.
  struct Run {
    int x0, x1;
    // An index, since plan_.shown may move its storage as it grows.
    std::size_t rect;
  };
  std::vector<Run> above, here;
  for (int y = 0; y < rows; ++y) {
    here.clear();
    const float top = static_cast<float>(y * kTile),
                bottom = static_cast<float>(std::min(height_, (y + 1) * kTile));
    for (int x = 0; x < columns;) {
      if (!covered[static_cast<std::size_t>(y * columns + x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < columns && covered[static_cast<std::size_t>(y * columns + end)]) ++end;
      const auto same = std::find_if(above.begin(), above.end(),
                                     [&](const Run& r) { return r.x0 == x && r.x1 == end; });
      if (same != above.end()) {
        ui::Rect& r = plan_.shown[same->rect];
        r.h = bottom - r.y;
        here.push_back({x, end, same->rect});
      } else {
        const float left = static_cast<float>(x * kTile),
                    right = static_cast<float>(std::min(width_, end * kTile));
        plan_.shown.push_back({left, top, right - left, bottom - top});
        here.push_back({x, end, plan_.shown.size() - 1});
      }
      x = end;
    }
    // An empty row leaves no runs here, so no rectangle continues across a gap.
    std::swap(above, here);
  }
}

}  // namespace furrow::render
