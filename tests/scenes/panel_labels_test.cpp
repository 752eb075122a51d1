// The pause and level-complete panels' buttons show their words at the size they ask for: a
// label too long for its button is drawn smaller, and one row of buttons with words of three
// sizes looks unfinished.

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
#include "runtime/core/runtime.h"
#include "runtime/ui/ui_layout.h"
#include "scenes/scenes.h"

namespace furrow::scenes {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The UI font's advance widths, as the window measures a text.
class FontWidths {
 public:
  bool load() {
    std::ifstream in(kFontPath, std::ios::binary);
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

TEST(PanelLabels, EveryPanelButtonShowsItsWordsAtTheirOwnSize) {
  FontWidths font;
  if (!font.load()) GTEST_SKIP() << "no " << kFontPath;
  mainmanu_statics::levelno = 0;
  runtime::Runtime rt;
  rt.register_scene({3, "gameplay", &build_gameplay});
  ASSERT_TRUE(rt.load_scene_now("gameplay"));
  auto& g = *static_cast<gameplay*>(rt.find_script("gameplay"));
  auto& driver = *static_cast<character*>(rt.find_script("character"));
  for (GameObject* panel : {g.pasuse_pnl, g.complete_pnl, driver.pasuse_pnl}) {
    panel->set_active(true);
    for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}}) {
      ui::Screen screen;
      screen.width = w;
      screen.height = h;
      int labels = 0;
      for (const ui::UiNode& n : ui::layout_ui({panel}, screen)) {
        if (!n.object || n.object->name() != "label" || !n.look) continue;
        ++labels;
        // The window keeps a text 8% of its height clear of either end of its place.
        const float room = n.rect.w - 2 * 0.08f * n.rect.h;
        EXPECT_LE(font.width(n.text, n.look->text_size * n.scale), room)
            << panel->name() << " \"" << n.text << "\" at " << screen.width << "x" << screen.height;
      }
      EXPECT_EQ(labels, 3) << panel->name();
    }
    panel->set_active(false);
  }
}

}  // namespace
}  // namespace furrow::scenes
