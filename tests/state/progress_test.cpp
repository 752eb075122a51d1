// The progress-store rules and the sound state, on a runtime with an in-memory store.

#include <gtest/gtest.h>

#include <limits>

#include "runtime/core/runtime.h"
#include "state/progress.h"
#include "state/progress_keys.h"
#include "state/sound_state.h"
#include "state/statics.h"

namespace furrow::testing {
namespace {

// Each test gets a runtime of its own, seeds integers in its store or sets the static sound
// fields, calls the free functions in state, and reads the results back. Those functions are
// handed no runtime, so the fixture's has to be alive when they are called. The sound state lives
// in two static fields, one for the menu and one for the level, and the master volume shows which
// of them a call went by. Sums that would pass kMax are expected to stop there.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();

class StateTest : public ::testing::Test {
 protected:
  StateTest() { reset(); }
  ~StateTest() override { reset(); }
  // The statics outlive a test's runtime, so they are cleared on both sides of each test. tralinum
  // is not among them: a test that changes it has to put it back itself.
  static void reset() {
    mainmanu_statics::sound_count = 0;
    mainmanu_statics::levelno = 0;
    gameplay_statics::sound_countgameplay = 0;
  }
  int get(std::string_view key) { return rt.prefs().get_int(key); }
  void set(std::string_view key, int v) { rt.prefs().set_int(key, v); }
  runtime::Runtime rt;
};

TEST_F(StateTest, FreshInstallOwnsOnlyTheFirstTrolley) {
  EXPECT_EQ(get(keys::coins), 0);
  EXPECT_EQ(get(keys::levels), 0);
  EXPECT_TRUE(state::trolley_owned(1));
  for (int t = 2; t <= 5; ++t) EXPECT_FALSE(state::trolley_owned(t)) << t;
  EXPECT_FALSE(state::trolley_owned(0));
  EXPECT_FALSE(state::trolley_owned(6));
}

TEST_F(StateTest, LevelRewardPaysAndUnlocks) {
  struct Case {
    int levelno, coins, levels, coins_after, levels_after;
  };
  // A reward adds 1000 coins and raises levels to levelno + 1, but never lowers it: level 5 with
  // 12 stored stays at 12, while level 20 with 20 stored gives 21. With levelno at kMax the next
  // level would overflow, so kMax is stored.
  const Case cases[] = {
      {5, 0, 12, 1000, 12},
      {20, 300, 20, 1300, 21},
      {7, 0, 7, 1000, 8},
      {1, 0, 0, 1000, 2},
      {3, 0, 99, 1000, 99},
      {0, 0, 0, 1000, 1},
      // A balance near the top stops there instead of wrapping round to a debt.
      {4, kMax - 10, 4, kMax, 5},
      {4, kMax, 5, kMax, 5},
      {kMax, 0, 3, 1000, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelno) + ", coins " + std::to_string(c.coins));
    set(keys::coins, c.coins);
    set(keys::levels, c.levels);
    state::pay_level_reward(c.levelno);
    EXPECT_EQ(get(keys::coins), c.coins_after);
    EXPECT_EQ(get(keys::levels), c.levels_after);
  }
}

TEST_F(StateTest, RewardedCoinsSaturate) {
  // The reward is 500, so kMax - 499 is the lowest balance whose sum no longer fits.
  const std::pair<int, int> cases[] = {{0, 500}, {-200, 300}, {kMax - 499, kMax}, {kMax, kMax}};
  for (auto [before, after] : cases) {
    set(keys::coins, before);
    state::add_rewarded_coins();
    EXPECT_EQ(get(keys::coins), after) << before;
  }
}

TEST_F(StateTest, TrolleyPurchase) {
  struct Case {
    int t, coins, owned_before;
    bool bought;
    int coins_after, owned_after;
  };
  // Owning is a count: buying trolley 5 with 2 owned leaves 3, and a count at kMax stays there
  // though the coins are still spent. A balance equal to the price is enough, and one coin less
  // changes neither value.
  const Case cases[] = {
      {2, 1000, 0, true, 0, 1},       {2, 999, 0, false, 999, 0},   {3, 5000, 0, true, 3500, 1},
      {4, 2000, 0, true, 0, 1},       {5, 2499, 0, false, 2499, 0}, {5, 2500, 2, true, 0, 3},
      {2, 1000, kMax, true, 0, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("trolley " + std::to_string(c.t) + ", coins " + std::to_string(c.coins));
    // The key is dereferenced unchecked, so a case may only use a trolley number that has one.
    const std::string_view key = *state::trolley_key(c.t);
    set(keys::coins, c.coins);
    set(key, c.owned_before);
    EXPECT_EQ(state::buy_trolley(c.t), c.bought);
    EXPECT_EQ(get(keys::coins), c.coins_after);
    EXPECT_EQ(get(key), c.owned_after);
  }
  // Trolley 1 and numbers outside the shop cannot be bought and cost nothing.
  set(keys::coins, 9000);
  for (int t : {1, 0, 6, -2}) EXPECT_FALSE(state::buy_trolley(t)) << t;
  EXPECT_EQ(get(keys::coins), 9000);
  EXPECT_EQ(state::trolley_price(1), 0);
  EXPECT_EQ(state::trolley_price(5), 2500);
  // No price at all is distinct from trolley 1's price of 0.
  EXPECT_EQ(state::trolley_price(6), std::nullopt);
}

TEST_F(StateTest, OwnedMeansAboveZero) {
  set(keys::bus3, 4);
  set(keys::bus4, -1);
  EXPECT_TRUE(state::trolley_owned(3));
  EXPECT_FALSE(state::trolley_owned(4));
}

TEST_F(StateTest, SoundStateOnlyKnowsOnAndOff) {
  const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 0.0f}, {2, 0.5f}, {-1, 0.5f}};
  for (auto [s, volume] : cases) {
    // Half volume is neither on nor off, so a refused state shows as 0.5 left untouched.
    rt.set_master_volume(0.5f);
    EXPECT_EQ(state::apply_sound_state(s), s == 0 || s == 1);
    EXPECT_EQ(rt.master_volume(), volume) << s;
  }
}

