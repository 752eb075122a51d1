// Rewarded ads: the video pays 500 coins, a held ad that is no longer ready is replaced, and the
// combined show falls back to the rewarded interstitial.

#include <limits>

#include "state/progress_keys.h"
#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::Format;
using testing::AdsFixture;

// The helpers leave an ad held and ready: load, deliver, then one frame so that the manager takes
// it over.
class Rewarded : public AdsFixture {
 protected:
  void hold_video() {
    call("LoadVideoAD");
    net().deliver(Format::rewarded);
    frames(1);
  }
  void hold_rewarded_interstitial() {
    call("loadAdmobRewardedInterstitial");
    net().deliver(Format::rewarded_interstitial);
    frames(1);
  }
  // The three events are sent in the order of a full view and handled in one frame. The reward has
  // to come before the close, as a video closed without it pays nothing.
  void watch_to_the_end() {
    net().impression();
    net().reward();
    net().close();
    frames(1);
  }
};

// Each row runs the whole cycle on a runtime of its own: 1200 becomes 1700, a balance never stored
// counts as 0 and becomes 500, and 100 below the maximum stops at the maximum, since only 100 of
// the 500 fit.
TEST_F(Rewarded, AWatchedVideoAddsFiveHundredCoinsAndTheNextVideoLoadsOnClose) {
  struct Case {
    std::optional<int> coins;
    int after;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  // Near the top, the balance stops there: a wrapped one would be a debt, stored for good.
  for (const Case c : {Case{1200, 1700}, Case{std::nullopt, 500}, Case{kMax - 100, kMax}}) {
    runtime::Runtime rt2;
    adsim::AdNetwork net2{testing::manual_network()};
    if (c.coins) rt2.prefs().set_int(keys::coins, *c.coins);
    AdsManager* m = nullptr;
    rt2.register_scene({0, "bootstrap", [&] {
                          m = &create_object("AdsManager").add_component<AdsManager>();
                          m->admobRewardedVideoID = "video";
                        }});
    rt2.load_scene_now(0);
    m->ShowAdmobRewardedVideoAd();  // nothing held: only a load
    net2.deliver(Format::rewarded);
    rt2.step_frame();
    m->ShowAdmobRewardedVideoAd();
    ASSERT_TRUE(net2.on_screen());
    net2.impression();
    rt2.step_frame();
    EXPECT_TRUE(m->isAdAlreadyShowing);
    net2.reward();
    rt2.step_frame();
    EXPECT_EQ(rt2.prefs().get_int(keys::coins), c.after);
    net2.close();
    rt2.step_frame();
    EXPECT_FALSE(m->isAdAlreadyShowing);
    // One request came from the first show, which found nothing held, and one from the close. The
    // show that put the video on screen made none.
    EXPECT_EQ(net2.requests(Format::rewarded), 2);
  }
}

TEST_F(Rewarded, AVideoClosedBeforeItsRewardPaysNothing) {
  boot();
  hold_video();
  call("ShowAdmobRewardedVideoAd");
  net().impression();
  net().close();
  frames(1);
  EXPECT_EQ(rt.prefs().get_int(keys::coins), 0);
}

// Finding the held video no longer ready costs this show: the old ad is destroyed and a new one
// requested, but it arrives too late for this call.
TEST_F(Rewarded, AHeldVideoNoLongerReadyIsDestroyedAndReplacedAndNothingIsShown) {
  boot();
  hold_video();
  net().make_not_ready(Format::rewarded);
  call("ShowAdmobRewardedVideoAd");
  EXPECT_FALSE(net().on_screen());
  EXPECT_EQ(net().destroyed(Format::rewarded), 1);
  EXPECT_EQ(requests(Format::rewarded), 2);
}

// The two video queries differ in their side effect. CheckIfAdmobRewardedVideoIsReady replaces a
// held video that is not ready, raising the requests from 1 to 2, while the combined query only
// answers and leaves the count at 1.
TEST_F(Rewarded, TheReadinessQueriesLoadOnlyForAHeldVideoThatIsNotReady) {
  boot();
  EXPECT_FALSE(ads->CheckIfAdmobRewardedVideoIsReady());
  EXPECT_EQ(requests(Format::rewarded), 0) << "an empty holder asks for nothing";
  hold_video();
  EXPECT_TRUE(ads->CheckIfAdmobRewardedVideoIsReady());
  EXPECT_TRUE(ads->CheckIfAdmobRewardVideoRewardInterIsLoaded());
  EXPECT_FALSE(ads->checkIfAdmobRewardedInterstitialIsLoaded());
  net().make_not_ready(Format::rewarded);
  EXPECT_FALSE(ads->CheckIfAdmobRewardVideoRewardInterIsLoaded());
  EXPECT_EQ(requests(Format::rewarded), 1);
  EXPECT_FALSE(ads->CheckIfAdmobRewardedVideoIsReady());
  EXPECT_EQ(requests(Format::rewarded), 2);
}

// With nothing held, the first call asks for the video at once and for the rewarded interstitial a
// second later, so the two counts are read before and after that second.
TEST_F(Rewarded, TheCombinedShowPrefersTheVideoThenTheRewardedInterstitialThenLoadsBoth) {
  boot();
  call("ShowAdmobRewardVideoRewardInter");
  EXPECT_EQ(requests(Format::rewarded), 1);
  EXPECT_EQ(requests(Format::rewarded_interstitial), 0);
  seconds(1);
  EXPECT_EQ(requests(Format::rewarded_interstitial), 1) << "1 s of game time later";

  // Only the rewarded interstitial is answered. The video request stays pending, so no video is
  // held and the next combined show has to fall back.
  net().deliver(Format::rewarded_interstitial);
  frames(1);
  call("ShowAdmobRewardVideoRewardInter");
  ASSERT_TRUE(net().on_screen());
  EXPECT_EQ(net().on_screen()->format, Format::rewarded_interstitial);
  EXPECT_EQ(requests(Format::rewarded), 2) << "a new video is asked for at once";
  watch_to_the_end();
  EXPECT_EQ(rt.prefs().get_int(keys::coins), 0) << "the rewarded interstitial grants nothing";
  EXPECT_EQ(requests(Format::rewarded_interstitial), 2);

  // Two video requests are pending by now, one from each combined show so far, so both are
  // answered.
  net().deliver_all(Format::rewarded);
  frames(1);
  call("ShowAdmobRewardVideoRewardInter");
  EXPECT_EQ(net().on_screen()->format, Format::rewarded);
}

TEST_F(Rewarded, TestAdModeLoadsBothFormatsWithTheEmptyId) {
  // This has to be set before boot(), which applies it after the fixture's own ids. The ids
  // "video" and "rewinter" are therefore still configured, and test-ad mode sends an empty id in
  // their place.
  configure = [](AdsManager& m) { m.ShowTestAds = true; };
  boot();
  call("LoadVideoAD");
  call("loadAdmobRewardedInterstitial");
  EXPECT_EQ(units(Format::rewarded), std::vector<std::string>{""});
  EXPECT_EQ(units(Format::rewarded_interstitial), std::vector<std::string>{""});
}

}  // namespace
}  // namespace furrow
