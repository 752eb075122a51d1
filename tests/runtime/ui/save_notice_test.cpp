// The notice that progress is not being saved: each reason once, for its time on the screens of
// play, whatever the store met.

#include "runtime/ui/save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/runtime.h"
#include "runtime/ui/ui_session.h"

namespace furrow::ui {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// The notice on screen as the player reads it, or empty.
std::string told(const std::vector<UiNode>& nodes) {
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    if (nodes[i].text == SaveNotice::kHeading) return nodes[i].text + " " + nodes[i + 1].text;
  }
  return {};
}

TEST(SaveNotice, EachReasonIsToldOnceForItsTimeOnScreensOfPlay) {
  SaveNotice notice;
  std::vector<std::string> causes = {"the disk is full"};
  const Screen screen;
  std::int64_t now = 0;
  // The time `notice` shows at, with `playing` screens up.
  const auto at = [&](std::int64_t ns, bool playing) {
    now = ns;
    std::vector<UiNode> nodes;
    notice.add_to(nodes, screen, causes, now, playing);
    return told(nodes);
  };
  EXPECT_EQ(at(0, false), "") << "not in the start-up scenes";
  const std::string full = "Progress is not being saved: the disk is full";
  EXPECT_EQ(at(3 * kSecond, true), full);
  EXPECT_EQ(at(7 * kSecond, true), full);
  EXPECT_EQ(at(8 * kSecond, false), "") << "a level loading between";
  EXPECT_EQ(at(20 * kSecond, true), full);
  EXPECT_EQ(at(23 * kSecond, true), full) << "the time away did not count";
  EXPECT_EQ(at(24 * kSecond, true), "") << "told for 8 s in all";
  EXPECT_EQ(at(40 * kSecond, true), "") << "and never again";
  causes.push_back("a save failed");
  EXPECT_EQ(at(41 * kSecond, true), "Progress is not being saved: a save failed");
  EXPECT_EQ(at(50 * kSecond, true), "");
}

// The notice keeps clear of what the player presses or reads (the complete panel's "Ad break"
// under its buttons, its stars), lying on a backdrop if need be; where nothing is clear it waits,
// and the time it waits does not use up its time on screen.
TEST(SaveNotice, KeepsClearOfButtonsWordsAndPicturesOrWaitsForRoom) {
  const Screen screen;  // 1280 x 720
  const auto node = [](Rect r, const char* sprite, const char* text) {
    return UiNode{.rect = r, .sprite = sprite, .text = text};
  };
  const std::vector<UiNode> panel = {
      node({0, 0, 1280, 720}, "panel", ""),           // a backdrop the card may lie on
      node({460, 645, 360, 54}, "pill", "Ad break"),  // words at the bottom
      node({380, 540, 90, 90}, "star", ""),           // a picture above them
  };
  SaveNotice notice;
  const std::vector<std::string> causes = {"the disk is full"};
  std::vector<UiNode> nodes = panel;
  notice.add_to(nodes, screen, causes, 0, true);
  ASSERT_EQ(nodes.size(), panel.size() + 3);
  const Rect card = nodes[panel.size()].rect;
  EXPECT_FALSE(card.overlaps(panel[1].rect));
  EXPECT_FALSE(card.overlaps(panel[2].rect));
  EXPECT_GT(card.y, 300) << "as low as it is clear";

  // Words in every row: no room anywhere below the banners.
  SaveNotice waiting;
  std::vector<UiNode> full;
  for (float y = 0; y < 720; y += 60) full.push_back(node({0, y, 1280, 60}, "", "words"));
  for (std::int64_t t = 0; t <= 20 * kSecond; t += kSecond) {
    std::vector<UiNode> crowded = full;
    waiting.add_to(crowded, screen, causes, t, true);
    ASSERT_EQ(told(crowded), "");
  }
  for (const std::int64_t t : {21 * kSecond, 28 * kSecond}) {
    std::vector<UiNode> roomy;
    waiting.add_to(roomy, screen, causes, t, true);
    EXPECT_EQ(told(roomy), "Progress is not being saved: the disk is full")
        << "its 8 s start once it has room";
  }
}

// The desktop's own case: a folder that cannot be written tells so on the menu, not before.
TEST(SaveNotice, UnwritableSaveFolderIsToldOnceTheMenuIsUp) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(testing::TempDir()) / "furrow-notice-not-a-folder";
  std::ofstream(file) << "a file where the folder should be";
  runtime::RuntimeOptions options;
  options.data_dir = file / "furrow";
  runtime::Runtime rt(options);
  for (int index = 0; index < 3; ++index)
    rt.register_scene({index, "s" + std::to_string(index), [] {}});
  UiSession session(rt);
  rt.load_scene_now(1);
  EXPECT_EQ(told(session.refresh()), "");
  rt.load_scene_now(2);
  EXPECT_EQ(told(session.refresh()),
            "Progress is not being saved: the save folder cannot be written");
  fs::remove(file);
}

}  // namespace
}  // namespace furrow::ui
