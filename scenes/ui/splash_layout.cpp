// The splash: the farm backdrop, the tractor, the game's name and a bar that fills over the
// three seconds before the menu opens.

#include "scenes/ui/layouts.h"
#include "scenes/ui/ui_kit.h"

namespace furrow::scenes {

using namespace kit;

void lay_out_splash(GameObject& splash) {
  backdrop(splash);
  splash.add_component<Image>().set_sprite({"menu_bg"});
  if (GameObject* logo = splash.find_child("logo")) {
    logo->get_component<Image>()->set_sprite({"tractor"});
    place(*logo, At::centre, {0, -70}, {340, 340});
  }
  if (GameObject* title = splash.find_child("title")) {
    place(*title, At::centre, {0, 150}, {700, 120});
    look(*title).text_size = 100;
    look(*title).text_colour = kCream;
    look(*title).effect_colour = {0.25f, 0.14f, 0.05f, 1};
  }
  GameObject& bar = picture(splash, "progress", "panel", At::bottom, {0, -60}, {520, 30},
                            {0.1f, 0.1f, 0.1f, 0.5f});
  look(bar).slice = 14;
  look(bar).fill = kGold;
  bar.add_component<Slider>();
  bar.add_component<ui::UiReadout>().fill = [] {
    return static_cast<float>(time::game_time() / 3.0);
  };
}

}  // namespace furrow::scenes
