// The level's HUD as laid out on a 16:9 window, a 20:9 phone and a 4:3 screen: the panels'
// words at their own size, and the top of the screen shared without overlaps.

#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "level/character.h"
#include "level/gameplay.h"
#include "platform/looks.h"
#include "runtime/core/runtime.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_layout.h"
#include "scenes/scenes.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

/// The UI font's advance widths, as the window measures a text.
class FontWidths {
 public:
  bool load() {
    std::ifstream in(ui::kUiFontPath, std::ios::binary);
    ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !ttf_.empty() && stbtt_InitFont(&info_, ttf_.data(), 0);
  }
  float width(std::string_view text, float pixel_height) const {
    int sum = 0;
    for (char ch : text) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &advance, &bearing);
      sum += advance;
    }
    return static_cast<float>(sum) * stbtt_ScaleForPixelHeight(&info_, pixel_height);
  }

 private:
  std::vector<unsigned char> ttf_;
  stbtt_fontinfo info_{};
};

class HudScreens : public ::testing::Test {
 protected:
  void build(int level) {
    mainmanu_statics::levelno = level;
    rt.register_scene({3, "gameplay", &build_gameplay});
    ASSERT_TRUE(rt.load_scene_now("gameplay"));
  }
  gameplay& game() { return *static_cast<gameplay*>(rt.find_script("gameplay")); }
  character& driver() { return *static_cast<character*>(rt.find_script("character")); }
  static std::vector<ui::Screen> screens() {
    std::vector<ui::Screen> all;
    for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}}) {
      ui::Screen screen;
      screen.width = w;
      screen.height = h;
      all.push_back(screen);
    }
    return all;
  }
  runtime::Runtime rt;
};

// A label too long for its button is drawn smaller, and one row of buttons with words of three
// sizes looks unfinished.
TEST_F(HudScreens, EveryPanelButtonShowsItsWordsAtTheirOwnSize) {
  FontWidths font;
  if (!font.load()) GTEST_SKIP() << "no " << ui::kUiFontPath;
  build(0);
  for (GameObject* panel : {game().pasuse_pnl, game().complete_pnl, driver().pasuse_pnl}) {
    panel->set_active(true);
    for (const ui::Screen& screen : screens()) {
      int labels = 0;
      for (const ui::UiNode& n : ui::layout_ui({panel}, screen)) {
        if (!n.object || n.object->name() != "label" || !n.look) continue;
        ++labels;
        // The window keeps a text 8% of its height clear of either end of its place.
        const float room = n.rect.w - 2 * 0.08f * n.rect.h;
        EXPECT_LE(font.width(n.text, n.look->text_size * n.scale), room)
            << panel->name() << " \"" << n.text << "\" at " << screen.width << "x" << screen.height;
      }
      // A pause panel has "Show hints again" and the ghost's switch under its row of three; the
      // level-complete panel's "Watch replay" shows only where a run can be watched (not here).
      EXPECT_EQ(labels, panel == game().complete_pnl ? 3 : 5) << panel->name();
    }
    panel->set_active(false);
  }
}

// The one door button says which way it goes, by word and by icon; the control-mode button
// names the mode its next press selects, as the stored toggle has it (0: the buttons, 1: the
// wheel, anything else: a press does nothing, and it names nothing).
TEST_F(HudScreens, TheDoorSaysInOrOutAndTheModeButtonTheModeItSelects) {
  build(3);
  character& c = driver();
  game().entring_button->set_active(true);
  game().drive_canvas->set_active(true);
  ui::Screen screen;
  const auto shown = [&](std::string_view name) {
    for (const ui::UiNode& n : ui::layout_ui({game().simple_canvus}, screen))
      if (n.object && n.object->name() == name) return std::pair{n.text, n.sprite};
    return std::pair{std::string("(none)"), std::string()};
  };
  c.enter_count = 0;
  EXPECT_EQ(shown("label").first, "Get in");
  EXPECT_EQ(shown("entring_button").second, "enter");
  c.enter_count = 1;
  EXPECT_EQ(shown("label").first, "Get out");
  EXPECT_EQ(shown("entring_button").second, "exit");
  for (auto [stored, words] : {std::pair{0, "Buttons"}, std::pair{1, "Wheel"}, std::pair{5, ""}}) {
    prefs::set_int("Control", stored);
    EXPECT_EQ(shown("mode_label").first, words) << stored;
  }
}

// The minimap is drawn over the UI in the top right corner: the goal and the field's progress
// bar must end before it.
TEST_F(HudScreens, TheGoalAndItsBarStayClearOfTheMinimap) {
  build(2);
  const auto* map = game().minimap->get_component<Camera>();
  ASSERT_NE(map, nullptr);
  // Each field kind has its own bar, shown by its level's script: show them all.
  int bars = 0;
  for (GameObject* c : game().simple_canvus->children())
    if (c->get_component<Slider>()) c->set_active(true), ++bars;
  ASSERT_GT(bars, 0);
  for (const ui::Screen& screen : screens()) {
    const float scale = screen.scale();
    const float minimap_left =
        static_cast<float>(screen.width) - (map->viewport_x + map->viewport_width) * scale;
    int checked = 0;
    for (const ui::UiNode& n : ui::layout_ui({game().simple_canvus}, screen)) {
      if (!n.object || (n.object->name() != "goal" && !n.object->get_component<Slider>())) continue;
      ++checked;
      EXPECT_LE(n.rect.x + n.rect.w, minimap_left)
          << n.object->name() << " at " << screen.width << "x" << screen.height;
    }
    EXPECT_EQ(checked, 1 + bars) << "the goal and the bars at " << screen.width << "x"
                                 << screen.height;
  }
}

// A field's goal with its count at the end ("Cut the green wheat  2050 / 2050") keeps its size.
TEST(HudGoal, EveryFieldGoalReadsAtItsOwnSize) {
  FontWidths font;
  if (!font.load()) GTEST_SKIP() << "no " << ui::kUiFontPath;
  for (int level = 1; level <= 20; ++level) {
    if (!state::is_field_level(level)) continue;
    mainmanu_statics::levelno = level;
    runtime::Runtime rt;
    rt.register_scene({3, "gameplay", &build_gameplay});
    ASSERT_TRUE(rt.load_scene_now("gameplay"));
    rt.step_frame();
    GameObject& hud = *static_cast<gameplay*>(rt.find_script("gameplay"))->simple_canvus;
    for (GameObject* c : hud.children())
      if (auto* bar = c->get_component<Slider>()) bar->set_value(bar->max_value());
    ui::Screen screen;
    for (const ui::UiNode& n : ui::layout_ui({&hud}, screen)) {
      if (!n.object || n.object->name() != "goal") continue;
      EXPECT_NE(n.text.find(" / "), std::string::npos) << "level " << level << ": " << n.text;
      EXPECT_LE(font.width(n.text, n.look->text_size * n.scale), n.rect.w - 2 * 0.08f * n.rect.h)
          << "level " << level << ": " << n.text;
    }
  }
}

}  // namespace
}  // namespace furrow::scenes
