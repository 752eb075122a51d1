/*
 * Turns the current state of the simulated ad network and consent service into UI nodes, rebuilt
 * on each layout. add_to opens a button pass, lets add_shown append banners, then the consent
 * dialog, then the full-screen ad, and closes the pass so that buttons not asked for go inactive.
 * Nodes keep pointers to their styles, so the styles are function statics shared by all layouts.
 * Nothing about the countdown is stored: it is worked out afresh from the time passed in and the
 * moment the ad was shown.
 */
#include "runtime/ui/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/adsim/ad_network.h"
#include "runtime/consentsim/consent_service.h"

namespace furrow::ui {

namespace {

/// The window is taken for a screen 360 dp high, as a landscape phone is, and at least 720 dp
/// wide: a squarer window (a 4:3 tablet) or an upright one is a denser screen, so that the
/// top-left and top-right banners, 320 dp each, keep 80 dp between them for the title or the
/// panel under them.
constexpr float kScreenHeightDp = 360;
constexpr float kLeastScreenWidthDp = 720;

// The smaller ratio wins, so both minimum sizes fit. A 2400 x 1080 safe area gives min(3, 3.33) =
// 3 pixels per dp; a 1024 x 768 one gives min(2.13, 1.42) = 1.42, where two 320 dp banners take
// about 910 pixels and leave about 114.
float pixels_per_dp(const Rect& safe) {
  return std::min(safe.h / kScreenHeightDp, safe.w / kLeastScreenWidthDp);
}

UiStyle make_look(Colour tint, float text_size, Colour text, TextEffect effect, float slice = 0) {
  UiStyle l;
  l.tint = tint;
  l.text_size = text_size;
  l.text_colour = text;
  l.effect = effect;
  l.slice = slice;
  return l;
}

const UiStyle& banner_look() {
  static const UiStyle l =
      make_look({0.98f, 0.86f, 0.3f, 1}, 22, {0.15f, 0.12f, 0.05f, 1}, TextEffect::none, 10);
  return l;
}
const UiStyle& screen_look() {
  static const UiStyle l =
      make_look({0.1f, 0.12f, 0.16f, 1}, 40, {1, 1, 1, 1}, TextEffect::shadow, 2);
  return l;
}
const UiStyle& label_look() {
  static const UiStyle l = make_look({0, 0, 0, 0}, 30, {0.85f, 0.88f, 0.92f, 1}, TextEffect::none);
  return l;
}
const UiStyle& art_look() {
  static const UiStyle l = make_look({1, 1, 1, 1}, 30, {1, 1, 1, 1}, TextEffect::none);
  return l;
}
const UiStyle& badge_look() {
  static const UiStyle l =
      make_look({0.98f, 0.86f, 0.3f, 1}, 26, {0.15f, 0.12f, 0.05f, 1}, TextEffect::none, 16);
  return l;
}
const UiStyle& dialog_look() {
  static const UiStyle l =
      make_look({0.97f, 0.96f, 0.92f, 1}, 40, {0.12f, 0.14f, 0.12f, 1}, TextEffect::none, 30);
  return l;
}
const UiStyle& body_look() {
  static const UiStyle l = make_look({0, 0, 0, 0}, 26, {0.25f, 0.27f, 0.25f, 1}, TextEffect::none);
  return l;
}
// The face colour goes to the plate and the tint stays white; the nodes that use this look pass an
// empty sprite name.
UiStyle choice(Colour face) {
  UiStyle l = make_look({1, 1, 1, 1}, 32, {1, 1, 1, 1}, TextEffect::shadow, 26);
  l.plate = "button";
  l.plate_tint = face;
  return l;
}
const UiStyle& accept_look() {
  static const UiStyle l = choice({0.3f, 0.66f, 0.22f, 1});
  return l;
}
const UiStyle& decline_look() {
  static const UiStyle l = choice({0.45f, 0.48f, 0.5f, 1});
  return l;
}
const UiStyle& close_look() {
  static const UiStyle l =
      make_look({0.85f, 0.2f, 0.18f, 1}, 28, {1, 1, 1, 1}, TextEffect::shadow, 20);
  return l;
}

// There is no default case, so a banner and any value outside the list both end at the plain
// label.
std::string format_label(adsim::Format f) {
  switch (f) {
    case adsim::Format::interstitial:
      return "Test ad: interstitial";
    case adsim::Format::rewarded:
      return "Test ad: rewarded video";
    case adsim::Format::rewarded_interstitial:
      return "Test ad: rewarded interstitial";
    case adsim::Format::app_open:
      return "Test ad: welcome back";
    case adsim::Format::banner:
      break;
  }
  return "Test ad";
}

// Starts from top centre, and each position changes only the axis it moves. On a 2400 x 1080 safe
// area a 300 x 50 dp banner that is not stretched is 900 x 150 pixels, so top_right puts it 1500
// pixels from the left edge.
Rect banner_rect(const adsim::BannerSnapshot& b, const Rect& safe) {
  const adsim::Config screen;
  const float dp = pixels_per_dp(safe);
  // A banner at least as wide as the default screen width in Config spans the whole safe area; its
  // height still follows the dp scale, so only the width stretches.
  const float w = b.width_dp >= screen.screen_width_dp ? safe.w : b.width_dp * dp;
  const float h = b.height_dp * dp;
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

}  // namespace

// A template because the lambda passed in has no type name to write in the header; add_shown below
// is its one caller.
template <class Add>
void AdOverlay::add_consent(const Screen& screen, Add& add) {
  consentsim::ConsentService* consent = consentsim::ConsentService::current();
  if (!consent || !consent->form_waiting()) return;
  const float s = screen.scale(), W = static_cast<float>(screen.width),
              H = static_cast<float>(screen.height);
  static const UiStyle dim = make_look({0, 0, 0, 0.6f}, 30, {1, 1, 1, 1}, TextEffect::none, 2);
  // The dimmer covers the whole screen, beyond the safe area too, and catches touches, so a press
  // beside the dialog does not reach the game.
  add({0, 0, W, H}, dim, "panel", "", nullptr, true);
  const float w = 880 * s, h = 440 * s, x = (W - w) / 2, y = (H - h) / 2;
  add({x, y, w, h}, dialog_look(), "panel", "", nullptr, true);
  add({x, y + 30 * s, w, 60 * s}, dialog_look(), "", "Your privacy", nullptr, false);
  const char* lines[] = {"This game is free thanks to ads. With your consent,",
                         "our partners may use data from this device to choose them.",
                         "Without it you still see ads, only not chosen for you."};
  float ly = y + 110 * s;
  for (const char* line : lines) {
    add({x, ly, w, 40 * s}, body_look(), "", line, nullptr, false);
    ly += 40 * s;
  }
  const float bw = 280 * s, bh = 84 * s, by = y + h - bh - 36 * s;
  // Each button starts 16 units from the middle, which leaves 32 between them. When show gives
  // null the node is still added, with no button behind it.
  add({W / 2 - bw - 16 * s, by, bw, bh}, decline_look(), "", "Decline",
      buttons_.show(OverlayButton::decline), true);
  add({W / 2 + 16 * s, by, bw, bh}, accept_look(), "", "Consent",
      buttons_.show(OverlayButton::consent), true);
}

// The begin and end calls sit in this wrapper because add_shown has several early returns; on each
// of them end still runs and hides buttons left over from the previous layout.
std::size_t AdOverlay::add_to(std::vector<UiNode>& nodes, const Screen& screen,
                              std::int64_t real_ns) {
  buttons_.begin();
  const std::size_t banners_end = add_shown(nodes, screen, real_ns);
  buttons_.end();
  return banners_end;
}

std::size_t AdOverlay::add_shown(std::vector<UiNode>& nodes, const Screen& screen,
                                 std::int64_t real_ns) {
  adsim::AdNetwork* net = adsim::AdNetwork::current();
  // This comes before the consent form, so with no network the form is not laid out either.
  if (!net) return nodes.size();
  const float s = screen.scale();
  const Rect safe = screen.safe_area();
  auto add = [&](Rect r, const UiStyle& look, std::string sprite, std::string text, Button* button,
                 bool catches) {
    UiNode n;
    n.rect = r;
    n.scale = s;
    // Only the address is kept, so a style passed to add must outlive the node list; a temporary
    // or a local would leave the node pointing at dead storage.
    n.look = &look;
    n.sprite = std::move(sprite);
    n.text = std::move(text);
    n.catches_touch = catches;
    n.button = button;
    nodes.push_back(std::move(n));
  };
  for (const adsim::BannerSnapshot& b : net->banners()) {
    if (!b.visible()) continue;
    // A banner takes the touches it covers, as a real one would open its advertiser.
    add(banner_rect(b, safe), banner_look(), "panel",
        "Test ad  " + std::to_string(b.width_dp) + " x " + std::to_string(b.height_dp), nullptr,
        true);
  }

  // Taken before the dialog and the ad are appended, so it stays the boundary whatever follows.
  const std::size_t banners_end = nodes.size();
  add_consent(screen, add);

  const auto ad = net->on_screen();
  if (!ad) return banners_end;
  // Counted from the moment the ad came on screen, however long before this layout that was.
  const double seen = static_cast<double>(real_ns - ad->shown_ns) / 1e9;
  const double wait = ad->rewarded ? kRewardedCountdown : kCountdown;
  // Rounded up so that the count reaches 0 only when the full wait is over: 2.3 s into a 5 s wait
  // leaves 2.7 and shows 3. Later layouts give zero or negative values, which the tests below
  // treat alike.
  const int left = static_cast<int>(std::ceil(wait - seen));
  const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
  add({0, 0, W, H}, screen_look(), "panel", format_label(ad->format), nullptr, true);
  const float art = 220 * s;
  add({(W - art) / 2, H / 2 - art - 40 * s, art, art}, art_look(), "tractor", "", nullptr, false);
  add({safe.x + 24 * s, safe.y + 24 * s, 170 * s, 52 * s}, badge_look(), "panel", "TEST AD",
      nullptr, false);
  const float line = 60 * s;
  // Stays empty for an unrewarded ad that may now be closed, and then no label node is added; a
  // rewarded ad has a text in both phases.
  std::string status;
  if (ad->rewarded)
    status =
        left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: close to collect";
  else if (left > 0)
    status = "You can close this ad in " + std::to_string(left) + " s";
  if (!status.empty())
    add({0, H / 2 + line * 0.6f, W, line}, label_look(), "", status, nullptr, false);
  // The video's progress along the bottom.
  static const UiStyle bar = [] {
    UiStyle l = make_look({1, 1, 1, 0.15f}, 20, {1, 1, 1, 1}, TextEffect::none, 8);
    l.fill = {0.98f, 0.78f, 0.25f, 1};
    return l;
  }();
  add({safe.x + 40 * s, safe.y + safe.h - 50 * s, safe.w - 80 * s, 16 * s}, bar, "panel", "",
      nullptr, false);
  // Must directly follow the add of the bar, since it writes to the last node. The fraction
  // belongs to the node and not to the shared style: 2 s into 8 gives 0.25, and the clamp holds it
  // at 1 afterwards.
  nodes.back().fill = static_cast<float>(std::clamp(seen / wait, 0.0, 1.0));
  // Until the wait is over show is not called for Close, so the end of the pass keeps that button
  // inactive as well as undrawn.
  if (left <= 0) {
    const float w = 220 * s, h = 76 * s, m = 24 * s;
    add({safe.x + safe.w - w - m, safe.y + m, w, h}, close_look(), "button", "Close",
        buttons_.show(OverlayButton::close), true);
  }
  return banners_end;
}

}  // namespace furrow::ui
