// Banner slots: one request per slot, reused by later shows; ids in turn; hide groups; the slot
// flags follow only the view that the slot holds.

#include "ads/banner_slots.h"
#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::BannerState;
using adsim::Format;
using testing::AdsFixture;

// Each case boots the bootstrap scene with the banner ids A, B and C, calls operations by name,
// and compares the manager's Loaded and Showing flags with the views that the simulated network
// records. The network is in manual mode, so a request stays pending until the case delivers or
// fails it. A frame must run after that before the flags are read, because the manager handles the
// event in a frame and not inside the deliver call.
class Banners : public AdsFixture {
 protected:
  /// The newest view the network knows at a place, by its table slot.
  std::optional<adsim::BannerSnapshot> newest(banner_slots::Slot slot) {
    // A snapshot does not name its slot, so the slot is recognised by its pair of size and
    // position, both taken from the slot table.
    const auto& def = banner_slots::kSlots[slot];
    const AdSize size = banner_slots::ad_size(def.size);
    std::optional<adsim::BannerSnapshot> found;
    // The network lists views in the order they were made and keeps destroyed ones, so the last
    // match wins and may itself be a destroyed or failed view. With no match the result is empty.
    // Callers here dereference it unchecked, so a show must come first.
    for (const auto& v : net().banners())
      if (v.position == def.position && v.size == size) found = v;
    return found;
  }
  void load_everything() {
    // A table row without a show operation has to be skipped: call() looks the name up and fails
    // the test when nothing is found.
    for (const auto& def : banner_slots::kSlots)
      if (!def.show_op.empty()) call(def.show_op);
    // All pending requests are answered together, and the single frame after that lets the manager
    // set the flags of every filled slot.
    net().deliver_all(Format::banner);
    frames(1);
  }
};

// One counter serves all slots, whatever their size: the four creations use indexes 0, 1, 2 and
// then 0 again, which gives A, B, C, A and leaves bannerInc at 1, the index for the next creation.
TEST_F(Banners, CreationsTakeTheIdsInTurnAcrossSlots) {
  boot();
  call("showAdMobBannerTopLeft");
  call("showAdMobBannerTopRight");
  call("showAdMobRectangleBannerCenter");
  call("showAdmobSmartBannerBottom");
  EXPECT_EQ(units(Format::banner), (std::vector<std::string>{"A", "B", "C", "A"}));
  EXPECT_EQ(ads->bannerInc, 1);
}

