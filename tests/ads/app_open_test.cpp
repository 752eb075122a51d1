// App-open ads on return to the game: the return check 0.15 s of game time after the last return,
// the load on first demand, and banners taken off the screen while the ad is up.

#include "state/ads_manager.h"
#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::Format;
using testing::AdsFixture;

class AppOpen : public AdsFixture {
 protected:
  void trip_to_background() {
    rt.set_app_paused(true);
    rt.set_app_paused(false);
  }
  /// A top-left banner that is loaded and meant to be on screen.
  void banner_up() {
    call("showAdMobBannerTopLeft");
    net().deliver(Format::banner);
    frames(1);
  }
  bool banner_visible() { return net().banners().front().visible(); }
};

TEST_F(AppOpen, TheFirstReturnOnlyLoadsAndTheSecondShows) {
  boot();
  trip_to_background();
  seconds(0.15);
  EXPECT_EQ(requests(Format::app_open), 1);
  EXPECT_FALSE(net().on_screen());
  EXPECT_FALSE(flag("IsAdAvailable"));
  net().deliver(Format::app_open);
  frames(1);
  EXPECT_TRUE(flag("IsAdAvailable"));
  trip_to_background();
  seconds(0.15);
  ASSERT_TRUE(net().on_screen());
  EXPECT_EQ(net().on_screen()->format, Format::app_open);
  EXPECT_EQ(net().on_screen()->ad_unit_id, "open");
  EXPECT_FALSE(flag("IsAdAvailable")) << "an ad on screen cannot be shown again";
}

TEST_F(AppOpen, ABurstOfReturnsMakesOneCheckAfterTheLast) {
  boot();
  rt.set_app_paused(true);
  for (int i = 0; i < 3; ++i) {
    rt.set_app_paused(false);
    frames(5);
  }
  EXPECT_EQ(requests(Format::app_open), 0);
  frames(4);
  EXPECT_EQ(requests(Format::app_open), 1);
  seconds(1);
  EXPECT_EQ(requests(Format::app_open), 1);
}

TEST_F(AppOpen, AReturnWhileFrozenWaitsForPlayToResume) {
  boot();
  rt.set_time_scale(0);
  trip_to_background();
  seconds(2);
  EXPECT_EQ(requests(Format::app_open), 0);
  rt.set_time_scale(1);
  seconds(0.15);
  EXPECT_EQ(requests(Format::app_open), 1);
}

TEST_F(AppOpen, NoCheckPassesWithoutABackgroundTripWhileAnAdIsUpOrWithTheSettingOff) {
  boot();
  rt.set_app_paused(false);
  seconds(0.2);
  EXPECT_EQ(requests(Format::app_open), 0) << "no trip to the background";

  ads->isAdAlreadyShowing = true;
  trip_to_background();
  seconds(0.2);
  EXPECT_EQ(requests(Format::app_open), 0) << "an interstitial or rewarded ad is up";

  ads->isAdAlreadyShowing = false;
  ads->showAppOpenAd = false;
  trip_to_background();
  seconds(0.2);
  EXPECT_EQ(requests(Format::app_open), 0) << "app-open ads switched off";
}

// The reward button's notice holds app-open ads back only until the video it asked for is up,
// or until it turned out that none comes: the return after that shows the held app-open ad.
class AppOpenDuringRewardNotice : public AppOpen {
 protected:
  void return_during_the_notice_then_after(double seconds_later, bool video_asked_for) {
    boot();
    call("LoadAppOpenAd");
    net().deliver(Format::app_open);
    frames(1);
    ads_manager::announceRewardedVideo(2.5f);
    trip_to_background();
    seconds(0.2);
    EXPECT_FALSE(net().on_screen());
    EXPECT_TRUE(ads->wentToBackground) << "kept for the next return";
    seconds(seconds_later);
    if (video_asked_for) call("ShowAdmobRewardedVideoAd");
    trip_to_background();
    seconds(0.2);
    ASSERT_TRUE(net().on_screen());
    EXPECT_EQ(net().on_screen()->format, Format::app_open);
  }
};

TEST_F(AppOpenDuringRewardNotice, NoVideoWasReadyWhenTheNoticeEnded) {
  return_during_the_notice_then_after(2.3, true);
}

TEST_F(AppOpenDuringRewardNotice, TheMenuWasLeftDuringTheNotice) {
  return_during_the_notice_then_after(3.3, false);
}

TEST_F(AppOpen, BannersGoWhileTheAdIsUpAndOnlyThoseStillMeantToShowComeBack) {
  boot();
  banner_up();
  call("LoadAppOpenAd");
  net().deliver(Format::app_open);
  frames(1);
  trip_to_background();
  seconds(0.15);
  ASSERT_TRUE(net().on_screen());
  EXPECT_FALSE(banner_visible());
  EXPECT_TRUE(flag("bannerViewTopLeftShowing")) << "the flags stay";
  net().impression();
  frames(1);
  EXPECT_TRUE(ads->isShowingAppOpenAd);

  net().close();
  frames(1);
  EXPECT_TRUE(banner_visible());
  EXPECT_FALSE(ads->isShowingAppOpenAd);
  EXPECT_FALSE(ads->wentToBackground);
  EXPECT_EQ(requests(Format::app_open), 2) << "the next ad loads at once";

  // Shown again, and the banner hidden by its own operation meanwhile: it stays hidden.
  net().deliver(Format::app_open);
  frames(1);
  trip_to_background();
  seconds(0.15);
  call("hideAdmobTopLeftBanner");
  net().show_fail();
  frames(1);
  EXPECT_FALSE(banner_visible());
  EXPECT_EQ(requests(Format::app_open), 2) << "no load after a failed show";
  EXPECT_TRUE(ads->wentToBackground);
}

TEST_F(AppOpen, AFailedLoadIsLogged) {
  boot();
  call("LoadAppOpenAd");
  net().fail(Format::app_open);
  frames(1);
  ASSERT_EQ(rt.error_log().size(), 1u);
  EXPECT_NE(rt.error_log()[0].find("App open ad failed to load"), std::string::npos);
  EXPECT_FALSE(ads->IsAdAvailable());
}

}  // namespace
}  // namespace furrow
