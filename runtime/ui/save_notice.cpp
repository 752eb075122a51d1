#include "runtime/ui/save_notice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace furrow::ui {

namespace {

UiStyle make_look(Colour tint, float text_size, TextEffect effect) {
  UiStyle l;
  l.tint = tint;
  l.slice = 18;
  l.text_size = text_size;
  l.text_colour = {1, 1, 1, 1};
  l.effect = effect;
  return l;
}
const UiStyle& card_look() {
  static const UiStyle l = make_look({0.6f, 0.14f, 0.1f, 0.93f}, 24, TextEffect::none);
  return l;
}
const UiStyle& heading_look() {
  static const UiStyle l = make_look({0, 0, 0, 0}, 26, TextEffect::shadow);
  return l;
}
const UiStyle& reason_look() {
  static const UiStyle l = make_look({0, 0, 0, 0}, 22, TextEffect::none);
  return l;
}

// What the card must not cover: a button, a control, words or a picture (the complete panel's
// stars); a backdrop that the whole card lies on (a panel, the menu's art) is not in the way.
bool in_the_way(const UiNode& n, const Rect& card) {
  if (!n.rect.overlaps(card)) return false;
  if (n.button || n.control || !n.text.empty()) return true;
  const Rect& r = n.rect;
  const bool backdrop = r.x <= card.x && r.y <= card.y && r.x + r.w >= card.x + card.w &&
                        r.y + r.h >= card.y + card.h;
  return !n.sprite.empty() && !backdrop;
}

}  // namespace

void SaveNotice::add_to(std::vector<UiNode>& nodes, const Screen& screen,
                        const std::vector<std::string>& causes, std::int64_t real_ns,
                        bool playing) {
  if (told_ >= causes.size() || !playing) {
    last_ns_ = -1;
    return;
  }
  // Two lines in a card in the middle of the screen's width: low down, where the level keeps its
  // controls to the corners, or as low as it is clear of what is in the way (the menu's bottom
  // row, the shop's price, the complete panel's "Ad break"), and below the top banners. Where every
  // place would cover something the player presses or reads, it waits for a screen with room.
  const float s = screen.scale();
  const Rect safe = screen.safe_area();
  const float w = std::min(safe.w - 40 * s, 540 * s), h = 78 * s;
  const float x = safe.x + (safe.w - w) / 2;
  std::optional<Rect> card;
  for (float y = safe.y + safe.h - h - 28 * s; y >= safe.y + 120 * s; y -= 4 * s) {
    const Rect at{x, y, w, h};
    const bool clear = std::none_of(nodes.begin(), nodes.end(),
                                    [&](const UiNode& n) { return in_the_way(n, at); });
    if (clear) {
      card = at;
      break;
    }
  }
  if (!card) {
    last_ns_ = -1;
    return;
  }
  // Only the time it is up counts: a level load or an ad between does not use it up.
  if (last_ns_ >= 0) shown_ns_ += std::max<std::int64_t>(0, real_ns - last_ns_);
  last_ns_ = real_ns;
  if (shown_ns_ >= kShownNs) {
    ++told_;
    shown_ns_ = 0;
    if (told_ >= causes.size()) return;
  }
  const auto add = [&](Rect r, const UiStyle& look, const char* sprite, std::string text) {
    nodes.push_back(
        UiNode{.rect = r, .scale = s, .look = &look, .sprite = sprite, .text = std::move(text)});
  };
  add(*card, card_look(), "panel", "");
  add({x, card->y + 6 * s, w, 34 * s}, heading_look(), "", std::string(kHeading));
  add({x, card->y + 38 * s, w, 32 * s}, reason_look(), "", causes[told_]);
}

}  // namespace furrow::ui
