// Where the first-time hints show: their line on a card in the middle of the top of the view,
// under the goal and the pointer, where the eye rests while driving; a gold ring pulses over the
// control a hint names. The pause panels' "Show hints again" says so once pressed.

#include <cmath>
#include <numbers>
#include <string>

#include "level/hints.h"
#include "scenes/ui/layouts.h"
#include "scenes/ui/ui_kit.h"

namespace furrow::scenes {

using namespace kit;

namespace {

// The pulse: about one and a half beats a second, growing the ring by a fifth.
float beat() {
  return 1.1f + 0.1f * static_cast<float>(std::sin(time::real_time() * 2 * std::numbers::pi * 1.5));
}

void pulse_on(const hints& h, GameObject* control) {
  if (!control) return;
  GameObject& ring = control->create_child("hint_pulse");
  ring.add_component<Image>().set_sprite({"ring"});
  fill(ring, -10);
  look(ring).tint = kGold;
  auto& r = ring.add_component<ui::UiReadout>();
  r.shown = [&h, control] { return h.target() == control; };
  r.scale = beat;
}

}  // namespace

void lay_out_hints(hints& h, GameObject& foot_canvas) {
  GameObject& panel = *h.panel;
  place(panel, At::top, {0, 178}, {640, 70});
  panel.add_component<Image>().set_sprite({"panel"});
  look(panel).tint = {0.98f, 0.93f, 0.75f, 0.94f};
  look(panel).slice = 30;
  GameObject& line = h.line->game_object();
  fill(line, 12);
  look(line).text_size = 34;
  look(line).text_colour = {0.16f, 0.12f, 0.04f, 1};
  look(line).effect = ui::TextEffect::none;

  gameplay& g = *h.game;
  h.stick = foot_canvas.find_child("joystick");
  h.pointer = g.simple_canvus->find_child("pointer");
  for (GameObject* control :
       {h.stick, g.entring_button, g.engine_start_btn, g.crawbutton, h.pointer})
    pulse_on(h, control);

  for (GameObject* pause : {g.pasuse_pnl, h.driver->pasuse_pnl})
    if (GameObject* again = pause->find_child("hints_button"))
      again->find_child("label")->add_component<ui::UiReadout>().text = [&h] {
        return std::string(h.reset_done ? "Hints will show again" : "Show hints again");
      };
}

}  // namespace furrow::scenes