// Three creations per row show both the id sent and where the counter ends. With A and an absent
// entry, the indexes are 0, 1, 0: the absent entry is sent as an empty id but still uses up its
// turn, so the counter ends at 1. With an empty list or in test-ad mode the counter does not move.
TEST_F(Banners, IdChoiceForEmptyEntriesEmptyListsAndTestAdMode) {
  struct Case {
    const char* name;
    StringList ids;
    bool test_ads;
    std::vector<std::string> units;
    std::int32_t inc_after;
  };
  const Case cases[] = {
      {"empty middle entry is used, not skipped", {"A", "", "C"}, false, {"A", "", "C"}, 0},
      {"absent entry", {"A", std::nullopt}, false, {"A", "", "A"}, 1},
      {"empty list", {}, false, {"", "", ""}, 0},
      {"test-ad mode", {"A", "B"}, true, {"", "", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own manager, so bannerInc starts from 0 again. It ends with the loop pass,
    // which matters because a manager created while another is registered removes itself.
    testing::LoneAdsManager lone([&](AdsManager& m) {
      m.admobBannerIds = c.ids;
      m.ShowTestAds = c.test_ads;
    });
    lone.ads->showAdMobBannerTop();
    lone.ads->showAdMobBannerBottom();
    lone.ads->showAdMobBannerCenter();
    EXPECT_EQ(lone.net.units(Format::banner), c.units);
    EXPECT_EQ(lone.ads->bannerInc, c.inc_after);
  }
}

// A hide clears only the Showing flag. The Loaded flag and the view stay, and that is what lets
// the next show reuse the view: one request and one view in total, even after two shows.
TEST_F(Banners, ALoadedSlotIsShownAgainWithoutARequestAfterAHide) {
  boot();
  call("showAdMobBannerTopLeft");
  EXPECT_EQ(newest(banner_slots::TopLeft)->state, BannerState::loading);
  EXPECT_FALSE(flag("bannerViewTopLeftLoaded"));
  net().deliver(Format::banner);
  frames(1);
  EXPECT_TRUE(flag("bannerViewTopLeftLoaded"));
  EXPECT_TRUE(flag("bannerViewTopLeftShowing"));
  EXPECT_TRUE(newest(banner_slots::TopLeft)->visible());

  call("hideAdmobTopLeftBanner");
  EXPECT_FALSE(flag("bannerViewTopLeftShowing"));
  EXPECT_TRUE(flag("bannerViewTopLeftLoaded"));
  EXPECT_FALSE(newest(banner_slots::TopLeft)->visible());

  call("showAdMobBannerTopLeft");
  EXPECT_TRUE(flag("bannerViewTopLeftShowing"));
  EXPECT_TRUE(newest(banner_slots::TopLeft)->visible());
  EXPECT_EQ(requests(Format::banner), 1);
  EXPECT_EQ(net().banners().size(), 1u);
}

// The manager has to tell events of the view it holds now from events of a view it has replaced.
// Without that check the old loaded event would mark the slot as loaded while its new view is
// still waiting for an answer.
TEST_F(Banners, ASecondShowBeforeTheLoadReplacesTheViewAndOnlyTheNewViewCounts) {
  boot();
  call("showAdMobBannerTopLeft");
  // The id is kept so that the loaded event can be sent to exactly this view.
  const std::uint64_t first = newest(banner_slots::TopLeft)->id;
  // The first view's loaded event is already on its way when the slot is refilled.
  ASSERT_TRUE(net().banner_loaded(first));
  // The order matters: the event was sent before this call but is handled only in the next frame,
  // when the slot already holds the second view.
  call("showAdMobBannerTopLeft");
  frames(1);
  EXPECT_FALSE(flag("bannerViewTopLeftLoaded"));
  EXPECT_FALSE(flag("bannerViewTopLeftShowing"));
  EXPECT_EQ(net().banners().front().state, BannerState::destroyed);
  // The replacement is a creation like any other, so it takes the next id in turn, B, and does not
  // repeat A.
  EXPECT_EQ(units(Format::banner), (std::vector<std::string>{"A", "B"}));

  // Only the second view is still waiting for an answer, so this load is the one that sets both
  // flags.
  net().deliver(Format::banner);
  frames(1);
  EXPECT_TRUE(flag("bannerViewTopLeftLoaded"));
  EXPECT_TRUE(flag("bannerViewTopLeftShowing"));
}

// The failed view stays in the network's list as failed, not destroyed, until the slot is shown
// again. That show destroys it and makes the second request, hence one destroyed view at the end.
TEST_F(Banners, AFailedLoadClearsTheFlagsAndTheNextShowRequestsAgain) {
  boot();
  call("showAdmobAdpativeBannerCenter");
  net().fail(Format::banner);
  frames(1);
  EXPECT_FALSE(flag("bannerViewFullAdaptiveCentreLoaded"));
  EXPECT_EQ(newest(banner_slots::FullAdaptiveCentre)->state, BannerState::failed);
  call("showAdmobAdpativeBannerCenter");
  EXPECT_EQ(requests(Format::banner), 2);
  EXPECT_EQ(net().destroyed(Format::banner), 1);
}

// A hide before the load is not remembered: the Showing flag is still false at that point, and the
// loaded event later sets it together with Loaded. To keep a banner off the screen, the hide has
// to come after the load.
TEST_F(Banners, AHideWhileLoadingLeavesTheLoadToSetBothFlags) {
  boot();
  call("showAdMobBannerBottom");
  call("hideAdmobBottomBanner");
  net().deliver(Format::banner);
  frames(1);
  EXPECT_TRUE(flag("bannerViewBottomLoaded"));
  EXPECT_TRUE(flag("bannerViewBottomShowing"));
}

// All slots are loaded once, then each row shows everything and hides one group. Every slot is
// checked after each hide, so a group that covers one slot too many fails just as one that misses
// a slot does.
TEST_F(Banners, EachHideOperationCoversExactlyItsGroup) {
  using namespace banner_slots;
  struct Case {
    const char* op;
    std::vector<Slot> slots;
  };
  const Case cases[] = {
      {"hideAdmobTopBanner",
       {Top, RectangleTop, FullAdaptiveTop, CustomWidthAdaptiveTop, SmartTop}},
      {"hideAdmobBottomBanner",
       {Bottom, RectangleBottom, FullAdaptiveBottom, CustomWidthAdaptiveBottom, SmartBottom}},
      {"hideAdmobTopLeftBanner", {TopLeft, RectangleTopLeft, CustomWidthAdaptiveTopLeft}},
      {"hideAdmobTopRightBanner", {TopRight, RectangleTopRight, CustomWidthAdaptiveTopRight}},
      {"hideAdmobBottomLeftBanner",
       {BottomLeft, RectangleBottomLeft, CustomWidthAdaptiveBottomLeft}},
      {"hideAdmobBottomRightBanner",
       {BottomRight, RectangleBottomRight, CustomWidthAdaptiveBottomRight}},
      {"hideAdmobCenterBanner",
       {Center, RectangleCenter, FullAdaptiveCentre, CustomWidthAdaptiveCentre}},
  };
  boot();
  load_everything();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The hide of the previous row left its group off, so every slot is shown again first. The
    // views are already loaded, so this makes no requests.
    for (const auto& def : kSlots)
      if (!def.show_op.empty()) call(def.show_op);
    call(c.op);
    for (std::size_t i = 0; i < kCount; ++i) {
      // Slot is a plain enum, which lets the index be compared with the listed slots directly.
      const bool in_group = std::find(c.slots.begin(), c.slots.end(), i) != c.slots.end();
      // A slot that no operation fills never holds a view, so both of its flags must stay false,
      // even when its group is hidden.
      const bool filled = !kSlots[i].show_op.empty();
      EXPECT_EQ(ads->banner_showing(static_cast<Slot>(i)), filled && !in_group) << kSlots[i].view;
      // Loaded is checked apart from Showing because a hide must leave it set; otherwise the next
      // show would make a new request.
      EXPECT_EQ(ads->banner_loaded(static_cast<Slot>(i)), filled) << kSlots[i].view;
    }
  }
  call("hideAllAdmobBanners");
  for (std::size_t i = 0; i < kCount; ++i) EXPECT_FALSE(ads->banner_showing(static_cast<Slot>(i)));
  // The 25 requests all come from load_everything: 7 standard, 7 rectangle, 3 full-width adaptive,
  // 6 custom-width adaptive and 2 smart banners.
  EXPECT_EQ(requests(Format::banner), 25) << "hiding and showing again asks for nothing";
  EXPECT_EQ(net().destroyed(Format::banner), 0);
}

TEST_F(Banners, EveryShowOperationFillsItsOwnSlotWithItsSizeAndPosition) {
  // Written out rather than read from the slot table, so that a wrong row there shows here.
  using P = AdPosition;
  const AdSize standard = AdSize::banner();
  const AdSize rectangle = AdSize::medium_rectangle();
  // The full-width and the 500-wide adaptive banners come from the same call and differ only in
  // the width passed, so a mixed-up width in the table shows as a size mismatch.
  const AdSize full = AdSize::anchored_adaptive_current_orientation(AdSize::full_width);
  const AdSize w500 = AdSize::anchored_adaptive_current_orientation(500);
  const AdSize smart = AdSize::smart_banner();
  struct Case {
    const char* op;
    const char* view;
    AdSize size;
    AdPosition position;
  };
  const Case cases[] = {
      {"showAdMobBannerTop", "bannerViewTop", standard, P::top},
      {"showAdMobBannerBottom", "bannerViewBottom", standard, P::bottom},
      {"showAdMobBannerTopLeft", "bannerViewTopLeft", standard, P::top_left},
      {"showAdMobBannerTopRight", "bannerViewTopRight", standard, P::top_right},
      {"showAdMobBannerBottomLeft", "bannerViewBottomLeft", standard, P::bottom_left},
      {"showAdMobBannerBottomRight", "bannerViewBottomRight", standard, P::bottom_right},
      {"showAdMobBannerCenter", "bannerViewCenter", standard, P::center},
      {"showAdMobRectangleBannerTop", "bannerViewRectangleTop", rectangle, P::top},
      {"showAdMobRectangleBannerBottom", "bannerViewRectangleBottom", rectangle, P::bottom},
      {"showAdMobRectangleBannerTopLeft", "bannerViewRectangleTopLeft", rectangle, P::top_left},
      {"showAdMobRectangleBannerTopRight", "bannerViewRectangleTopRight", rectangle, P::top_right},
      {"showAdMobRectangleBannerBottomLeft", "bannerViewRectangleBottomLeft", rectangle,
       P::bottom_left},
      {"showAdMobRectangleBannerBottomRight", "bannerViewRectangleBottomRight", rectangle,
       P::bottom_right},
      {"showAdMobRectangleBannerCenter", "bannerViewRectangleCenter", rectangle, P::center},
      {"showAdmobAdpativeBannerTop", "bannerViewFullAdaptiveTop", full, P::top},
      {"showAdmobAdpativeBannerBottom", "bannerViewFullAdaptiveBottom", full, P::bottom},
      {"showAdmobAdpativeBannerCenter", "bannerViewFullAdaptiveCentre", full, P::center},
      {"showAdmobAdpativeBannerTopCustomWidth", "bannerViewCustomWidthAdaptiveTop", w500, P::top},
      {"showAdmobAdpativeBannerTopLeftCustomWidth", "bannerViewCustomWidthAdaptiveTopLeft", w500,
       P::top_left},
      {"showAdmobAdpativeBannerTopRightCustomWidth", "bannerViewCustomWidthAdaptiveTopRight", w500,
       P::top_right},
      {"showAdmobAdpativeBannerBottomCustomWidth", "bannerViewCustomWidthAdaptiveBottom", w500,
       P::bottom},
      {"showAdmobAdpativeBannerBottomLeftCustomWidth", "bannerViewCustomWidthAdaptiveBottomLeft",
       w500, P::bottom_left},
      {"showAdmobAdpativeBannerBottomRightCustomWidth", "bannerViewCustomWidthAdaptiveBottomRight",
       w500, P::bottom_right},
      {"showAdmobSmartBannerTop", "bannerViewSmartTop", smart, P::top},
      {"showAdmobSmartBannerBottom", "bannerViewSmartBottom", smart, P::bottom},
  };
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The count before the call proves that the operation made exactly one view, and so that
    // back() below is the view of this row and not one left from an earlier row.
    const std::size_t made = net().banners().size();
    call(c.op);
    ASSERT_EQ(net().banners().size(), made + 1);
    EXPECT_EQ(net().banners().back().size, c.size);
    EXPECT_EQ(net().banners().back().position, c.position);
    net().deliver(Format::banner);
    frames(1);
    // The flag names are built from the view name, so this also checks that the event reached the
    // slot's own pair of flags.
    EXPECT_TRUE(flag(std::string(c.view) + "Loaded"));
    EXPECT_TRUE(flag(std::string(c.view) + "Showing"));
  }
  EXPECT_FALSE(flag("bannerViewCustomWidthAdaptiveCentreLoaded")) << "no operation fills it";
  // The lookup returns null for a name that is not registered, so this checks that there is no
  // such operation, not merely that it was not called.
  EXPECT_EQ(AdsManager::info().find_operation("showAdmobAdpativeBannerCenterCustomWidth"), nullptr);
}

TEST_F(Banners, OnlyTopAndBottomCollapsibleBannersCarryTheExtra) {
  boot();
  auto view_extras = [&](AdPosition p) {
    ads->hideAllAdmobBanners();
    // The peer is needed because no operation makes this kind of request. The returned pointer is
    // held until the extras have been copied out, so the view is not released before it is read.
    auto made = testing::AdsManagerPeer::collapsible(*ads, AdSize::banner(), p);
    return net().banners().back().extras;
  };
  // The extra names the screen edge of the banner. at() throws when the key is missing, so a
  // request without the extra fails the case.
  EXPECT_EQ(view_extras(AdPosition::top).at("collapsible"), "top");
  EXPECT_EQ(view_extras(AdPosition::bottom).at("collapsible"), "bottom");
  EXPECT_TRUE(view_extras(AdPosition::top_left).empty());
  // Same size and position as the first collapsible request, so the only difference left is the
  // route through the show operation.
  call("showAdMobBannerTop");
  EXPECT_TRUE(net().banners().back().extras.empty()) << "the show operations make plain requests";
}

}  // namespace
}  // namespace furrow
