/*
 * Steps a runtime one frame at a time and checks on which frame, and in what order, sequences,
 * delayed calls and posted callbacks run. The fixture loads a scene with two recording scripts;
 * the tests start work on them and then count frames. At time scale 1 a frame moves game time by a
 * sixtieth of a second, so an expected frame is the seconds times 60. Results come back through
 * locals captured by reference, or through the journal, which is shared by the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/core/scheduler.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using ::testing::ElementsAre;
using testing::journal;
using testing::Recorder;

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is a static that outlives each test, so lines left by an earlier test must go
    // before the scene's scripts add theirs.
    journal().clear();
    rt.register_scene({0, "one", [this] {
                         // The tests use both pointers straight after SetUp, so the scene must be
                         // built by the time load_scene_now returns.
                         owner = &create_object("owner").add_component<Recorder>();
                         other = &create_object("other").add_component<Recorder>();
                       }});
    rt.load_scene_now(0);
  }
  /// Runs frames until `done` or `limit` frames; the number of the frame it turned true on.
  long frames_until(const bool& done, long limit = 1000) {
    for (long i = 1; i <= limit; ++i) {
      rt.step_frame();
      // The flag is read after the step, so the count is relative to this call: 1 means the first
      // frame stepped here, whatever the runtime's own frame count. A flag that never turns true
      // gives -1.
      if (done) return i;
    }
    return -1;
  }
  runtime::Runtime rt;
  Recorder* owner = nullptr;
  Recorder* other = nullptr;
};

// The wait is taken by value and so lives in the coroutine's frame across the suspension. The flag
// is a reference and must outlive the sequence.
Sequence wait_then_mark(Wait wait, bool& done) {
  co_await wait;
  done = true;
}

TEST_F(Timing, GameWaitOfTwoAndAHalfSecondsEndsOnFrame150) {
  bool done = false;
  owner->start_sequence(wait_then_mark(game_seconds(2.5f), done));
  EXPECT_EQ(frames_until(done), 150);
}

TEST_F(Timing, SequenceRunsToItsFirstWaitAtOnce) {
  std::vector<int> steps;
  // The coroutine reaches its captures through the lambda object, so the lambda is kept in a named
  // local that outlives the sequence. Calling a temporary lambda would leave the captures dangling
  // after the first wait.
  auto seq = [&]() -> Sequence {
    steps.push_back(1);
    co_await game_seconds(1);
    steps.push_back(2);
  };
  owner->start_sequence(seq());
  EXPECT_THAT(steps, ElementsAre(1));
  for (int i = 0; i < 60; ++i) rt.step_frame();
  EXPECT_THAT(steps, ElementsAre(1, 2));
}

TEST_F(Timing, GameWaitFreezesAtTimeScaleZeroWhileRealWaitRunsOn) {
  bool game_done = false, real_done = false;
  owner->start_sequence(wait_then_mark(game_seconds(1), game_done));
  owner->start_sequence(wait_then_mark(real_seconds(1), real_done));
  rt.set_time_scale(0);
  EXPECT_EQ(frames_until(real_done), 60);
  for (int i = 0; i < 600; ++i) rt.step_frame();
  EXPECT_FALSE(game_done);
  rt.set_time_scale(1);
  // The full 60 frames are still to run, because none of the 660 frames stepped at scale zero
  // counted towards the game wait.
  EXPECT_EQ(frames_until(game_done), 60);
}

TEST_F(Timing, SequenceEndsWhenItsObjectIsDeactivatedEvenFromItsOwnStep) {
  bool done = false;
  owner->start_sequence(wait_then_mark(game_seconds(1), done));
  for (int i = 0; i < 30; ++i) rt.step_frame();
  // This falls halfway through the 60-frame wait. Switching off and on again with no frame between
  // must still end the sequence, so the scheduler cannot rely on seeing the object inactive at the
  // next step.
  owner->game_object().set_active(false);
  owner->game_object().set_active(true);
  EXPECT_EQ(frames_until(done, 200), -1) << "reactivating does not bring it back";
  EXPECT_EQ(rt.scheduler().sequence_count(), 0u);

  int after = 0;
  auto self_stopping = [&]() -> Sequence {
    co_await game_seconds(0.5f);
    owner->game_object().set_active(false);
    ++after;  // the step runs on to its next wait, and no further
    co_await game_seconds(0.5f);
    ++after;
  };
  owner->start_sequence(self_stopping());
  for (int i = 0; i < 200; ++i) rt.step_frame();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(rt.scheduler().sequence_count(), 0u);
}

TEST_F(Timing, SequenceStartedOnAnInactiveObjectIsDropped) {
  bool done = false;
  owner->game_object().set_active(false);
  // A wait of zero would be over by the next frame, so a flag still false after one step means the
  // sequence was dropped, not that it is still waiting.
  owner->start_sequence(wait_then_mark(game_seconds(0), done));
  rt.step_frame();
  EXPECT_FALSE(done);
}

TEST_F(Timing, DelayedCallsRunDueFirstAndCancelDropsEveryPendingCallOfTheName) {
  std::vector<std::string> calls;
  owner->invoke("load", 0.5f, [&] { calls.push_back("load@0.5"); });
  owner->invoke("load", 1.0f, [&] { calls.push_back("load@1"); });
  owner->invoke("other", 0.25f, [&] { calls.push_back("other"); });
  other->invoke("load", 0.75f, [&] { calls.push_back("other's load"); });
  for (int i = 0; i < 15; ++i) rt.step_frame();  // 0.25 s
  EXPECT_THAT(calls, ElementsAre("other"));
  // Both of the owner's "load" calls are still pending at frame 15, due on frames 30 and 60, and
  // both go. The other script's call of the same name, due on frame 45, stays: cancelling reaches
  // only the calls of the script it is made on.
  owner->cancel_invoke("load");
  for (int i = 0; i < 120; ++i) rt.step_frame();
  EXPECT_THAT(calls, ElementsAre("other", "other's load"));
}

TEST_F(Timing, AFrameRunsUpdatesThenSequencesThenDelayedCallsInTheOrderMade) {
  // All due on frame 60. Call b was made before the sequences, call a after them: the phase
  // decides first, then the order made.
  owner->invoke("b", 1.0f, [] { journal().push_back("call b"); });
  auto mark = [](const char* what) -> Sequence {
    co_await game_seconds(1);
    journal().push_back(what);
  };
  owner->start_sequence(mark("sequence 1"));
  other->start_sequence(mark("sequence 2"));
  other->invoke("a", 1.0f, [] { journal().push_back("call a"); });
  for (int i = 0; i < 59; ++i) rt.step_frame();
  // Logging starts only for the frame under test, and the clear drops the notes from loading and
  // starting. The other script's updates are not logged, so just one update line is expected.
  owner->log_updates = true;
  journal().clear();
  rt.step_frame();
  EXPECT_THAT(journal(),
              ElementsAre("owner update", "sequence 1", "sequence 2", "call b", "call a"));
}

TEST_F(Timing, ACallDueNowRunsInThisFramesDelayedCallsNotAFrameLate) {
  // After ten frames: calls made between frames, from frame 20's update and from a sequence
  // that wakes on frame 40, each due now or some whole frames on. Each runs on the first frame
  // whose game time reaches it, after that frame's updates and sequences: not a frame late.
  struct Made {
    const char* from;
    float seconds;
    long runs_on;
    long ran_on = -1;
  };
  // Frames expected: made after frame 10, 0 s gives 11 and 0.5 s gives 10 + 30 = 40. From the
  // update of frame 20, 0 s gives 20 and 1 s gives 80. The sequence wakes on 10 + 30 = 40, so its
  // calls run on 40 and 40 + 15 = 55.
  std::vector<Made> made = {{"between frames", 0, 11}, {"between frames", 0.5f, 40},
                            {"update", 0, 20},         {"update", 1.0f, 80},
                            {"sequence", 0, 40},       {"sequence", 0.25f, 55}};
  const auto make = [&](std::size_t i) {
    // The index is captured by value because the parameter is gone by the time the call runs. A
    // call that never runs leaves ran_on at -1, which matches no expected frame.
    owner->invoke("call", made[i].seconds, [&, i] { made[i].ran_on = rt.frame_count(); });
  };
  for (int i = 0; i < 10; ++i) rt.step_frame();
  make(0);
  make(1);
  owner->during_update = [&] {
    if (rt.frame_count() != 20) return;
    make(2);
    make(3);
  };
  auto seq = [&]() -> Sequence {
    co_await game_seconds(0.5f);
    make(4);
    make(5);
  };
  owner->start_sequence(seq());
  for (int i = 0; i < 120; ++i) rt.step_frame();
  for (const Made& m : made) EXPECT_EQ(m.ran_on, m.runs_on) << m.from << ", " << m.seconds << " s";
}

TEST_F(Timing, DelayedCallsFollowGameTimeAndSurviveDeactivation) {
  int runs = 0;
  owner->invoke("check", 0.15f, [&] { ++runs; });
  owner->game_object().set_active(false);
  rt.set_time_scale(0);
  for (int i = 0; i < 60; ++i) rt.step_frame();
  EXPECT_EQ(runs, 0);
  rt.set_time_scale(1);
  // 0.15 s is nine frames, all of them still owed after the 60 frozen ones.
  for (int i = 0; i < 9; ++i) rt.step_frame();
  EXPECT_EQ(runs, 1);
}

TEST_F(Timing, CallbacksPostedFromAnotherThreadRunOnTheMainThreadNextFrame) {
  const auto main_id = std::this_thread::get_id();
  std::thread::id ran_on;
  std::thread worker([&] { post_to_main_thread([&] { ran_on = std::this_thread::get_id(); }); });
  // Joining first means the callback is already posted when the frame steps. A default thread id,
  // which stands for no thread, then shows that posting alone did not run it.
  worker.join();
  EXPECT_EQ(ran_on, std::thread::id());
  rt.step_frame();
  EXPECT_EQ(ran_on, main_id);
}

}  // namespace
}  // namespace furrow
