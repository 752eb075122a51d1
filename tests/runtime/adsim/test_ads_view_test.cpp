#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "runtime/adsim/ad_network.h"
#include "runtime/adsim/test_ads_view.h"
#include "runtime/core/runtime.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_session.h"

namespace furrow {
namespace {

adsim::Config manual() {
  adsim::Config c;
  c.manual = true;
  return c;
}

/// A session over an empty scene and a manual network: only its test ads are on screen.
class TestAdsScreen : public ::testing::Test {
 protected:
  TestAdsScreen() {
    rt.register_scene({0, "s", [] {}});
    rt.load_scene_now(0);
    session.add_overlay(view);
  }
  /// A standard banner at `at`, loaded and so on screen.
  void show_banner(AdPosition at) {
    views.push_back(BannerView::create("unit", AdSize::banner(), at));
    views.back()->load(AdRequest{});
    net.banner_loaded(net.banners().back().id);
  }
  /// The overlay's nodes whose text starts with `prefix`.
  std::vector<ui::UiNode> nodes_saying(const std::string& prefix) {
    std::vector<ui::UiNode> out;
    for (const ui::UiNode& n : session.refresh())
      if (n.text.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
  runtime::Runtime rt;
  adsim::AdNetwork net{manual()};
  adsim::TestAdsView view;
  ui::UiSession session{rt};
  std::vector<std::shared_ptr<BannerView>> views;
};

struct WindowShape {
  const char* name;
  int width, height;
  ui::Insets safe;
};

const WindowShape kShapes[] = {
    {"desktop_16_9", 1280, 720, {}},
    {"phone_20_9", 2400, 1080, {}},
    {"phone_with_notch", 2400, 1080, {110, 0, 110, 40}},
    {"tablet_4_3", 1024, 768, {}},
    {"small_4_3", 800, 600, {}},
    {"desktop_4k", 3840, 2160, {}},
    {"upright_window", 720, 1280, {}},
};

class BannerPlacement : public TestAdsScreen, public ::testing::WithParamInterface<WindowShape> {};

// The splash, the menu and the level's ad breaks show the top-left and top-right banners
// together; a squarer window once laid them over each other.
TEST_P(BannerPlacement, CornerBannersKeepClearOfEachOtherAndInsideTheSafeArea) {
  const WindowShape& shape = GetParam();
  session.set_screen({shape.width, shape.height, shape.safe});
  for (AdPosition at : {AdPosition::top_left, AdPosition::top_right, AdPosition::bottom_left,
                        AdPosition::bottom_right})
    show_banner(at);
  const std::vector<ui::UiNode> banners = nodes_saying("Test ad");
  ASSERT_EQ(banners.size(), 4u);
  const ui::Rect safe = session.screen().safe_area();
  for (const ui::UiNode& b : banners) {
    EXPECT_NEAR(b.rect.w / b.rect.h, 320.0f / 50.0f, 0.01f) << "a standard banner's shape";
    EXPECT_GE(b.rect.x, safe.x);
    EXPECT_GE(b.rect.y, safe.y);
    EXPECT_LE(b.rect.x + b.rect.w, safe.x + safe.w + 0.01f);
    EXPECT_LE(b.rect.y + b.rect.h, safe.y + safe.h + 0.01f);
  }
  const ui::Rect &left = banners[0].rect, &right = banners[1].rect;
  EXPECT_FLOAT_EQ(left.x, safe.x);
  EXPECT_FLOAT_EQ(right.x + right.w, safe.x + safe.w);
  EXPECT_GE(right.x - (left.x + left.w), left.w / 4 - 0.5f) << "80 dp between them for a title";
  EXPECT_EQ(session.check_layout(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerPlacement, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestAdsScreen, TheLayoutCheckNamesBannersOverEachOther) {
  show_banner(AdPosition::top);
  show_banner(AdPosition::top_left);
  EXPECT_NE(session.check_layout().find("overlaps a banner"), std::string::npos);
}

struct Countdown {
  const char* name;
  adsim::Format format;
  double seconds;
  const char* waiting;
};

const Countdown kCountdowns[] = {
    {"interstitial", adsim::Format::interstitial, adsim::TestAdsView::kCountdown,
     "You can close this ad in "},
    {"rewarded_video", adsim::Format::rewarded, adsim::TestAdsView::kRewardedCountdown,
     "Reward in "},
};

class AdCountdown : public TestAdsScreen, public ::testing::WithParamInterface<Countdown> {
 protected:
  void show() {
    if (GetParam().format == adsim::Format::rewarded)
      RewardedAd::load("unit", AdRequest{}, [](auto ad, auto&) { ad->show([](const Reward&) {}); });
    else
      InterstitialAd::load("unit", AdRequest{}, [](auto ad, auto&) { ad->show(); });
    net.deliver(GetParam().format);
    rt.step_frame();
  }
  void wait(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) rt.step_frame();
  }
};

// Nothing lays the UI out while the ad is up (a headless run, a window that missed frames): the
// countdown still runs from the moment it came on screen, in real time while the game is frozen.
TEST_P(AdCountdown, RunsFromTheShowNotFromTheFirstLayout) {
  rt.set_time_scale(0);
  show();
  ASSERT_TRUE(net.on_screen());
  wait(GetParam().seconds - 1.5);
  const auto status = nodes_saying(GetParam().waiting);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].text, GetParam().waiting + std::string("2 s"));
  EXPECT_FALSE(session.find_button("adsim.close")) << "no Close before the countdown ends";
  wait(2);
  EXPECT_TRUE(session.find_button("adsim.close"));
  EXPECT_TRUE(nodes_saying(GetParam().waiting).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, AdCountdown, ::testing::ValuesIn(kCountdowns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
