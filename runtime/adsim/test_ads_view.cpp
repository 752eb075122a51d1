/*
 * Turns the current network's state into overlay elements, and a press on Close back into calls on
 * the network. The overlay asks for one layer at a time: banners are placed from their snapshots,
 * and the full-screen ad is laid out from a copy of what is on screen. No ad state is kept here,
 * so each layout works out the countdown again from the time the ad was shown. The Close button is
 * made separately from the layout, which only places it once the countdown has ended.
 */
#include "runtime/adsim/test_ads_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "runtime/adsim/ad_network.h"

namespace furrow::adsim {

namespace {

using ui::overlay_style;
using ui::Rect;
using ui::TextEffect;
using ui::UiStyle;

/// The window is taken for a screen 360 dp high, as a landscape phone is, and at least 720 dp
/// wide: a squarer window (a 4:3 tablet) or an upright one is a denser screen, so that the
/// top-left and top-right banners, 320 dp each, keep 80 dp between them for the title or the
/// panel under them.
constexpr float kScreenHeightDp = 360;
constexpr float kLeastScreenWidthDp = 720;

// The tighter of the two ratios wins. A 1920 x 1080 safe area gives min(3, 2.67) = 2.67, so two
// 320 dp banners take 853 pixels each and leave about 213, which is 80 dp.
float pixels_per_dp(const Rect& safe) {
  return std::min(safe.h / kScreenHeightDp, safe.w / kLeastScreenWidthDp);
}

// Built on the first call and shared by later ones, as are the looks below.
const UiStyle& banner_look() {
  static const UiStyle l =
      overlay_style({0.98f, 0.86f, 0.3f, 1}, 22, {0.15f, 0.12f, 0.05f, 1}, TextEffect::none, 10);
  return l;
}
const UiStyle& screen_look() {
  static const UiStyle l =
      overlay_style({0.1f, 0.12f, 0.16f, 1}, 40, {1, 1, 1, 1}, TextEffect::shadow, 2);
  return l;
}
const UiStyle& label_look() {
  static const UiStyle l =
      overlay_style({0, 0, 0, 0}, 30, {0.85f, 0.88f, 0.92f, 1}, TextEffect::none);
  return l;
}
const UiStyle& art_look() {
  static const UiStyle l = overlay_style({1, 1, 1, 1}, 30, {1, 1, 1, 1}, TextEffect::none);
  return l;
}
const UiStyle& badge_look() {
  static const UiStyle l =
      overlay_style({0.98f, 0.86f, 0.3f, 1}, 26, {0.15f, 0.12f, 0.05f, 1}, TextEffect::none, 16);
  return l;
}
const UiStyle& close_look() {
  static const UiStyle l =
      overlay_style({0.85f, 0.2f, 0.18f, 1}, 28, {1, 1, 1, 1}, TextEffect::shadow, 20);
  return l;
}
const UiStyle& progress_look() {
  // The fill colour is not among the arguments given to overlay_style, so the lambda sets it
  // before the style becomes const.
  static const UiStyle l = [] {
    UiStyle s = overlay_style({1, 1, 1, 0.15f}, 20, {1, 1, 1, 1}, TextEffect::none, 8);
    s.fill = {0.98f, 0.78f, 0.25f, 1};
    return s;
  }();
  return l;
}

std::string format_label(Format f) {
  switch (f) {
    case Format::interstitial:
      return "Test ad: interstitial";
    case Format::rewarded:
      return "Test ad: rewarded video";
    case Format::rewarded_interstitial:
      return "Test ad: rewarded interstitial";
    case Format::app_open:
      return "Test ad: welcome back";
    case Format::banner:
      break;
  }
  return "Test ad";
}

// A banner at least as wide as the default Config's 360 dp spans the whole safe area; a narrower
// one is scaled. With a 1920 x 1080 safe area, a 320 x 50 banner becomes about 853 x 133 pixels,
// and at the bottom its y is 947.
Rect banner_rect(const BannerSnapshot& b, const Rect& safe) {
  const Config screen;
  const float dp = pixels_per_dp(safe);
  const float w = b.width_dp >= screen.screen_width_dp ? safe.w : b.width_dp * dp;
  const float h = b.height_dp * dp;
  // Starts centred at the top, so each case changes only the axis on which it differs.
  float x = safe.x + (safe.w - w) / 2, y = safe.y;
  switch (b.position) {
    case AdPosition::top:
      break;
    case AdPosition::bottom:
      y = safe.y + safe.h - h;
      break;
    case AdPosition::top_left:
      x = safe.x;
      break;
    case AdPosition::top_right:
      x = safe.x + safe.w - w;
      break;
    case AdPosition::bottom_left:
      x = safe.x;
      y = safe.y + safe.h - h;
      break;
    case AdPosition::bottom_right:
      x = safe.x + safe.w - w;
      y = safe.y + safe.h - h;
      break;
    case AdPosition::center:
      y = safe.y + (safe.h - h) / 2;
      break;
  }
  return {x, y, w, h};
}

void add_banners(const AdNetwork& net, ui::OverlayCanvas& canvas) {
  const Rect safe = canvas.screen().safe_area();
  for (const BannerSnapshot& b : net.banners()) {
    if (!b.visible()) continue;
    // A banner takes the touches it covers, as a real one would open its advertiser.
    canvas.add(banner_rect(b, safe), banner_look(), "panel",
               "Test ad  " + std::to_string(b.width_dp) + " x " + std::to_string(b.height_dp),
               nullptr, true);
  }
}

void add_full_screen(const AdNetwork& net, ui::OverlayCanvas& canvas) {
  // A copy, so the layout stays consistent even if another thread closes the ad meanwhile.
  const auto ad = net.on_screen();
  if (!ad) return;
  const ui::Screen& screen = canvas.screen();
  const float s = screen.scale();
  const Rect safe = screen.safe_area();
  // Counted from the moment the ad came on screen, however long before this layout that was.
  const double seen = static_cast<double>(canvas.real_ns() - ad->shown_ns) / 1e9;
  // Also the divisor for the progress bar, so both countdowns must stay above zero.
  const double wait = ad->rewarded ? TestAdsView::kRewardedCountdown : TestAdsView::kCountdown;
  // Rounded up, so 1.8 seconds remaining reads as 2 and zero is reached only when the full wait
  // has passed. It goes negative later, hence the comparisons with zero below.
  const int left = static_cast<int>(std::ceil(wait - seen));
  const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
  // Covers the whole screen, not just the safe area, and takes touches as the banners do.
  canvas.add({0, 0, W, H}, screen_look(), "panel", format_label(ad->format), nullptr, true);
  const float art = 220 * s;
  canvas.add({(W - art) / 2, H / 2 - art - 40 * s, art, art}, art_look(), "tractor", "", nullptr,
             false);
  canvas.add({safe.x + 24 * s, safe.y + 24 * s, 170 * s, 52 * s}, badge_look(), "panel", "TEST AD",
             nullptr, false);
  const float line = 60 * s;
  std::string status;
  if (ad->rewarded)
    status =
        left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: close to collect";
  else if (left > 0)
    status = "You can close this ad in " + std::to_string(left) + " s";
  // Empty once an unrewarded ad's countdown is over.
  if (!status.empty())
    canvas.add({0, H / 2 + line * 0.6f, W, line}, label_look(), "", status, nullptr, false);
  // The video's progress along the bottom.
  canvas
      .add({safe.x + 40 * s, safe.y + safe.h - 50 * s, safe.w - 80 * s, 16 * s}, progress_look(),
           "panel", "", nullptr, false)
      .fill = static_cast<float>(std::clamp(seen / wait, 0.0, 1.0));
  // Leaving the button out is what enforces the countdown: AdsimOverlay::close does not check the
  // time.
  if (left <= 0) {
    const float w = 220 * s, h = 76 * s, m = 24 * s;
    canvas.add({safe.x + safe.w - w - m, safe.y + m, w, h}, close_look(), "button", "Close",
               canvas.button(0), true);
  }
}

// The network's part of the overlay as the buttons see it.
class AdsimOverlay : public Script {
 public:
  static const ScriptInfo& info() {
    // The name "close" must match the one make_buttons passes.
    static const ScriptInfo table =
        ScriptInfoBuilder<AdsimOverlay>("adsim").op("close", &AdsimOverlay::close).build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }

  // A rewarded video's Close shows once its reward is earned, and collects it.
  void close() {
    AdNetwork* net = AdNetwork::current();
    if (!net) return;
    // Asked again at the press, since the ad may have left the screen after the layout.
    const auto ad = net->on_screen();
    if (!ad) return;
    // The reward must come first, because close takes the ad off the screen and reward acts only
    // on an ad that is there. If it was already paid, this does nothing and the ad still closes.
    if (ad->rewarded) net->reward();
    net->close();
  }
};

}  // namespace

void TestAdsView::add_to(ui::OverlayLayer layer, ui::OverlayCanvas& canvas) {
  const AdNetwork* net = AdNetwork::current();
  if (!net) return;
  if (layer == ui::OverlayLayer::banners) add_banners(*net, canvas);
  if (layer == ui::OverlayLayer::full_screen) add_full_screen(*net, canvas);
}

// Needs no network: the button's handler looks for one when pressed.
void TestAdsView::make_buttons(ui::OverlayButtonMaker& make) {
  make.add("adsim_close", make.root().add_component<AdsimOverlay>(), "close");
}

}  // namespace furrow::adsim
