// [Scenario][Replay] A replay's file: what is written reads back exactly, and a file that is not
// one, is damaged or comes from another build is refused with its reason.

#include "runtime/scenario/replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace furrow::scenario {
namespace {

using ::testing::HasSubstr;

// A small replay with values that are hard to keep in text: a negative zero, a tiny 1e-30, and
// steers that differ only in their last bits. The other tests change or damage copies of it.
Replay sample() {
  Replay r;
  r.build = "1.0-abc";
  r.screen_width = 1280;
  r.screen_height = 720;
  // Frame -1 marks lines that run before the first frame is counted.
  r.lines = {{-1, "set mainmanu.levelno 3"},
             {-1, "start gameplay"},
             {0, "tap x.y"},
             {42, "finger down 0.5 0.5"}};
  runtime::PlayerInput walk;
  walk.walk_to_target = true;
  walk.target_x = -3;
  walk.run = true;
  // Inputs are listed only at the frames where they change, so the gaps between 1, 90, 91, 92 and
  // 95 are part of what must survive.
  r.inputs = {{1, walk},
              {90, {.throttle = 1, .steer = -0.1234567f, .brake = 0.5f}},
              {91, {.throttle = -0.0f, .walk_x = 1e-30f, .walk_z = -1}},
              // A wheel trimmed a hair: kept as the bits that changed.
              {92, {.throttle = -0.0f, .steer = 0.3000001f, .walk_x = 1e-30f, .walk_z = -1}},
              {95, {.throttle = -0.0f, .steer = 0.3000002f, .walk_x = 1e-30f, .walk_z = -1}}};
  r.end_frame = 120;
  r.end_hash = 0x0123456789abcdefull;
  return r;
}

TEST(Replay, ReadsBackBitForBit) {
  const Replay r = sample();
  std::string why;
  const auto back = Replay::parse(r.to_text(), "1.0-abc", why);
  ASSERT_TRUE(back) << why;
  // Equal texts alone could hide a value lost in writing, since both sides would lack it. The
  // checks below therefore compare single fields with the original numbers.
  EXPECT_EQ(back->to_text(), r.to_text());
  ASSERT_EQ(back->inputs.size(), 5u);
  // The frame is written as a step from the previous input, here 95 - 92 = 3.
  EXPECT_THAT(r.to_text(), HasSubstr("input +3 s=^"));
  EXPECT_EQ(back->inputs[4].frame, 95);
  EXPECT_EQ(back->inputs[4].input.steer, 0.3000002f);
  EXPECT_EQ(back->inputs[1].input.steer, -0.1234567f);
  // -0.0f == 0.0f is true, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(back->inputs[2].input.throttle)) << "even the sign of a zero";
  EXPECT_EQ(back->inputs[2].input.walk_x, 1e-30f);
  EXPECT_TRUE(back->inputs[0].input.walk_to_target);
  EXPECT_EQ(back->lines[3].frame, 42);
  EXPECT_EQ(back->end_hash, 0x0123456789abcdefull);
}

// Frames become waits between lines: frame 0 gives `frames 0`, the step from 0 to 42 gives `frames
// 42`, and the rest up to the end frame is 120 - 42 = 78. The closing print shows the hash to
// compare with the recorded one.
TEST(Replay, PlaysTheLinesAtTheirFramesToTheEnd) {
  EXPECT_EQ(sample().to_scenario(),
            "# Played back from a replay.\n"
            "set mainmanu.levelno 3\n"
            "start gameplay\n"
            "frames 0\n"
            "tap x.y\n"
            "frames 42\n"
            "finger down 0.5 0.5\n"
            "frames 78\n"
            "print physics hash\n");
}

// A window's run: its fingers come back on the very pixels they touched, and the heading its
// camera gave the walk is kept beside the input.
TEST(ReplayRecorder, KeepsAWindowsFingersAndWalkHeadingExactly) {
  // The recorder must be attached to the session before any input is gathered, or that input would
  // not be in the replay.
  runtime::GameSession session({});
  ReplayRecorder recorder(session, "1.0-abc", 1366, 768);
  // Corners, fractions of a pixel and the centre: places where dividing by the window size and
  // multiplying back could miss the exact value.
  constexpr float kPixels[][2] = {{637, 411}, {1, 767}, {1365.5f, 0.25f}, {683, 384}};
  for (const auto& p : kPixels) recorder.note_finger(2, 'd', p[0], p[1]);
  recorder.note_finger(1, 'u', 0, 0);
  // Must come before gather(), since the heading is stored with the input gathered next.
  session.physics().set_walk_heading(-37.25f);
  session.input().gather();
  std::string why;
  const auto back = Replay::parse(recorder.finish().to_text(), "1.0-abc", why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->lines.size(), std::size(kPixels) + 1);
  for (std::size_t i = 0; i < std::size(kPixels); ++i) {
    // Positions are stored as fractions of the window, so 683 of 1366 is 0.5. The comparison is
    // exact, which requires the text to carry enough digits for each float.
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(back->lines[i].text.c_str(), "finger2 down %f %f", &x, &y), 2)
        << back->lines[i].text;
    EXPECT_EQ(x * 1366.0f, kPixels[i][0]) << back->lines[i].text;
    EXPECT_EQ(y * 768.0f, kPixels[i][1]) << back->lines[i].text;
  }
  // The first finger is written without a number, and lifting it needs no position.
  EXPECT_EQ(back->lines.back().text, "finger up");
  ASSERT_EQ(back->inputs.size(), 1u);
  EXPECT_EQ(back->inputs[0].walk_heading, -37.25f);
}

