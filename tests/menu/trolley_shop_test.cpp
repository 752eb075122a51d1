/*
 * Plays the trolley shop through the buttons a player can reach, then reads the outcome from the
 * saved coins and bus keys, the static trolley number and which objects are active. A tap changes
 * the number or the savings at once, while the price, models and select button follow on the next
 * frame, so tests step a frame before checking those. Timed notices are checked one frame before
 * and at their sixtieth frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

class TrolleyShop : public MenuTest {
 protected:
  /// Opens the shop through trolley level 1 and shows trolley `t`.
  void shop_on(int t) {
    open_menu();
    ASSERT_TRUE(tap("play"));
    ASSERT_TRUE(tap("levelno1"));
    // The shop opens on trolley 1, so trolley t takes t - 1 taps: shop_on(3) taps twice. The
    // number moves with each tap, and the single frame afterwards brings the display level with
    // it.
    for (int i = 1; i < t; ++i) ASSERT_TRUE(tap("right")) << "to trolley " << i + 1;
    frames(1);
  }
  // Asks the whole hierarchy, so an object under a hidden panel counts as hidden even when its own
  // flag is on.
  bool shown(GameObject* o) { return o->active_in_hierarchy(); }
};

// What the shop must show for one trolley; left and right say whether that arrow is there, so each
// end of the row lacks the outward one.
struct Row {
  int tralinum;
  const char* price;
  bool left;
  bool right;
};

class TrolleyRows : public TrolleyShop, public ::testing::WithParamInterface<Row> {};

TEST_P(TrolleyRows, DisplayShowsTheRowOfTheTrolleyOnShow) {
  const Row row = GetParam();
  shop_on(row.tralinum);
  EXPECT_EQ(mainmanu::tralinum, row.tralinum);
  EXPECT_EQ(menu().price_txt->text(), row.price);
  EXPECT_EQ(shown(menu().leftbtn), row.left);
  EXPECT_EQ(shown(menu().rightbtn), row.right);
  GameObject* models[] = {menu().trali1, menu().trali2, menu().trali3, menu().trali4,
                          menu().trali5};
  for (int t = 1; t <= 5; ++t) EXPECT_EQ(models[t - 1]->active_self(), t == row.tralinum) << t;
  // No bus key is set here, so only the free first trolley counts as owned; the others show the
  // buy button and the lock.
  const bool owned = row.tralinum == 1;
  EXPECT_EQ(shown(menu().select_btn), owned);
  EXPECT_EQ(shown(menu().buybtn), !owned);
  EXPECT_EQ(shown(menu().lockimg), !owned);
}

INSTANTIATE_TEST_SUITE_P(FiveTrolleys, TrolleyRows,
                         ::testing::Values(Row{1, "Free", false, true}, Row{2, "1000$", true, true},
                                           Row{3, "1500$", true, true}, Row{4, "2000$", true, true},
                                           Row{5, "2500$", true, false}));

TEST_F(TrolleyShop, ANumberOutsideTheRowChangesNothing) {
  shop_on(1);
  // Zero matches no trolley, so the display keeps what trolley 1 left there, select button
  // included, and tapping that button costs nothing.
  mainmanu::tralinum = 0;
  frames(1);
  EXPECT_EQ(menu().price_txt->text(), "Free");
  EXPECT_TRUE(menu().trali1->active_self());
  prefs::set_int("coins", 5000);
  ASSERT_TRUE(tap("select"));
  EXPECT_EQ(prefs::get_int("coins"), 5000);
}

TEST_F(TrolleyShop, BrowsingTurnsTheCameraBackOneFrameLater) {
  shop_on(1);
  // An angle unlike the resting one (160, 0.01), so the turn back shows; the tap itself must leave
  // it alone until the next frame.
  menu().rc->set_orbit(40, 12);
  ASSERT_TRUE(tap("right"));
  EXPECT_EQ(menu().rc->orbit_x(), 40.0f);
  frames(1);
  EXPECT_EQ(menu().rc->orbit_x(), 160.0f);
  EXPECT_EQ(menu().rc->orbit_y(), 0.01f);
  menu().rc->set_orbit(-90, 30);
  ASSERT_TRUE(tap("left"));
  frames(1);
  EXPECT_EQ(menu().rc->orbit_x(), 160.0f);
  EXPECT_EQ(mainmanu::tralinum, 1);
}

TEST_F(TrolleyShop, ExactlyThePriceBuysAndLeavesNothing) {
  prefs::set_int("coins", 1500);
  shop_on(3);
  ASSERT_TRUE(tap("buyy"));
  EXPECT_EQ(prefs::get_int("bus3"), 1);
  EXPECT_EQ(prefs::get_int("coins"), 0);
  EXPECT_FALSE(shown(menu().buybtn)) << "buy button and lock go at once";
  EXPECT_FALSE(shown(menu().lockimg));
  EXPECT_FALSE(shown(menu().select_btn)) << "the select button comes with the next frame";
  EXPECT_TRUE(shown(menu().purchasimg));
  EXPECT_TRUE(menu().purchas_sound->is_playing());
  frames(1);
  EXPECT_TRUE(shown(menu().select_btn));
  // With the frame before, 59 have passed since the purchase; the notice lasts exactly 60.
  frames(58);
  EXPECT_TRUE(shown(menu().purchasimg));
  frames(1);
  EXPECT_FALSE(shown(menu().purchasimg)) << "the notice goes after one second";
  for (const char* other : {"bus2", "bus4", "bus5"}) EXPECT_EQ(prefs::get_int(other), 0) << other;
}

TEST_F(TrolleyShop, OneCoinShortIsRefusedWithTheNoticeForOneSecond) {
  prefs::set_int("coins", 1499);
  shop_on(3);
  ASSERT_TRUE(tap("buyy"));
  EXPECT_EQ(prefs::get_int("coins"), 1499);
  EXPECT_EQ(prefs::get_int("bus3"), 0);
  EXPECT_TRUE(menu().enoughcash_sound->is_playing());
  EXPECT_TRUE(shown(menu().enoughcashimg));
  EXPECT_FALSE(shown(menu().purchasimg));
  frames(59);
  EXPECT_TRUE(shown(menu().enoughcashimg));
  EXPECT_TRUE(shown(menu().buybtn));
  EXPECT_TRUE(shown(menu().lockimg));
  EXPECT_FALSE(shown(menu().select_btn));
  frames(1);
  EXPECT_FALSE(shown(menu().enoughcashimg));
}

// Each purchase runs its own notice timer; the earliest one to end takes the notice away.
TEST_F(TrolleyShop, TwoPurchasesWithinASecondHideTheNoticeWhenTheFirstTimerEnds) {
  // The two purchases cost 1000 and 1500, leaving 7500. The second comes 31 frames after the
  // first, so when the first timer ends at frame 60 the second has run only 29, yet the shared
  // notice goes.
  prefs::set_int("coins", 10000);
  shop_on(2);
  ASSERT_TRUE(tap("buyy"));
  frames(30);
  ASSERT_TRUE(tap("right"));
  frames(1);
  ASSERT_TRUE(tap("buyy"));
  EXPECT_EQ(prefs::get_int("coins"), 7500);
  frames(28);
  EXPECT_TRUE(shown(menu().purchasimg));
  frames(1);
  EXPECT_FALSE(shown(menu().purchasimg));
}

TEST_F(TrolleyShop, BuyingTrolleyTwoLeavesTrolleyThreeLocked) {
  prefs::set_int("coins", 10000);
  shop_on(2);
  ASSERT_TRUE(tap("buyy"));
  ASSERT_TRUE(tap("right"));
  frames(1);
  EXPECT_EQ(mainmanu::tralinum, 3);
  EXPECT_TRUE(shown(menu().buybtn));
  EXPECT_FALSE(shown(menu().select_btn));
  EXPECT_EQ(prefs::get_int("coins"), 9000);
}

TEST_F(TrolleyShop, AKeyAboveOneStillMeansOwned) {
  // Ownership must not be tested as equal to one, or a saved 2 would lock the trolley again.
  prefs::set_int("bus4", 2);
  shop_on(4);
  EXPECT_TRUE(shown(menu().select_btn));
  EXPECT_FALSE(shown(menu().buybtn));
  EXPECT_FALSE(shown(menu().lockimg));
}

TEST_F(TrolleyShop, TrolleyOneIsNotForSale) {
  prefs::set_int("coins", 3000);
  shop_on(1);
  EXPECT_FALSE(tap("buyy")) << "no buy button on the free trolley";
  // Called directly, since the hidden button cannot be tapped: the method itself must neither
  // charge nor raise a notice on trolley 1.
  menu().buyy();
  EXPECT_EQ(prefs::get_int("coins"), 3000);
  EXPECT_FALSE(shown(menu().purchasimg));
  EXPECT_FALSE(shown(menu().enoughcashimg));
}

TEST_F(TrolleyShop, SelectStartsLoadingWithTheTrolleyOnShow) {
  prefs::set_int("bus2", 1);
  shop_on(2);
  ASSERT_TRUE(tap("select"));
  EXPECT_FALSE(menu().traliselection_panel->active_self());
  EXPECT_TRUE(menu().ad_panel->active_self());
  // The loading sequence takes 6.5 seconds, 390 frames; both choices are statics and so reach the
  // level scene.
  frames(390);
  EXPECT_EQ(rt.active_scene_name(), "gameplay");
  EXPECT_EQ(mainmanu::tralinum, 2);
  EXPECT_EQ(mainmanu::levelno, 1);
}

TEST_F(TrolleyShop, TheTrolleyOnShowSurvivesLeavingThePanelButNotTheMenu) {
  shop_on(3);
  ASSERT_TRUE(tap("trolitolevel"));
  ASSERT_TRUE(tap("levelno1"));
  EXPECT_EQ(mainmanu::tralinum, 3);
  // Loading the menu scene again puts the number back to 1, whereas going to the level panel and
  // back kept 3.
  open_menu();
  EXPECT_EQ(mainmanu::tralinum, 1);
}

}  // namespace
}  // namespace furrow::testing
