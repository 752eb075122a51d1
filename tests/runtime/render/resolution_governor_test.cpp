// The world's resolution against a made-up drawing cost: a frame takes a fixed part plus a
// part that grows with the pixels drawn, and a display refresh of 60 Hz rounds it up.

#include "runtime/render/resolution_governor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace furrow::render {
namespace {

constexpr float kRefresh = 1.0f / 60;

/// Seconds a frame takes at `scale` when all the window's pixels cost `full` seconds, shown at
/// the next refresh.
float frame_time(float scale, float fixed, float full) {
  const float work = fixed + full * scale * scale;
  return std::ceil(work / kRefresh - 1e-4f) * kRefresh;
}

struct Outcome {
  float settled = 0;
  /// Changes of scale in the last half of the run.
  int late_changes = 0;
};

Outcome play(ResolutionGovernor& g, float fixed, float full, int frames) {
  Outcome run;
  float last = g.scale();
  for (int i = 0; i < frames; ++i) {
    g.frame(frame_time(g.scale(), fixed, full));
    if (g.scale() != last && i > frames / 2) ++run.late_changes;
    last = g.scale();
  }
  run.settled = g.scale();
  return run;
}

struct Machine {
  const char* name;
  float fixed, full;
  /// Where it should settle: the highest scale whose frames come at 40 a second or better.
  float lowest_expected, highest_expected;
};

// A phone's CSS pixels are 1/2.6 of its device pixels a side.
constexpr float kLowest = 1 / 2.6f;

const Machine kMachines[] = {
    // A GPU: device pixels cost little, so it climbs all the way.
    {"fast", 0.004f, 0.008f, 1.0f, 1.0f},
    // A processor that draws: device pixels would take 54 ms. Frames hold 40 a second only at
    // one refresh (two, 33 ms, are slower), so it stops at the last step whose work fits in
    // 16.7 ms: 0.46 (0.54 takes 18.5 ms).
    {"middling", 0.004f, 0.05f, 0.45f, 0.47f},
    // Too slow even at the lowest: it stays there.
    {"slow", 0.03f, 0.2f, kLowest, kLowest},
};

class GovernorOn : public ::testing::TestWithParam<Machine> {};

TEST_P(GovernorOn, SettlesAtTheSharpestScaleThatHoldsTheFrameRateAndStaysThere) {
  const Machine& m = GetParam();
  ResolutionGovernor g(kLowest);
  EXPECT_FLOAT_EQ(g.scale(), kLowest) << "it starts at the CSS pixels";
  const Outcome run = play(g, m.fixed, m.full, 60 * 120);
  EXPECT_GE(run.settled, m.lowest_expected - 1e-4f);
  EXPECT_LE(run.settled, m.highest_expected + 1e-4f);
  EXPECT_GE(run.settled, kLowest) << "never below the CSS pixels";
  EXPECT_LE(run.settled, 1.0f);
  // A retried step up that proves too slow comes back down at once; it is tried less and less.
  EXPECT_LE(run.late_changes, 4) << "it does not keep hunting";
}

INSTANTIATE_TEST_SUITE_P(Machines, GovernorOn, ::testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Governor, ComesDownWhenTheLoadGrowsAndIgnoresStalls) {
  ResolutionGovernor g(kLowest);
  play(g, 0.004f, 0.008f, 60 * 20);
  ASSERT_FLOAT_EQ(g.scale(), 1.0f);
  // A stall (a hidden page, a scene loading) says nothing of the drawing's cost.
  for (int i = 0; i < 200; ++i) g.frame(1.0f);
  EXPECT_FLOAT_EQ(g.scale(), 1.0f);
  // A heavier scene at the same pixels: down, within a couple of seconds.
  const float before = g.scale();
  for (int i = 0; i < 120; ++i) g.frame(frame_time(g.scale(), 0.004f, 0.06f));
  EXPECT_LT(g.scale(), before);
}

TEST(Governor, FixedAtTheWindowsPixelsWhenNotAdaptiveOrWithNothingToGain) {
  ResolutionGovernor g(kLowest);
  g.set_adaptive(false);
  play(g, 0.03f, 0.2f, 600);
  EXPECT_FLOAT_EQ(g.scale(), 1.0f) << "where frame rates are measured or pictures kept";
  ResolutionGovernor desktop(1.0f);
  play(desktop, 0.03f, 0.2f, 600);
  EXPECT_FLOAT_EQ(desktop.scale(), 1.0f) << "a screen whose points are its pixels";
}

}  // namespace
}  // namespace furrow::render
