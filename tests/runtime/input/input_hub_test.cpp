// [Input][InputHub] The frame's one input, gathered from every source under one rule.

#include "runtime/input/input_hub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace furrow::runtime {
namespace {

struct Case {
  std::string name;
  std::vector<PlayerInput> asks;
  PlayerInput want;
};

class Combine : public ::testing::TestWithParam<Case> {};

// Each turn moves the first source to the back, so three sources A, B, C are tried as ABC, BCA and
// CAB. The loop condition lets turn 0 through for an empty list too, so the case with no source is
// still checked once.
TEST_P(Combine, InAnyOrder) {
  const Case& c = GetParam();
  std::vector<PlayerInput> asks = c.asks;
  // The rule does not depend on which source came first.
  for (int turn = 0; turn < static_cast<int>(asks.size()) || turn == 0; ++turn) {
    const PlayerInput in = combine(asks);
    SCOPED_TRACE("turned " + std::to_string(turn));
    EXPECT_FLOAT_EQ(in.throttle, c.want.throttle);
    EXPECT_FLOAT_EQ(in.steer, c.want.steer);
    EXPECT_FLOAT_EQ(in.brake, c.want.brake);
    EXPECT_FLOAT_EQ(in.walk_x, c.want.walk_x);
    EXPECT_FLOAT_EQ(in.walk_z, c.want.walk_z);
    EXPECT_EQ(in.run, c.want.run);
    EXPECT_EQ(in.walk_to_target, c.want.walk_to_target);
    EXPECT_EQ(in.target_x, c.want.target_x);
    EXPECT_FLOAT_EQ(in.look_x, c.want.look_x);
    EXPECT_FLOAT_EQ(in.look_y, c.want.look_y);
    // An empty list has no begin() + 1, so it is not rotated.
    if (!asks.empty()) std::rotate(asks.begin(), asks.begin() + 1, asks.end());
  }
}

PlayerInput walk_to(float x, float z) {
  PlayerInput in;
  in.walk_to_target = true;
  in.target_x = x;
  in.target_z = z;
  return in;
}

// Each source is limited first, then the sum. Throttles 5 and -1 count as 1 - 1 = 0; without the
// first limit, 4 would be cut to 1. The sum is limited only at the end: 1 + 1 - 1 = 1 in any
// order, where limiting after every addition would give 0 for that order and 1 for others. Brakes
// take the largest, so 0.2, 0.7 and 0.1 give 0.7, not 1. NaN and infinity count as 0 and leave the
// other sources' values intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, Combine,
    ::testing::Values(
        Case{"NoSourceIsNoAsk", {}, {}},
        Case{"OneSourceAsItAsks",
             {{.throttle = 0.5f, .steer = -0.25f, .brake = 0.3f, .run = true}},
             {.throttle = 0.5f, .steer = -0.25f, .brake = 0.3f, .run = true}},
        Case{"AxesAddUp",
             {{.throttle = 0.25f, .steer = 0.5f, .walk_x = -0.5f}, {.throttle = 0.5f, .walk_z = 1}},
             {.throttle = 0.75f, .steer = 0.5f, .walk_x = -0.5f, .walk_z = 1}},
        Case{"OppositeHandsCancel",
             {{.throttle = 1, .steer = -1}, {.throttle = -1, .steer = 1}},
             {}},
        Case{"TheSumStaysWithinRange",
             {{.throttle = 1, .steer = -1}, {.throttle = 1, .steer = -1}, {.throttle = -1}},
             {.throttle = 1, .steer = -1}},
        Case{"OneSourceIsWithinRangeBeforeTheSum",
             {{.throttle = 5}, {.throttle = -1}},
             {.throttle = 0}},
        Case{"TheLookAddsUpWithinRangeLikeTheOtherAxes",
             {{.look_x = 0.75f, .look_y = -0.5f}, {.look_x = 0.75f}, {.look_y = 0.25f}},
             {.look_x = 1, .look_y = -0.25f}},
        Case{"TheHardestBrakeAndAnyRun",
             {{.brake = 0.2f}, {.brake = 0.7f, .run = true}, {.brake = 0.1f}},
             {.brake = 0.7f, .run = true}},
        Case{"NotANumberIsNoAsk",
             {{.throttle = NAN, .steer = INFINITY, .brake = NAN}, {.throttle = 0.5f}},
             {.throttle = 0.5f}},
        Case{"AWalkToAPointBesideAStick",
             {{.walk_x = 1}, walk_to(3, 4)},
             [] {
               // The expected input keeps both asks: the stick's walk_x does not cancel the
               // target, nor the target the stick.
               PlayerInput in = walk_to(3, 4);
               in.walk_x = 1;
               return in;
             }()}),
    [](const auto& info) { return info.param.name; });

TEST(InputHub, AsksItsSourcesOnceAFrame) {
  InputHub hub;
  int asked = 0;
  float keys = 0.5f;
  // The source captures by reference, so the test can change the key value between gathers and
  // count how often it is asked.
  hub.add_source([&] {
    ++asked;
    return PlayerInput{.throttle = keys};
  });
  hub.add_source([] { return PlayerInput{.steer = -1}; });
  EXPECT_EQ(hub.gather().throttle, 0.5f);
  // Reading the frame returns what the last gather stored, the second source's steer included,
  // without asking again. That is why two gathers and two reads leave the count at 2.
  EXPECT_EQ(hub.frame().steer, -1);
  keys = 1;
  EXPECT_EQ(hub.frame().throttle, 0.5f) << "the frame's input holds until the next gather";
  EXPECT_EQ(hub.gather().throttle, 1);
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace furrow::runtime
