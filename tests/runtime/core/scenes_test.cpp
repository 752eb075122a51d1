/*
 * Checks how scenes are swapped and how runtimes take each other's place. load_scene_now() swaps
 * at once, while scenes::load() leaves a request that step_frame() carries out at its end. Calls
 * such as time::set_time_scale() go to the current runtime, which is the inner one while two are
 * nested; with none alive that call ends the program with a message, while a post is dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/core/runtime.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using ::testing::ElementsAre;
using testing::journal;
using testing::Recorder;

class Keeper : public Recorder {
 public:
  // Survival is asked for in awake, so a keeper is marked as soon as its scene is loaded, before a
  // later load could discard it.
  void awake() override {
    Recorder::awake();
    game_object().dont_destroy_on_load();
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    rt.register_scene({0, "boot", [] {
                         create_object("keeper").add_component<Keeper>();
                         create_object("boot_only").add_component<Recorder>();
                       }});
    rt.register_scene({1, "menu", [] { create_object("menu_root").add_component<Recorder>(); }});
  }
  runtime::Runtime rt;
};

TEST_F(Scenes, LoadDiscardsTheOldSceneAtTheEndOfTheFrameButKeepsSurvivors) {
  rt.load_scene_now(0);
  rt.step_frame();
  journal().clear();

  scenes::load("menu");
  EXPECT_EQ(rt.active_scene_name(), "boot") << "loads wait for the end of the frame";
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "menu");
  EXPECT_EQ(scenes::active_index(), 1);
  // The old scene is disabled before the new one awakes, and the keeper writes nothing because it
  // is left running.
  EXPECT_THAT(journal(), ElementsAre("boot_only disable", "menu_root awake", "menu_root enable"));
  EXPECT_EQ(rt.find_path("boot_only"), nullptr);
  ASSERT_NE(rt.find_path("keeper"), nullptr);
  EXPECT_NE(rt.find_script("Recorder"), nullptr);

  scenes::load(0);  // a second keeper removes itself the way the ad manager does
  rt.step_frame();
  int keepers = 0;
  rt.for_each_object([&](GameObject& o) { keepers += o.name() == "keeper"; });
  EXPECT_EQ(keepers, 2) << "both exist until the game destroys the duplicate";
}

TEST_F(Scenes, SequencesOfADiscardedSceneEnd) {
  rt.load_scene_now(1);
  auto* r = static_cast<Recorder*>(rt.find_script("Recorder"));
  bool done = false;
  // The coroutine reaches done through this lambda object, so the lambda is kept in a variable
  // that outlives the stepping; a temporary would be gone by the time of a resume.
  auto seq = [&]() -> Sequence {
    co_await game_seconds(0.1f);
    done = true;
  };
  r->start_sequence(seq());
  scenes::load(1);
  // At 60 frames a second this is half a second, well past the 0.1 waited for.
  for (int i = 0; i < 30; ++i) rt.step_frame();
  EXPECT_FALSE(done);
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
  rt.load_scene_now(1);
  scenes::load("nowhere");
  scenes::load(7);
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "menu");
  ASSERT_EQ(rt.error_log().size(), 2u);
  EXPECT_EQ(rt.error_log()[0], "no scene named \"nowhere\"");
}

TEST_F(Scenes, SettingsApplyToTheBootstrapSceneBeforeAwake) {
  rt.register_script(Recorder::info());
  // Set before the scene exists; the value is kept and given to the components that the later load
  // builds.
  EXPECT_TRUE(rt.set_setting("Recorder", "pokes", 7));
  EXPECT_FALSE(rt.set_setting("Recorder", "pokes", true)) << "wrong kind";
  EXPECT_FALSE(rt.set_setting("Recorder", "nothing", 1));
  EXPECT_FALSE(rt.set_setting("Nobody", "pokes", 1));
  rt.load_scene_now(0);
  EXPECT_EQ(static_cast<Recorder*>(rt.find_path("boot_only")->get_component<Recorder>())->pokes, 7);
}

TEST(Runtimes, FrameStepsRunAroundTheScriptsInTheirPlace) {
  journal().clear();
  runtime::Runtime rt;
  rt.register_scene({0, "one", [] { create_object("a").add_component<Recorder>(); }});
  rt.load_scene_now(0);
  // Registered first yet run last: the step's kind decides its place, not the order of adding.
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [] { journal().push_back("present"); });
  rt.add_frame_step(runtime::Runtime::FrameStep::physics, [] { journal().push_back("physics"); });
  journal().clear();
  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("physics", "a start", "present"));
}

TEST(Runtimes, AnInnerRuntimeHandsTheServicesBackWhenItGoes) {
  runtime::Runtime outer;
  {
    runtime::Runtime inner;
    EXPECT_EQ(runtime::Runtime::current(), &inner);
  }
  EXPECT_EQ(runtime::Runtime::current(), &outer);
  time::set_time_scale(0.5f);
  EXPECT_EQ(outer.time_scale(), 0.5f);
}

TEST(Runtimes, PostsFromAnotherThreadReachOnlyWholeRuntimes) {
  // An SDK thread keeps answering while the game's runtimes are made and go away: each post
  // lands in a runtime's queue or is dropped, never in one half made or half gone.
  std::atomic<bool> stop = false;
  std::atomic<int> accepted = 0;
  std::atomic<int> ran = 0;
  std::thread sdk([&] {
    while (!stop)
      if (runtime::Runtime::post_to_current([&] { ++ran; })) ++accepted;
  });
  // Runs on past 300 rounds until a post has landed, in case the thread started late.
  for (int i = 0; i < 300 || accepted == 0; ++i) {
    runtime::Runtime rt;
    rt.step_frame();
  }
  stop = true;
  sdk.join();
  // Compared after join(), since a post may run before its thread has counted it. An accepted post
  // may also go down with its runtime unrun, so ran can be lower.
  EXPECT_LE(ran.load(), accepted.load());
}

TEST(Runtimes, WithNoRuntimeAPostIsDroppedAndAServiceCallStopsWithAMessage) {
  ASSERT_EQ(runtime::Runtime::current(), nullptr);
  EXPECT_FALSE(runtime::Runtime::post_to_current([] {}));
  post_to_main_thread([] {});                      // an SDK answering after the game closed
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // sanitizers run threads of their own
  EXPECT_DEATH(time::set_time_scale(0.5f), "no runtime running");
}

}  // namespace
}  // namespace furrow
