/*
 * Builds the splash scene as one object carrying the startt script, with the picture's logo and
 * title as its children.
 */
#include "menu/startt.h"
#include "scenes/scenes.h"
#include "scenes/ui/layouts.h"

namespace furrow::scenes {

void splash_picture(GameObject& o) {
  o.create_child("logo").add_component<Image>().set_sprite({"splash_logo"});
  o.create_child("title").add_component<Text>().set_text("Furrow");
  // Runs last, once the children it is handed exist.
  lay_out_splash(o);
}

void build_splash() {
  GameObject& splash = create_object("splash");
  splash.add_component<startt>();
  splash_picture(splash);
}

void splash_scripts(std::vector<const ScriptInfo*>& out) {
  out.push_back(&startt::info());
}

}  // namespace furrow::scenes
