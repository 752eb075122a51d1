// Where the first-time hints show, their line on a card kept off the tractor and what a hint
// names: on foot, low beside the stick that walks the driver, under the tractor he is told to
// walk to; driving, in the middle of the top of the view just under whatever shows there now
// (the goal, the field's bar, the pointer), above the rig and the striped zone. A gold ring
// pulses over the control a hint names. The pause panels' "Show hints again" says so once
// pressed.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "level/hints.h"
#include "scenes/ui/layouts.h"
#include "scenes/ui/ui_kit.h"

namespace furrow::scenes {

using namespace kit;

namespace {

// The ring's pulse: about one and a half beats a second.
float beat() {
  const double wave = std::sin(time::real_time() * 2 * std::numbers::pi * 1.5);
  return 1 + (kHintRingMostBeat - 1) * static_cast<float>(0.5 + 0.5 * wave);
}

void pulse_on(const hints& h, GameObject* control) {
  if (!control) return;
  GameObject& ring = control->create_child("hint_pulse");
  ring.add_component<Image>().set_sprite({"ring"});
  fill(ring, -kHintRingOutset);
  look(ring).tint = kGold;
  auto& r = ring.add_component<ui::UiReadout>();
  r.shown = [&h, control] { return h.target() == control; };
  r.scale = beat;
}

// The gap between the card and what shows above it, and the card's height.
constexpr float kCardGap = 8;
constexpr float kCardHeight = 44;

/// How far down the screen the elements along the middle of `hud`'s top edge reach now, in
/// reference units, `card` aside; one a hint can ring (the pointer) as far as its ring reaches at
/// its largest, so the card keeps its place whichever hint it tells.
float top_band_bottom(const GameObject& hud, const GameObject& card) {
  float bottom = 0;
  for (const GameObject* c : hud.children()) {
    if (c == &card || !c->active_self()) continue;
    const auto* r = c->get_component<ui::UiRect>();
    if (!r || r->anchor_min.x != 0.5f || r->anchor_min.y != 0 || r->pivot.y != 0) continue;
    if (const auto* readout = c->get_component<ui::UiReadout>();
        readout && readout->shown && !readout->shown())
      continue;
    float reach = r->position.y + r->size.y;
    if (c->find_child("hint_pulse"))
      reach = r->position.y + r->size.y / 2 + (r->size.y / 2 + kHintRingOutset) * kHintRingMostBeat;
    bottom = std::max(bottom, reach);
  }
  return bottom;
}

void dress_card(GameObject& card, GameObject& line) {
  card.add_component<Image>().set_sprite({"panel"});
  look(card).tint = {0.98f, 0.93f, 0.75f, 0.94f};
  look(card).slice = 30;
  fill(line, 6);
  look(line).text_size = 28;
  look(line).text_colour = {0.16f, 0.12f, 0.04f, 1};
  look(line).effect = ui::TextEffect::none;
}

}  // namespace

void lay_out_hints(hints& h, GameObject& foot_canvas) {
  GameObject& panel = *h.panel;
  place(panel, At::top, {kTopBandX, 0}, {kTopCardWidth, kCardHeight});
  const GameObject* hud = panel.parent();
  auto& top = panel.add_component<ui::UiReadout>();
  top.offset = [hud, &panel] { return ui::Vec2{0, top_band_bottom(*hud, panel) + kCardGap}; };
  top.shown = [&h] { return !h.on_foot(); };
  dress_card(panel, h.line->game_object());
  // On foot the same line, beside the stick (its right edge 280 in, its middle 160 up) and
  // short of the carry button on a 4:3 screen.
  GameObject& low = foot_canvas.create_child("hint_card");
  place(low, At::bottom_left, {300, -160 + kCardHeight / 2}, {400, kCardHeight});
  low.add_component<ui::UiReadout>().shown = [&h] { return h.panel->active_self(); };
  GameObject& low_line = low.create_child("line");
  low_line.add_component<Text>();
  low_line.add_component<ui::UiReadout>().text = [&h] { return h.line->text(); };
  dress_card(low, low_line);

  gameplay& g = *h.game;
  h.stick = foot_canvas.find_child("joystick");
  h.pointer = g.simple_canvus->find_child("pointer");
  h.lights = g.rc_canvas->find_child("headlight_button");
  for (GameObject* control :
       {h.stick, g.entring_button, g.engine_start_btn, h.lights, g.crawbutton, h.pointer})
    pulse_on(h, control);

  for (GameObject* pause : {g.pasuse_pnl, h.driver->pasuse_pnl})
    if (GameObject* again = pause->find_child("hints_button"))
      again->find_child("label")->add_component<ui::UiReadout>().text = [&h] {
        return std::string(h.reset_done ? "Hints will show again" : "Show hints again");
      };
}

}  // namespace furrow::scenes
