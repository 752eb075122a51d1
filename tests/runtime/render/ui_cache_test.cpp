// The UI's kept layer: what stands still settles into it, what changes is drawn afresh over it
// in the order the screen draws it, and the layer shows over rectangles that cover every kept
// element once.

#include "runtime/render/ui_cache.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace furrow::render {
namespace {

/// One frame's elements: each a rectangle and a value standing for its quads.
struct Screenful {
  struct Element {
    int key;
    ui::Rect bounds;
    float look;
    bool covers_screen = false;
  };
  explicit Screenful(std::vector<Element> all = {}) : elements(std::move(all)) {}
  std::vector<Element> elements;
  std::vector<float> vertices;
  std::vector<UiElementQuads> quads;

  const UiCachePlan& plan(UiCache& cache, int width = 1280, int height = 720) {
    vertices.clear();
    quads.clear();
    static const int keys[8] = {};
    for (const Element& e : elements) {
      UiElementQuads q;
      q.key = &keys[e.key];
      q.begin = vertices.size();
      vertices.insert(vertices.end(), {e.bounds.x, e.bounds.y, e.look});
      q.end = vertices.size();
      q.bounds = e.bounds;
      q.covers_screen = e.covers_screen;
      quads.push_back(q);
    }
    return cache.plan(quads, vertices, width, height);
  }
};

/// The frames for `s` to settle: every element kept on the last.
const UiCachePlan& settle(UiCache& cache, Screenful& s) {
  for (int i = 0; i < UiCache::kSettleFrames; ++i) s.plan(cache);
  return s.plan(cache);
}

TEST(UiCache, WhatStandsStillSettlesIntoTheLayerOnceAndAChangeTakesItOut) {
  UiCache cache;
  Screenful s({{0, {10, 10, 100, 40}, 1}, {1, {600, 10, 80, 80}, 2}});
  for (int i = 0; i < UiCache::kSettleFrames; ++i) {
    const UiCachePlan& p = s.plan(cache);
    ASSERT_TRUE(p.kept.empty()) << "frame " << i;
    ASSERT_EQ(p.live.size(), 6u);
    ASSERT_FALSE(p.redraw);
  }
  const UiCachePlan& settled = s.plan(cache);
  EXPECT_EQ(settled.kept, (std::vector<float>{10, 10, 1, 600, 10, 2}));
  EXPECT_TRUE(settled.live.empty());
  EXPECT_TRUE(settled.redraw);
  EXPECT_FALSE(s.plan(cache).redraw) << "an unchanged layer is not drawn again";

  // The second element changes: it is drawn afresh, and the layer anew without it.
  s.elements[1].look = 3;
  const UiCachePlan& changed = s.plan(cache);
  EXPECT_EQ(changed.kept, (std::vector<float>{10, 10, 1}));
  EXPECT_EQ(changed.live, (std::vector<float>{600, 10, 3}));
  EXPECT_TRUE(changed.redraw);
  // Changing every frame, it never settles.
  for (int i = 0; i < 2 * UiCache::kSettleFrames; ++i) {
    s.elements[1].look = static_cast<float>(4 + i % 2);
    ASSERT_EQ(s.plan(cache).live.size(), 3u);
  }
}

TEST(UiCache, AnElementOverOneThatChangesIsDrawnAfreshAboveIt) {
  UiCache cache;
  // A speed read-out, then a label over it and a button apart from both.
  Screenful s({{0, {20, 20, 100, 100}, 1}, {1, {60, 60, 40, 20}, 2}, {2, {400, 20, 50, 50}, 3}});
  settle(cache, s);
  s.elements[0].look = 9;
  const UiCachePlan& p = s.plan(cache);
  EXPECT_EQ(p.live, (std::vector<float>{20, 20, 9, 60, 60, 2}));
  EXPECT_EQ(p.kept, (std::vector<float>{400, 20, 3}));
  // Under a changing element, a kept one stays kept: the layer is shown first.
  Screenful under({{0, {20, 20, 100, 100}, 1}, {1, {60, 60, 40, 20}, 2}});
  UiCache second;
  settle(second, under);
  under.elements[1].look = 7;
  EXPECT_EQ(under.plan(second).kept, (std::vector<float>{20, 20, 1}));
}

TEST(UiCache, TheLayerShowsOnceOverEveryKeptElementAndNowhereElse) {
  const std::vector<ui::Rect> cases[] = {
      {{0, 0, 1280, 720}},
      {{10, 10, 100, 40}, {600, 10, 80, 80}, {30, 600, 300, 100}},
      // Overlapping ones, and one partly off the screen.
      {{100, 100, 200, 200}, {150, 150, 200, 200}, {-20, 700, 100, 50}},
      {{1279, 719, 1, 1}},
  };
  for (const std::vector<ui::Rect>& bounds : cases) {
    UiCache cache;
    Screenful s;
    for (std::size_t i = 0; i < bounds.size(); ++i)
      s.elements.push_back({static_cast<int>(i), bounds[i], 1});
    const UiCachePlan& p = settle(cache, s);
    ASSERT_EQ(p.kept.size(), 3 * bounds.size());
    std::vector<int> shown(1280 * 720, 0);
    for (const ui::Rect& r : p.shown) {
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, 1280);
      ASSERT_LE(r.y + r.h, 720);
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
          ++shown[y * 1280 + x];
    }
    long extra = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        bool inside = false;
        for (const ui::Rect& b : bounds) inside = inside || b.contains(x + 0.5f, y + 0.5f);
        ASSERT_LE(shown[y * 1280 + x], 1) << "shown twice at " << x << "," << y;
        if (inside) {
          ASSERT_EQ(shown[y * 1280 + x], 1) << "not shown at " << x << "," << y;
        }
        extra += shown[y * 1280 + x] && !inside;
      }
    // At most a tile's margin round each element.
    double area = 0;
    for (const ui::Rect& b : bounds)
      area += (b.w + 2 * UiCache::kTile) * (b.h + 2 * UiCache::kTile);
    EXPECT_LE(static_cast<double>(extra), area);
    EXPECT_LE(p.shown.size(), 4 * bounds.size()) << "merged into few rectangles";
  }
}

TEST(UiCache, OnlyAKeptBackdropMakesTheLayerOpaqueAndANewScreenSizeStartsAfresh) {
  UiCache cache;
  Screenful s({{0, {0, 0, 1280, 720}, 1, true}, {1, {500, 300, 200, 80}, 2}});
  EXPECT_FALSE(s.plan(cache).opaque);
  EXPECT_TRUE(settle(cache, s).opaque);
  s.elements[0].look = 5;
  EXPECT_FALSE(s.plan(cache).opaque);

  settle(cache, s);
  const UiCachePlan& resized = s.plan(cache, 2400, 1080);
  EXPECT_TRUE(resized.kept.empty());
  EXPECT_TRUE(resized.shown.empty());
}

}  // namespace
}  // namespace furrow::render
