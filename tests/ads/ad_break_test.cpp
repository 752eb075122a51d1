// The ad-break overlay on a panel: the notice and the top banners when the panel opens, the
// interstitial 2.5 s of real time later, and the top banners hidden when it closes.

#include "ads/AdOnOff.h"
#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::Format;
using testing::AdsFixture;

// Runs the overlay against a simulated ad network. The two pointers are filled by the scene's load
// callback, so they are null until load_panel_scene() has run.
class AdBreak : public AdsFixture {
 protected:
  GameObject* panel = nullptr;
  GameObject* notice = nullptr;

  /// A menu scene whose closed panel carries the overlay, loaded after the bootstrap scene.
  void load_panel_scene() {
    rt.register_scene({5, "panel", [this] {
                         panel = &create_object("pause_panel");
                         notice = &panel->create_child("ad_panel");
                         // Starts off, so a test that finds the notice active knows the overlay
                         // turned it on.
                         notice->set_active(false);
                         panel->add_component<AdOnOff>().ad_panel = notice;
                         // Left closed, so that each test's own set_active(true) is the opening
                         // that starts the break.
                         panel->set_active(false);
                       }});
    rt.load_scene_now(5);
  }

  /// Boots the ad manager and the panel scene.
  void boot_with_panel() {
    boot();
    load_panel_scene();
    // Ready interstitials and loaded top banners, as after a while in the menu.
    call("tryToLoadAllInterstitials");
    seconds(2.5);
    net().deliver_all(Format::interstitial);
    frames(1);
  }
};

TEST_F(AdBreak, OpeningShowsNoticeAndBannersThenTheInterstitialInRealTime) {
  boot_with_panel();
  // Stops game time, so only a wait in real time can reach its end.
  rt.set_time_scale(0);
  panel->set_active(true);
  EXPECT_TRUE(notice->active_self());
  EXPECT_EQ(requests(Format::banner), 2);
  EXPECT_EQ(units(Format::banner), (std::vector<std::string>{"A", "B"}));
  // 2.5 s is 150 frames at 60 a second: the notice must last through 149 of them and go on the
  // next.
  frames(149);
  EXPECT_TRUE(notice->active_self());
  EXPECT_FALSE(net().on_screen());
  frames(1);
  EXPECT_FALSE(notice->active_self());
  ASSERT_TRUE(net().on_screen()) << "the break runs on while the game is frozen";
  EXPECT_EQ(net().on_screen()->format, Format::interstitial);
}

TEST_F(AdBreak, ClosingAfterOneSecondHidesTheTopBannersAndAsksForNoInterstitial) {
  boot_with_panel();
  panel->set_active(true);
  // Delivered so that the closing has banners on show to hide.
  net().deliver_all(Format::banner);
  frames(1);
  EXPECT_TRUE(flag("bannerViewTopLeftShowing"));
  seconds(1);
  panel->set_active(false);
  EXPECT_FALSE(flag("bannerViewTopLeftShowing"));
  EXPECT_FALSE(flag("bannerViewTopRightShowing"));
  // Hidden but still loaded, which lets a later opening show the banners without a new request.
  EXPECT_TRUE(flag("bannerViewTopLeftLoaded"));
  EXPECT_TRUE(notice->active_self()) << "the notice is not turned off by the closing";
  // Together with the first second this runs well past the 2.5 s mark, so an interstitial still
  // pending would have shown by then.
  seconds(3);
  EXPECT_EQ(net().shown(Format::interstitial), 0);
}

TEST_F(AdBreak, ASecondBreakReShowsTheSameBannersAndAsksForAnotherInterstitial) {
  boot_with_panel();
  panel->set_active(true);
  net().deliver_all(Format::banner);
  seconds(2.5);
  // Takes the first interstitial off the screen before the panel closes; the one delivered below
  // serves the second break.
  net().close();
  panel->set_active(false);
  seconds(3);
  net().deliver_all(Format::interstitial);
  frames(1);

  panel->set_active(true);
  // The count runs over the whole test: both requests date from the first opening.
  EXPECT_EQ(requests(Format::banner), 2) << "the loaded banners show again";
  EXPECT_TRUE(flag("bannerViewTopLeftShowing"));
  seconds(2.5);
  EXPECT_EQ(net().shown(Format::interstitial), 2);
}

TEST_F(AdBreak, ItsSequenceStartedByNameRunsTheBreakWithoutTurningTheNoticeOn) {
  boot_with_panel();
  panel->set_active(true);
  seconds(2.5);
  net().close();
  seconds(2.5);
  net().deliver_all(Format::interstitial);
  frames(1);
  // Starting the sequence through the reflection table skips the panel's opening, which is what
  // turns the notice on, so the notice stays off below.
  const OperationInfo* loaddd = AdOnOff::info().find_operation("loaddd");
  ASSERT_NE(loaddd, nullptr);
  loaddd->call(*panel->get_component<AdOnOff>());
  EXPECT_FALSE(notice->active_self());
  // The first two requests come from the opening and the last two from the sequence started by
  // name; no banner is delivered in this test.
  EXPECT_EQ(units(Format::banner), (std::vector<std::string>{"A", "B", "C", "A"}))
      << "the top-left banner, then the top-right one, asked for again as neither has loaded";
  seconds(2.5);
  // One interstitial from the opening's break and one from the sequence started by name.
  EXPECT_EQ(net().shown(Format::interstitial), 2);
}

TEST_F(AdBreak, OnALowEndDeviceTheNoticeStillComesAndGoes) {
  // The memory size and the option are both set before boot() brings up the ad manager.
  memory_mb = 1024;
  configure = [](AdsManager& m) { m.StopShowingAdsOnLowEndDevices = true; };
  boot();
  load_panel_scene();
  panel->set_active(true);
  EXPECT_TRUE(notice->active_self());
  seconds(2.5);
  EXPECT_FALSE(notice->active_self());
  // Neither count can be negative, so a sum of 0 means that no request of either format was made.
  EXPECT_EQ(requests(Format::banner) + requests(Format::interstitial), 0);
}

}  // namespace
}  // namespace furrow
