// The menu's screens as the player sees them: laid out by the UI over the live menu scene.

#include <gtest/gtest.h>

#include <string>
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
  /// The shown element of that object, from the last layout; null when it is not shown.
  const ui::UiNode* shown(const GameObject* o) {
    for (const ui::UiNode& n : session.nodes())
      if (n.object == o) return &n;
    return nullptr;
  }
  GameObject& level_button(int level) {
    return *menu().levels_panels->find_child("level" + std::to_string(level));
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

// A locked level hides its big number behind the cover and shows it small under the padlock.
TEST_F(MenuScreens, ALockedLevelShowsItsNumberUnderThePadlockAndAnOpenOneItsOwn) {
  prefs::set_int("levels", 9);
  open_menu();
  ASSERT_TRUE(tap("mainmenutolevelselection"));
  frames(1);
  session.refresh();
  const GameObject& open = level_button(9);
  EXPECT_NE(shown(open.find_child("label")), nullptr);
  EXPECT_EQ(shown(open.find_child("lock")), nullptr);
  const GameObject& locked = level_button(10);
  const GameObject* cover = locked.find_child("lock");
  EXPECT_EQ(shown(locked.find_child("label")), nullptr);
  const ui::UiNode* padlock = shown(cover->find_child("padlock"));
  const ui::UiNode* number = shown(cover->find_child("number"));
  ASSERT_TRUE(padlock && number);
  EXPECT_EQ(number->text, "10");
  EXPECT_GE(number->rect.y, padlock->rect.y + padlock->rect.h);
}

}  // namespace
}  // namespace furrow::testing
