// [Input][Keyboard] The keys held as driving and walking input.

#include "runtime/input/keyboard_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace furrow::runtime {
namespace {

struct Case {
  std::string name;
  std::vector<Key> held;
  float throttle, steer, brake;
  bool run;
};

class Keyboard : public ::testing::TestWithParam<Case> {};

// The mapping is given a function that tells whether a key is held, so a plain list stands in for
// a keyboard. Exact comparison works because the axes are whole: -1, 0 or 1.
TEST_P(Keyboard, DrivesAndWalks) {
  const Case& c = GetParam();
  const PlayerInput in =
      key_input([&c](Key k) { return std::find(c.held.begin(), c.held.end(), k) != c.held.end(); });
  EXPECT_EQ(in.throttle, c.throttle);
  EXPECT_EQ(in.steer, c.steer);
  EXPECT_EQ(in.brake, c.brake);
  EXPECT_EQ(in.run, c.run);
  // The same keys walk the driver on foot: ahead is +z, right is +x.
  EXPECT_EQ(in.walk_z, c.throttle);
  EXPECT_EQ(in.walk_x, c.steer);
  EXPECT_FALSE(in.walk_to_target);
}

// Two keys for one direction count once, so up and W give 1, not 2. Opposite directions subtract,
// so W and down give 1 - 1 = 0 even though they come from different key groups. Either shift alone
// is enough to run, and braking leaves the throttle as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Keyboard,
    ::testing::Values(Case{"NothingHeld", {}, 0, 0, 0, false},
                      Case{"UpIsAhead", {Key::up}, 1, 0, 0, false},
                      Case{"WIsAhead", {Key::w}, 1, 0, 0, false},
                      Case{"DownAndSBack", {Key::down, Key::s}, -1, 0, 0, false},
                      Case{"RightAndD", {Key::d}, 0, 1, 0, false},
                      Case{"LeftAndA", {Key::left, Key::a}, 0, -1, 0, false},
                      Case{"UpAndWTogetherAreOnceAhead", {Key::up, Key::w}, 1, 0, 0, false},
                      Case{"AheadAndBackCancel", {Key::w, Key::down}, 0, 0, 0, false},
                      Case{"LeftAndRightCancel", {Key::a, Key::right}, 0, 0, 0, false},
                      Case{"SpaceBrakes", {Key::space, Key::up}, 1, 0, 1, false},
                      Case{"EitherShiftRuns", {Key::right_shift}, 0, 0, 0, true},
                      Case{"LeftShiftRuns", {Key::left_shift, Key::left}, 0, -1, 0, true}),
    [](const auto& info) { return info.param.name; });

// Each pair is compared once, as j starts after i. A key listed twice would make one press act
// through two bindings; the message gives both positions so that the clash can be found.
TEST(Keyboard, EveryKeyIsBoundOnce) {
  const auto bindings = key_bindings();
  for (std::size_t i = 0; i < bindings.size(); ++i)
    for (std::size_t j = i + 1; j < bindings.size(); ++j)
      EXPECT_NE(bindings[i].key, bindings[j].key) << "binding " << i << " and " << j;
}

}  // namespace
}  // namespace furrow::runtime
