// The menu's screens as the player sees them: laid out by the UI over the live menu scene.

#include <gtest/gtest.h>

#include <string_view>

#include "runtime/ui/ui_session.h"
#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

class MenuScreens : public MenuTest {
 protected:
  /// The shown element of that name, laid out anew; null when none is shown.
  const ui::UiNode* shown(std::string_view name) {
    for (const ui::UiNode& n : session.refresh())
      if (n.object && n.object->name() == name) return &n;
    return nullptr;
  }

  ui::UiSession session{rt};
};

// Laid out only now and then, as a slow screen draws it, the bar still keeps the sequence's time.
TEST_F(MenuScreens, TheLoadingBarFillsOverTheWholeLoadingSequence) {
  prefs::set_int("levels", 2);
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno2"));
  EXPECT_EQ(shown("progress"), nullptr) << "the ad break comes first";
  frames(150);
  const ui::UiNode* bar = shown("progress");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->fill, 2.5f / 6.5f, 0.01f);
  frames(120);
  EXPECT_NEAR(shown("progress")->fill, 4.5f / 6.5f, 0.01f);
  frames(119);
  EXPECT_NEAR(shown("progress")->fill, 1.0f, 0.01f);
}

}  // namespace
}  // namespace furrow::testing
