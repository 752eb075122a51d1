// The interstitial waterfall: staggered loads per slot, the first ready slot shown, everything
// reloaded after a show, and the slot's own reload when its ad closes.

#include "runtime/core/scheduler.h"
#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::Format;
using testing::AdsFixture;

// The cases drive five slots whose loads are delayed calls in game time, so frames have to run
// before any request exists. Held ads then need a delivery and one more frame before a show can
// find them.
class Interstitials : public AdsFixture {
 protected:
  /// Schedules the five loads and runs until they have all been asked for.
  void load_all() {
    call("tryToLoadAllInterstitials");
    // The fifth load is due 2.5 s after the call, which is frame 150 at 60 frames per second, so a
    // shorter wait would leave the last slot without a request.
    seconds(2.5);
  }
};

TEST_F(Interstitials, SlotsLoadHalfASecondApartWithTheirOwnIds) {
  boot();
  call("tryToLoadAllInterstitials");
  std::vector<long> frames_asked;
  // The 160 frames run ten past the last expected load, so a sixth or late request would be seen
  // too. The first load also waits: 0.5 s is 30 frames, hence 30 and not 0.
  for (int f = 0; f < 160; ++f) {
    const int before = requests(Format::interstitial);
    rt.step_frame();
    if (requests(Format::interstitial) > before) frames_asked.push_back(rt.frame_count());
  }
  EXPECT_EQ(frames_asked, (std::vector<long>{30, 60, 90, 120, 150}));
  EXPECT_EQ(units(Format::interstitial), (std::vector<std::string>{"i0", "i1", "i2", "i3", "i4"}));
}

// The number of ids limits how many slots load, and an id past the fifth is never asked for.
// Test-ad mode ignores the list: one id still gives five loads, each with an empty id.
TEST_F(Interstitials, TheIdListDecidesWhichSlotsLoad) {
  struct Case {
    const char* name;
    StringList ids;
    bool test_ads;
    std::vector<std::string> units;
  };
  const Case cases[] = {
      {"three ids", {"a", "b", "c"}, false, {"a", "b", "c"}},
      {"no ids", {}, false, {}},
      {"test-ad mode", {"a"}, true, {"", "", "", "", ""}},
      {"more than five", {"a", "b", "c", "d", "e", "f"}, false, {"a", "b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoneAdsManager lone([&](AdsManager& m) {
      m.admobInterstitialIds = c.ids;
      m.ShowTestAds = c.test_ads;
    });
    // With nothing held, a show has nothing to present and only schedules the loads.
    lone.ads->showAdmobInterstitial();
    for (int f = 0; f < 160; ++f) lone.rt.step_frame();
    EXPECT_EQ(lone.net.units(Format::interstitial), c.units);
  }
}

TEST_F(Interstitials, TheFirstReadySlotIsShownThenEverySlotReloads) {
  boot();
  load_all();
  net().fail(Format::interstitial, "i0");
  // Slot 0 has already been answered with a failure, so this fills slots 1 to 4. With 1 and 2 then
  // made not ready, slot 3 is the first that can be shown.
  net().deliver_all(Format::interstitial);
  frames(1);
  net().make_not_ready(Format::interstitial, "i1");
  net().make_not_ready(Format::interstitial, "i2");

  call("showAdmobInterstitial");
  ASSERT_TRUE(net().on_screen());
  EXPECT_EQ(net().on_screen()->ad_unit_id, "i3");
  EXPECT_EQ(net().shown(Format::interstitial), 1);
  seconds(2.5);
  EXPECT_EQ(requests(Format::interstitial), 10);
  EXPECT_EQ(net().destroyed(Format::interstitial), 4) << "held ads 1 to 4, ready or not";
}

// A second request does not notice that loads are already scheduled: each call adds five delayed
// calls, and all ten run.
TEST_F(Interstitials, TwoRequestsWithNothingReadyGiveTenLoads) {
  boot();
  call("showAdmobInterstitial");
  call("showAdmobInterstitial");
  EXPECT_EQ(rt.scheduler().delayed_call_count(), 10u);
  seconds(2.5);
  EXPECT_EQ(requests(Format::interstitial), 10);
  EXPECT_EQ(net().shown(Format::interstitial), 0);
}

TEST_F(Interstitials, ImpressionAndCloseDriveTheFlagsAndTheSlotReloadsAtOnce) {
  boot();
  load_all();
  net().deliver_all(Format::interstitial);
  frames(1);
  ads->wentToBackground = true;
  call("showAdmobInterstitial");
  net().impression();
  frames(1);
  EXPECT_TRUE(ads->isAdAlreadyShowing);
  // Only two frames pass between the show and the check, while the reloads scheduled by the show
  // start 30 frames after it. The one extra request can therefore only come from the close.
  const int before = requests(Format::interstitial);
  net().close();
  frames(1);
  EXPECT_FALSE(ads->isAdAlreadyShowing);
  EXPECT_FALSE(ads->wentToBackground);
  EXPECT_EQ(requests(Format::interstitial), before + 1);
  EXPECT_EQ(units(Format::interstitial).back(), "i0");
}

// Reloading replaces the ad that the slot holds, yet the close of the old one must still be
// handled. If it were dropped, isAdAlreadyShowing would stay true and hold back app-open ads on
// every later return.
TEST_F(Interstitials, AnAdClosedAfterItsSlotWasReloadedStillClearsTheFlags) {
  boot();
  load_all();
  net().deliver_all(Format::interstitial);
  frames(1);
  call("showAdmobInterstitial");
  net().impression();
  seconds(2.5);  // all slots reloaded meanwhile; the shown ad was destroyed while on screen
  ASSERT_TRUE(net().on_screen());
  net().close();
  frames(1);
  EXPECT_FALSE(ads->isAdAlreadyShowing);
}

}  // namespace
}  // namespace furrow
