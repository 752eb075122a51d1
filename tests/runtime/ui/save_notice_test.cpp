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