// The process id in the folder name keeps test processes running at the same time apart.
TEST(ReplayFile, IsReplacedWholeAndAFolderMissingIsSaid) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("furrow-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string why;
  ASSERT_TRUE(write_file_atomically(dir / "best.replay", "old", why)) << why;
  ASSERT_TRUE(write_file_atomically(dir / "best.replay", "new run", why)) << why;
  std::ifstream in(dir / "best.replay");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new run");
  // The partial file is only a step on the way and must not remain after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir / "best.replay.partial"));
  // The folder "gone" was not created, and the writer reports that instead of making it.
  EXPECT_FALSE(write_file_atomically(dir / "gone" / "best.replay", "x", why));
  EXPECT_THAT(why, HasSubstr("cannot write"));
  std::filesystem::remove_all(dir);
}

// A best run's poses read back to the millimetre and the ten-thousandth, a trolley coming and
// going between them.
TEST(Replay, KeepsABestRunsPosesForItsGhost) {
  Replay r = sample();
  r.run_seconds = 64.25;
  // Turns about two axes, so a format that kept only the heading would fail.
  const Quat turn = Quat::angle_axis(-123.4f, {0, 1, 0}) * Quat::angle_axis(3, {1, 0, 0});
  r.poses = {{{-12.3456f, 0.5f, 987.654f}, turn, false, {}, {}},
             {{-12.0f, 0.52f, 990.0f}, turn, true, {-14.5f, 0.4f, 985.0f}, turn.inverse()},
             {{-11.0f, 0.5f, 1000.0f}, {}, false, {}, {}}};
  std::string why;
  const auto back = Replay::parse(r.to_text(), "1.0-abc", why);
  ASSERT_TRUE(back) << why;
  EXPECT_NEAR(back->run_seconds, 64.25, 1e-6);
  ASSERT_EQ(back->poses.size(), r.poses.size());
  for (std::size_t i = 0; i < r.poses.size(); ++i) {
    const GhostPose &a = r.poses[i], &b = back->poses[i];
    EXPECT_EQ(b.trolley, a.trolley);
    // A quaternion and its negative describe the same turn, so the size of their dot product is
    // compared: it is 1 for equal turns whichever sign came back.
    const auto same_turn = [](Quat p, Quat q) {
      return std::fabs(p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z);
    };
    EXPECT_LT((a.tractor_at - b.tractor_at).length(), 1e-3f) << i;
    EXPECT_NEAR(same_turn(a.tractor_turn, b.tractor_turn), 1, 1e-4) << i;
    // Without a trolley its position and turn mean nothing, so they are not compared.
    if (!a.trolley) continue;
    EXPECT_LT((a.trolley_at - b.trolley_at).length(), 1e-3f) << i;
    EXPECT_NEAR(same_turn(a.trolley_turn, b.trolley_turn), 1, 1e-4) << i;
  }
}

// One way to spoil a good replay text and the reason expected. edit is a plain function pointer,
// so its lambdas cannot capture anything.
struct Refusal {
  const char* name;
  std::string (*edit)(std::string text);
  const char* says;
};

class ReplayRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefused, WithItsReason) {
  std::string why;
  EXPECT_FALSE(Replay::parse(GetParam().edit(sample().to_text()), "1.0-abc", why));
  EXPECT_THAT(why, HasSubstr(GetParam().says));
}

// The damage ranges from a file cut in half to a single digit or the last byte. The other build's
// name has the same length, and the reason given must be the build, not damage, although the text
// was edited as well.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayRefused,
    ::testing::Values(
        Refusal{"Empty", [](std::string) { return std::string(); }, "not a Furrow replay"},
        Refusal{"AScenario", [](std::string) { return std::string("start gameplay\n"); },
                "not a Furrow replay"},
        Refusal{"AnotherBuild",
                [](std::string t) { return t.replace(t.find("1.0-abc"), 7, "1.0-abd"); },
                "recorded by another build"},
        Refusal{"CutShort", [](std::string t) { return t.substr(0, t.size() / 2); }, "damaged"},
        Refusal{"LastByteGone", [](std::string t) { return t.substr(0, t.size() - 1); }, "damaged"},
        Refusal{"OneDigitChanged",
                [](std::string t) { return t.replace(t.find("at 42"), 5, "at 43"); }, "damaged"},
        Refusal{"AScreenshotLine",
                [](std::string) {
                  // Written out anew instead of edited as text, so the file is well formed and is
                  // refused for the line it holds, not as damaged.
                  Replay r = sample();
                  r.lines.push_back({50, "screenshot /tmp/anywhere.png"});
                  return r.to_text();
                },
                "a replay holds no screenshot line"},
        Refusal{"NoCheck", [](std::string t) { return t.substr(0, t.find("check ")); }, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow::scenario
