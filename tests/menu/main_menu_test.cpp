/*
 * Opens the menu in a prepared state, taps its buttons by name and checks panels, sound, coins,
 * links and ad requests. Statics, preferences and time scale are set before opening when the
 * menu's start is under test, and after it when a button or a frame is. Volume changes at the
 * press itself, while the sound icon and the coin text follow on the next frame, so several tests
 * check both moments.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

using MainMenu = MenuTest;

TEST_F(MainMenu, OpensOnTheMainPanelWithTheOthersHidden) {
  open_menu();
  EXPECT_TRUE(menu().mainmanu_panel->active_in_hierarchy());
  for (GameObject* hidden : {menu().levels_panels, menu().loading_pnl, menu().traliselection_panel,
                             menu().exit_pnl, menu().ad_panel})
    EXPECT_FALSE(hidden->active_self()) << hidden->name();
  EXPECT_FALSE(locks().levels[0]->active_self()) << "level 1 is open from the start";
}

TEST_F(MainMenu, FreshInstallShowsNoCoinsSoundOnAndTrolleyOne) {
  // Trolley and time scale start out wrong, so the checks below show that opening the menu sets
  // them back.
  mainmanu::tralinum = 3;
  time::set_time_scale(0);
  open_menu();
  EXPECT_EQ(menu().cointxt->text(), "0");
  EXPECT_EQ(menu().img->sprite(), menu().s1);
  EXPECT_EQ(audio::master_volume(), 1.0f);
  EXPECT_EQ(time::time_scale(), 1.0f);
  EXPECT_EQ(mainmanu::tralinum, 1);
  EXPECT_TRUE(ads.events().empty()) << "the splash's banners are still up on the first visit";
}

// Splits at white space, which lets the long name lists below be written as plain text.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Buttons, scenes and scenarios reach the menu's operations, sequences and fields by name.
TEST_F(MainMenu, EveryOperationSequenceAndFieldIsReachableByItsName) {
  std::vector<std::string> ops = words(
      "play mainmenutolevelselection leveltomainmenu mainmanutoexit exittomainmanu exit "
      "soundcontrol PrivecyPolicy RateUs rewrd select levelselectiontotraliselection trolitolevel "
      "left right buyy loadlevel loadcam loadpurched loadsorry loadreward");
  // The twenty level buttons are operations of their own, levelno1 to levelno20, apart from the
  // field levelno.
  for (int level = 1; level <= 20; ++level) ops.push_back("levelno" + std::to_string(level));
  for (const std::string& op : ops) EXPECT_NE(mainmanu::info().find_operation(op), nullptr) << op;
  const std::vector<std::string> fields = words(
      "mainmanu_panel levels_panels loading_pnl traliselection_panel exit_pnl img s1 s2 rc trali1 "
      "trali2 trali3 trali4 trali5 leftbtn rightbtn error_sound unlock_sound cointxt price_txt "
      "buybtn select_btn lockimg puchased_txt purchasimg purchas_sound enoughcashimg "
      "enoughcash_sound ad_panel levelno tralinum sound_count");
  for (const std::string& field : fields)
    EXPECT_NE(mainmanu::info().find_field(field), nullptr) << field;
  EXPECT_NE(level_lock::info().find_field("levels"), nullptr);
}

// Only the value 1 means the level scene has been visited; anything else asks for nothing.
TEST_F(MainMenu, BannersOnlyWhenTheDriverHasStartedOnce) {
  for (int ad_count : {0, 2, -1}) {
    character_statics::ad_count = ad_count;
    // Starts each round with an empty log, so a failure belongs to the value being tried.
    ads.clear();
    open_menu();
    EXPECT_TRUE(ads.events().empty()) << "ad_count " << ad_count;
  }
}

TEST_F(MainMenu, EveryVisitAfterALevelAsksForBothTopBanners) {
  character_statics::ad_count = 1;
  for (int visit = 0; visit < 2; ++visit) {
    // The log reports a banner only for a view it has not seen. After this the first visit's
    // banners are known, so the second round passes only if the menu puts up two new ones.
    ads.clear();
    open_menu();
    EXPECT_EQ(ads.names(), (std::vector<std::string>{"banner top_left", "banner top_right"}));
  }
}

TEST_F(MainMenu, SoundComesBackFromTheLevelAsItWasSentOff) {
  // The level's copy says sound off while the menu's own state is untouched; the menu must take
  // over the copy when it starts.
  gameplay_statics::sound_countgameplay = 1;
  open_menu();
  EXPECT_EQ(mainmanu::sound_count, 1);
  EXPECT_EQ(audio::master_volume(), 0.0f);
  EXPECT_EQ(menu().img->sprite(), menu().s2) << "the icon is right from the first frame";
}

TEST_F(MainMenu, ALevelCopyOtherThanZeroOrOneChangesNothing) {
  gameplay_statics::sound_countgameplay = 7;
  mainmanu::sound_count = 1;
  // A volume that neither sound on nor sound off would give, so any write to it would show.
  audio::set_master_volume(0.25f);
  open_menu();
  EXPECT_EQ(mainmanu::sound_count, 1);
  EXPECT_EQ(audio::master_volume(), 0.25f);
}

TEST_F(MainMenu, TwoPressesOfTheSoundButtonRestoreVolumeAndIcon) {
  open_menu();
  ASSERT_TRUE(tap("soundcontrol"));
  EXPECT_EQ(mainmanu::sound_count, 1);
  EXPECT_EQ(audio::master_volume(), 0.0f);
  EXPECT_EQ(menu().img->sprite(), menu().s1) << "the icon follows on the next frame";
  frames(1);
  EXPECT_EQ(menu().img->sprite(), menu().s2);
  ASSERT_TRUE(tap("soundcontrol"));
  frames(1);
  EXPECT_EQ(mainmanu::sound_count, 0);
  EXPECT_EQ(audio::master_volume(), 1.0f);
  EXPECT_EQ(menu().img->sprite(), menu().s1);
}

TEST_F(MainMenu, AnUnknownSoundStateLeavesButtonAndIconAlone) {
  open_menu();
  // The button knows only the states 0 and 1; with 5 a press changes nothing, and the icon keeps
  // its last picture.
  mainmanu::sound_count = 5;
  ASSERT_TRUE(tap("soundcontrol"));
  frames(1);
  EXPECT_EQ(mainmanu::sound_count, 5);
  EXPECT_EQ(audio::master_volume(), 1.0f);
  EXPECT_EQ(menu().img->sprite(), menu().s1);
}

TEST_F(MainMenu, CoinCounterFollowsTheStoreOnTheNextFrame) {
  open_menu();
  prefs::set_int("coins", 12345);
  // The text is still the old one, because the store is read again only when a frame runs.
  EXPECT_EQ(menu().cointxt->text(), "0");
  frames(1);
  EXPECT_EQ(menu().cointxt->text(), "12345");
}

TEST_F(MainMenu, PanelsMoveAsTheButtonsSay) {
  open_menu();
  ASSERT_TRUE(tap("mainmanutoexit"));
  EXPECT_FALSE(menu().mainmanu_panel->active_self());
  EXPECT_TRUE(menu().exit_pnl->active_self());
  ASSERT_TRUE(tap("exittomainmanu"));
  EXPECT_TRUE(menu().mainmanu_panel->active_self());
  EXPECT_FALSE(menu().exit_pnl->active_self());
  ASSERT_TRUE(tap("mainmenutolevelselection"));
  EXPECT_TRUE(menu().levels_panels->active_self());
  EXPECT_FALSE(menu().mainmanu_panel->active_self());
  // A tap reaches only a button that is showing, so it fails once the panel around it is hidden.
  EXPECT_FALSE(tap("play")) << "the play button went with the main panel";
  ASSERT_TRUE(tap("leveltomainmenu"));
  ASSERT_TRUE(tap("mainmanutoexit"));
  ASSERT_TRUE(tap("exit"));
  EXPECT_TRUE(rt.quit_requested());
}

TEST_F(MainMenu, LinksOpenThePrivacyPolicyAndTheStorePage) {
  open_menu();
  ASSERT_TRUE(tap("PrivecyPolicy"));
  EXPECT_EQ(rt.opened_url(), menu().privacy_policy_url);
  EXPECT_NE(rt.opened_url().find("privacy"), std::string::npos);
  ASSERT_TRUE(tap("RateUs"));
  EXPECT_EQ(rt.opened_url(), menu().rate_us_url);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the app's id open.
  EXPECT_EQ(rt.opened_url().rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
  EXPECT_TRUE(menu().mainmanu_panel->active_self());
}

TEST_F(MainMenu, TheLinksAreSettings) {
  open_menu();
  const FieldInfo* field = mainmanu::info().find_field("rate_us_url");
  ASSERT_NE(field, nullptr);
  // Writes the address through the field table, by name, as a setting would be. The button must
  // then open the new one, so it may not hold on to the old.
  ASSERT_TRUE(runtime::write_field(*field, &menu(), std::string("https://example.org/rate")));
  ASSERT_TRUE(tap("RateUs"));
  EXPECT_EQ(rt.opened_url(), "https://example.org/rate");
}

// The reward button: the notice for 2.5 s of real time, also while the game is frozen, then one
// rewarded-video request.
TEST_F(MainMenu, RewardButtonShowsTheNoticeThenAsksForAVideo) {
  open_menu();
  ads.clear();
  // Unlike the wait before a level, this one must run on real time, so a frozen game still reaches
  // its end after 150 frames.
  time::set_time_scale(0);
  ASSERT_TRUE(tap("rewrd"));
  EXPECT_TRUE(menu().ad_panel->active_self());
  frames(149);
  EXPECT_TRUE(menu().ad_panel->active_self());
  EXPECT_TRUE(ads.events().empty());
  frames(1);
  EXPECT_FALSE(menu().ad_panel->active_self());
  EXPECT_EQ(ads.names(), std::vector<std::string>{"show rewarded"});
}

TEST_F(MainMenu, EachRewardPressRunsItsOwnNotice) {
  open_menu();
  ads.clear();
  ASSERT_TRUE(tap("rewrd"));
  frames(60);
  ASSERT_TRUE(tap("rewrd"));
  // The first press is now 150 frames old and asks for its video; the second, made at frame 60, is
  // due at frame 210.
  frames(90);
  EXPECT_EQ(ads.names(), std::vector<std::string>{"show rewarded"});
  EXPECT_FALSE(menu().ad_panel->active_self()) << "the first notice hides the panel";
  // The video is watched; the ad manager asks for the next one, which arrives at once.
  ASSERT_TRUE(net.close());
  // Gives the ad manager a frame to ask for the next video, since only a requested one can be
  // delivered.
  frames(1);
  ASSERT_TRUE(net.deliver(adsim::Format::rewarded));
  // 1 + 58 frames lead to frame 209, one short of the second notice's end, so there is still one
  // event. The next frame adds the other.
  frames(58);
  EXPECT_EQ(ads.events().size(), 1u);
  frames(1);
  EXPECT_EQ(ads.names(), (std::vector<std::string>{"show rewarded", "show rewarded"}));
}

TEST_F(MainMenu, LeavingTheMenuDuringTheRewardNoticeAsksForNothing) {
  open_menu();
  ads.clear();
  ASSERT_TRUE(tap("rewrd"));
  frames(30);
  ASSERT_TRUE(rt.load_scene_now("gameplay"));
  // 30 + 200 frames go well beyond the 150 of the notice, so a request that outlived the menu
  // would have appeared by now.
  frames(200);
  EXPECT_TRUE(ads.events().empty());
}

}  // namespace
}  // namespace furrow::testing
