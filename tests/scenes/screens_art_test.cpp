// Every picture the screens ask for is one the generated atlas draws: a misspelt sprite name in
// a layout would leave a button without its face or icon.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "menu/mainmanu.h"
#include "platform/ui.h"
#include "runtime/core/runtime.h"
#include "runtime/ui/sprite_atlas.h"
#include "scenes/scenes.h"

namespace furrow::scenes {
namespace {

TEST(ScreensArt, EverySpriteOfEveryScreenIsInTheAtlas) {
  const ui::SpriteAtlas atlas;
  for (const SceneEntry& scene : all_scenes()) {
    runtime::Runtime rt;
    rt.register_scene({scene.index, scene.name, scene.build});
    ASSERT_TRUE(rt.load_scene_now(scene.index));
    std::set<std::string> wanted;
    rt.for_each_object([&](GameObject& o) {
      if (!o.get_component<ui::UiRect>()) return;
      if (const auto* image = o.get_component<Image>(); image && !image->sprite().name.empty())
        wanted.insert(image->sprite().name);
      if (const auto* look = o.get_component<ui::UiLook>(); look && !look->style.plate.empty())
        wanted.insert(look->style.plate);
      if (const auto* menu = o.get_component<mainmanu>()) {
        wanted.insert(menu->s1.name);
        wanted.insert(menu->s2.name);
      }
    });
    for (const std::string& name : wanted)
      EXPECT_NE(atlas.find(name), nullptr) << scene.name << " asks for the sprite " << name;
  }
}

// The menus' backdrop hides the world behind it, which is then not drawn at all; a button's plate
// shows it round its corners.
TEST(ScreensArt, OnlyWholePicturesCountAsOpaque) {
  const ui::SpriteAtlas atlas;
  for (const auto& [name, opaque] :
       {std::pair{"menu_bg", true}, std::pair{"button", false}, std::pair{"circle", false}}) {
    const ui::SpriteFrame* frame = atlas.find(name);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(frame->opaque, opaque) << name;
  }
}

}  // namespace
}  // namespace furrow::scenes
