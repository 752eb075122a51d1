// The menu's screens as the player sees them: laid out by the UI over the live menu scene.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/ui/ui_session.h"
#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

class MenuScreens : public MenuTest {
 protected:
  /// The shown element of that name, laid out anew; nothing when none is shown.
  std::optional<ui::UiNode> shown(std::string_view name) {
    for (const ui::UiNode& n : session.refresh())
      if (n.object && n.object->name() == name) return n;
    return std::nullopt;
  }
  /// The shown element of that object, laid out anew; nothing when it is not shown.
  std::optional<ui::UiNode> shown(const GameObject* o) {
    for (const ui::UiNode& n : session.refresh())
      if (n.object == o) return n;
    return std::nullopt;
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
  EXPECT_FALSE(shown("progress")) << "the ad break comes first";
  frames(150);
  const std::optional<ui::UiNode> bar = shown("progress");
  ASSERT_TRUE(bar);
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
  const GameObject& open = level_button(9);
  EXPECT_TRUE(shown(open.find_child("label")));
  EXPECT_FALSE(shown(open.find_child("lock")));
  const GameObject& locked = level_button(10);
  const GameObject* cover = locked.find_child("lock");
  EXPECT_FALSE(shown(locked.find_child("label")));
  const std::optional<ui::UiNode> padlock = shown(cover->find_child("padlock"));
  const std::optional<ui::UiNode> number = shown(cover->find_child("number"));
  ASSERT_TRUE(padlock && number);
  EXPECT_EQ(number->text, "10");
  EXPECT_GE(number->rect.y, padlock->rect.y + padlock->rect.h);
}

// The price reads as one price, and the notice of a purchase leaves the trolley bought in sight
// (it stands in the middle of the screen) and every button free.
TEST_F(MenuScreens, TheShopShowsAPlainPriceAndItsNoticeClearOfTheTrolleyAndButtons) {
  prefs::set_int("coins", 1200);
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno1"));
  ASSERT_TRUE(tap("right"));
  frames(1);
  const std::optional<ui::UiNode> price = shown("price_txt");
  ASSERT_TRUE(price);
  EXPECT_EQ(price->text, "1000$");
  EXPECT_EQ(price->sprite, "") << "no coin beside a price in dollars";
  ASSERT_TRUE(tap("buyy"));
  frames(1);
  const std::optional<ui::UiNode> notice = shown(menu().purchasimg);
  ASSERT_TRUE(notice);
  EXPECT_GT(notice->rect.y, 0.68f * session.screen().height) << "over the trolley";
  for (const ui::UiNode& n : session.nodes()) {
    if (n.button) {
      EXPECT_FALSE(notice->rect.overlaps(n.rect)) << "over " << ui::describe_button(n.button);
    }
  }
}

// The shop's title card stands clear of the coin counter beside it, down to a 4:3 screen.
TEST_F(MenuScreens, TheShopTitleLeavesTheCoinCounterFree) {
  open_menu();
  ASSERT_TRUE(tap("play"));
  ASSERT_TRUE(tap("levelno1"));
  frames(1);
  for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}}) {
    ui::Screen screen;
    screen.width = w;
    screen.height = h;
    session.set_screen(screen);
    const std::optional<ui::UiNode> title = shown("title_card");
    const std::optional<ui::UiNode> coins = shown(&menu().cointxt->game_object());
    ASSERT_TRUE(title && coins);
    EXPECT_FALSE(title->rect.overlaps(coins->rect)) << w << "x" << h;
  }
}

// A long label ("+500 coins", "Privacy policy") shrinks inside its button's ends, not up to them.
TEST_F(MenuScreens, ButtonLabelsKeepAMarginAtBothEnds) {
  open_menu();
  const std::vector<ui::UiNode>& nodes = session.refresh();
  int labels = 0;
  for (const ui::UiNode& label : nodes) {
    if (!label.object || label.object->name() != "label") continue;
    for (const ui::UiNode& b : nodes) {
      if (b.object != label.object->parent() || !b.button) continue;
      ++labels;
      const float margin = 0.2f * b.rect.h;
      EXPECT_GE(label.rect.x, b.rect.x + margin) << label.text;
      EXPECT_LE(label.rect.x + label.rect.w, b.rect.x + b.rect.w - margin) << label.text;
    }
  }
  EXPECT_EQ(labels, 6) << "the main menu's six buttons with words";
}

}  // namespace
}  // namespace furrow::testing