// Sound switched off in the menu stays off in the level, after resume on foot, and back in the
// menu, which finds it in the level's copy.
TEST_F(StateTest, SoundStateMakesTheRoundTrip) {
  state::take_sound_state_from_level();
  EXPECT_EQ(mainmanu_statics::sound_count, 0);
  EXPECT_EQ(rt.master_volume(), 1.0f);
  state::toggle_sound_state();
  EXPECT_EQ(mainmanu_statics::sound_count, 1);
  EXPECT_EQ(rt.master_volume(), 0.0f);

  // Turning the volume up again first proves that the next call mutes it, not the earlier toggle.
  rt.set_master_volume(1.0f);
  state::apply_sound_state_in_level();
  EXPECT_EQ(gameplay_statics::sound_countgameplay, 1);
  EXPECT_EQ(rt.master_volume(), 0.0f);
  rt.set_master_volume(1.0f);
  state::apply_sound_state_on_foot();
  EXPECT_EQ(rt.master_volume(), 0.0f);

  // With the menu's copy cleared, the 1 read back can only have come from the level's copy.
  mainmanu_statics::sound_count = 0;
  state::take_sound_state_from_level();
  EXPECT_EQ(mainmanu_statics::sound_count, 1);
  EXPECT_EQ(rt.master_volume(), 0.0f);
  state::toggle_sound_state();
  EXPECT_EQ(mainmanu_statics::sound_count, 0);
  EXPECT_EQ(rt.master_volume(), 1.0f);
}

TEST_F(StateTest, OddSoundStatesChangeNothing) {
  mainmanu_statics::sound_count = 3;
  // The level's 1 is a valid state that would mute, so the unchanged volume shows that the on-foot
  // call does not go by this copy.
  gameplay_statics::sound_countgameplay = 1;
  rt.set_master_volume(0.25f);
  state::apply_sound_state_in_level();
  state::apply_sound_state_on_foot();
  state::toggle_sound_state();
  EXPECT_EQ(mainmanu_statics::sound_count, 3);
  EXPECT_EQ(gameplay_statics::sound_countgameplay, 1);
  EXPECT_EQ(rt.master_volume(), 0.25f);

  gameplay_statics::sound_countgameplay = 8;
  state::take_sound_state_from_level();
  EXPECT_EQ(mainmanu_statics::sound_count, 3);
  EXPECT_EQ(rt.master_volume(), 0.25f);
}

TEST_F(StateTest, MainmanuStaticsTableWritesTheStatics) {
  const ScriptInfo& table = state::mainmanu_statics_table();
  EXPECT_EQ(table.class_name, "mainmanu");
  for (auto [name, storage] : {std::pair{"levelno", &mainmanu_statics::levelno},
                               std::pair{"tralinum", &mainmanu_statics::tralinum},
                               std::pair{"sound_count", &mainmanu_statics::sound_count}}) {
    const FieldInfo* f = table.find_field(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_TRUE(f->is_static);
    // A static field has no owning object, so null is passed for the instance.
    EXPECT_TRUE(runtime::write_field(*f, nullptr, 17));
    EXPECT_EQ(*storage, 17) << name;
    *storage = 0;
  }
}

}  // namespace
}  // namespace furrow::testing
