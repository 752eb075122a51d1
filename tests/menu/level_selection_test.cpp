/*
 * Taps the menu's buttons by name and follows a choice of level through the trolley shop or
 * straight to the ad break, and on to the level scene. Stored progress is written before the menu
 * opens, because the lock covers are set when it starts. Waits are counted in frames, 60 to a
 * second of game time, and the ad log tells on which frame an ad appeared.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

using LevelSelection = MenuTest;

// Which covers are still up after the menu starts with a stored "levels" value.
class LocksFromProgress : public MenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(LocksFromProgress, OpenEveryLevelUpToTheStoredOneAndNoMore) {
  const int stored = GetParam();
  prefs::set_int("levels", stored);
  open_menu();
  ASSERT_EQ(locks().levels.size(), 20u);
  // Clamps the stored value to 1 to 20: -4 and 0 still leave level 1 open, and 1000 opens no more
  // than 20.
  const int highest_open = stored > 20 ? 20 : (stored < 1 ? 1 : stored);
  for (int level = 1; level <= 20; ++level) {
    // The covers are indexed from 0, so level 1 has its cover at index 0.
    const bool covered = locks().levels[level - 1]->active_self();
    EXPECT_EQ(covered, level > highest_open) << "level " << level << " with levels=" << stored;
  }
}

INSTANTIATE_TEST_SUITE_P(StoredLevels, LocksFromProgress,
                         ::testing::Values(-4, 0, 1, 2, 5, 19, 20, 21, 1000));

TEST_F(LevelSelection, ACoveredLevelCannotBePressedAndAnOpenOneCan) {
  prefs::set_int("levels", 5);
  open_menu();
  ASSERT_TRUE(tap("play"));
  EXPECT_TRUE(tap("levelno5"));
  // Choosing level 5 left the level panel, so the menu is opened afresh for the second try.
  open_menu();
  ASSERT_TRUE(tap("play"));
  EXPECT_FALSE(tap("levelno6")) << "level 6 lies under its lock cover";
  EXPECT_TRUE(tap("levelno1"));
}

TEST_F(LevelSelection, FieldLevelsGoStraightToTheAdBreakTrolleyLevelsToTheShop) {
  // Written out here instead of asking the program's own level table, so a mistake in that table
  // shows up.
  const std::set<int> field_levels = {2, 5, 7, 9, 14, 18};
  prefs::set_int("levels", 20);
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    open_menu();
    // An orbit the shop never uses, so 160 and 0.01 below can only come from the press.
    menu().rc->set_orbit(3, 4);
    ASSERT_TRUE(tap("play"));
    ASSERT_TRUE(tap("levelno" + std::to_string(level)));
    EXPECT_EQ(mainmanu::levelno, level);
    EXPECT_FALSE(menu().levels_panels->active_self());
    const bool field = field_levels.contains(level);
    EXPECT_EQ(menu().traliselection_panel->active_self(), !field);
    EXPECT_EQ(menu().ad_panel->active_self(), field);
    EXPECT_FALSE(menu().loading_pnl->active_self()) << "the ad break takes its place at once";
    if (!field) {
      EXPECT_EQ(menu().rc->orbit_x(), 160.0f);
      EXPECT_EQ(menu().rc->orbit_y(), 0.01f);
    }
  }
}

TEST_F(LevelSelection, AFieldLevelLeavesTheTrolleyAsTheShopLeftIt) {
  prefs::set_int("levels", 20);
  open_menu();
  // Set after opening, because the menu's start puts the trolley back to 1.
  mainmanu::tralinum = 4;
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno7"));
  EXPECT_EQ(mainmanu::tralinum, 4);
}

// The loading sequence by the frame: the choice at game time T, the interstitial at T + 2.5 s,
// the banners hidden at T + 5.5 s and the level scene at T + 6.5 s, with or without an ad.
TEST_F(LevelSelection, LoadingRunsItsStepsOnTheExactFrames) {
  // Back from a level, so that the top banners are up to be hidden.
  character_statics::ad_count = 1;
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno1"));
  // Level 1 is a trolley level, so loading starts only once the shop's choice is made.
  ASSERT_TRUE(tap("select"));
  // Drops the events of the opening but keeps its two banners as known, so that hiding them later
  // is reported.
  ads.clear();
  EXPECT_TRUE(menu().ad_panel->active_self());
  EXPECT_FALSE(menu().loading_pnl->active_self());
  EXPECT_FALSE(menu().traliselection_panel->active_self());

  // 2.5 s are 150 frames: nothing on the 149th, the ad and the change of panel on the next.
  frames(149);
  EXPECT_TRUE(ads.events().empty());
  EXPECT_TRUE(menu().ad_panel->active_self());
  frames(1);
  EXPECT_EQ(ads.names(), std::vector<std::string>{"show interstitial"});
  EXPECT_FALSE(menu().ad_panel->active_self());
  EXPECT_TRUE(menu().loading_pnl->active_self());

  // 180 more frames make 330, which is 5.5 s.
  frames(179);
  EXPECT_EQ(ads.events().size(), 1u);
  frames(1);
  EXPECT_EQ(ads.names(),
            (std::vector<std::string>{"show interstitial", "hide top_left", "hide top_right"}));
  // The last 60 make 390 frames, 6.5 s, and the scene changes on exactly that frame.
  frames(59);
  EXPECT_EQ(rt.active_scene_name(), "mainmanu");
  frames(1);
  EXPECT_EQ(rt.active_scene_name(), "gameplay");
  EXPECT_EQ(mainmanu::levelno, 1);
}

TEST_F(LevelSelection, LoadingWaitsInGameTime) {
  prefs::set_int("levels", 2);
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno2"));
  // At half speed 2.5 s of game time take 5 s, or 300 frames. Level 2 is a field level, so its
  // wait began with the tap, before any frame ran.
  time::set_time_scale(0.5f);
  frames(299);
  EXPECT_TRUE(ads.events().empty());
  frames(1);
  EXPECT_EQ(ads.names(), std::vector<std::string>{"show interstitial"});
}

TEST_F(LevelSelection, BackToTheMainMenuKeepsTheChoice) {
  prefs::set_int("levels", 3);
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno3"));
  // Goes back one panel at a time: from the shop to the levels, then to the main panel. The chosen
  // level stays set.
  ASSERT_TRUE(tap("trolitolevel"));
  EXPECT_TRUE(menu().levels_panels->active_self());
  EXPECT_FALSE(menu().traliselection_panel->active_self());
  EXPECT_EQ(mainmanu::levelno, 3);
  ASSERT_TRUE(tap("leveltomainmenu"));
  EXPECT_TRUE(menu().mainmanu_panel->active_self());
  EXPECT_FALSE(menu().levels_panels->active_self());
}

}  // namespace
}  // namespace furrow::testing
