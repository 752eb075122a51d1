// A run: its output and exit status, the set-up block, the time commands and extensions.

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "tests/runtime/scenario/case_names.h"
#include "tests/runtime/scenario/fixture.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Output rules shown here: say prints its text without the quotes or the trailing comment, print
// writes subject = value, and a passed expectation prints nothing itself. The tally counts the two
// expect lines and leaves out say, print and frames.
TEST_F(ScenarioRun, PassingRunPrintsAndSaysThenTalliesLast) {
  EXPECT_EQ(run("say \"Level 3 starts\"  # narrated\n"
                "expect scene == bootstrap\n"
                "print probe.label.text\n"
                "frames 2\n"
                "print probe.ticks\n"
                "expect probe.ticks >= 2\n"),
            0)
      << err.str();
  EXPECT_EQ(out.str(),
            "Level 3 starts\nprobe.label.text = hi\nprobe.ticks = 2\n2 passed, 0 failed\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, FailedExpectationStopsTheRunWithFileLineExpectedAndGot) {
  EXPECT_EQ(run("expect scene == bootstrap\n"
                "frames 2\n"
                "expect probe.ticks == 5\n"
                "say not reached\n"
                "expect scene == bootstrap\n"),
            1);
  EXPECT_EQ(err.str(), "test.scn:3: expected probe.ticks == 5, got 2\n");
  EXPECT_EQ(out.str(), "1 passed, 1 failed\n");
  EXPECT_EQ(rt.frame_count(), 2);
}

// A command that cannot be carried out gives exit status 1 yet adds nothing to the failed count.
// The tally then reads "1 passed, 0 failed", so callers must judge a run by its exit status and
// not by the tally.
TEST_F(ScenarioRun, FailedCommandStopsTheRunAndCountsOnlyExpectations) {
  EXPECT_EQ(run("expect probe.panel inactive\ntap probe.hidden_op\nexpect scene == x\n"), 1);
  EXPECT_EQ(err.str(),
            "test.scn:2: no button bound to probe.hidden_op is active in the "
            "hierarchy and interactable\n");
  EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

// Scene next has no gameplay script. A subject that cannot be read counts as a failed expectation;
// it is not taken as 0, which would have made this line pass.
TEST_F(ScenarioRun, UnreadableSubjectFailsTheExpectationWithTheReason) {
  EXPECT_EQ(run("start next\nexpect gameplay.enters == 0\n"), 1);
  EXPECT_EQ(err.str(),
            "test.scn:2: expected gameplay.enters == 0, but gameplay.enters cannot be read: no "
            "gameplay script in the scene\n");
  EXPECT_EQ(out.str(), "0 passed, 1 failed\n");
}

// Preferences, static fields, device values and settings written before the first time command are
// applied ahead of boot, even below an expect line. probe::awake copies what it finds into the
// seen_ fields, so 250, 7, 1024 and 5 there prove the order. An instance field such as flag needs
// a live probe and is set after boot. The later set pref follows frames 1 and runs in its place.
TEST_F(ScenarioRun, SetUpBlockTakesEffectBeforeTheBootstrapSceneIsCreated) {
  EXPECT_EQ(run("expect scene == bootstrap  # runs after boot, though written first\n"
                "set pref coins 250\n"
                "set probe.level 7\n"
                "device ram 1024\n"
                "setting probe.count 5\n"
                "set probe.flag true      # a script field: after boot\n"
                "expect probe.seen_pref == 250\n"
                "expect probe.seen_level == 7\n"
                "expect probe.seen_ram == 1024\n"
                "expect probe.seen_count == 5\n"
                "expect probe.flag == true\n"
                "frames 1\n"
                "set pref coins 300\n"
                "expect pref coins == 300\n"),
            0)
      << err.str();
  EXPECT_EQ(the_probe().count, 5);
}

// awakes is static and survives the scene change: one awake from bootstrap and one from next make
// 2. The frame count of 0 shows that the load does not wait for a frame.
TEST_F(ScenarioRun, StartBootsTheBootstrapSceneThenLoadsTheSceneAtOnce) {
  EXPECT_EQ(run("start next\nexpect scene == next\nexpect probe.awakes == 2\n"), 0) << err.str();
  EXPECT_EQ(rt.frame_count(), 0);
}

TEST_F(ScenarioRun, StartOfAnUnknownSceneIsASyntaxError) {
  EXPECT_EQ(run("# no such scene\nstart nowhere\n"), 2);
  EXPECT_EQ(err.str(), "test.scn:2: start: unknown scene 'nowhere'\n");
}

struct Timing {
  const char* line;
  long frames;
};

class TimeCommands : public ScenarioRun, public ::testing::WithParamInterface<Timing> {};

TEST_P(TimeCommands, RunWholeFramesOfOneSixtiethSecond) {
  EXPECT_EQ(run(GetParam().line), 0) << err.str();
  EXPECT_EQ(rt.frame_count(), GetParam().frames);
}

// Seconds are multiplied by 60 and a part of a frame counts as a whole one: 0.1 s gives 6 frames,
// 0.01 s is 0.6 of a frame and gives 1, and even 0.00000001 s gives 1, while exactly 0 gives none.
// until tests its condition before the first frame, so one that already holds costs 0 frames.
INSTANTIATE_TEST_SUITE_P(Lines, TimeCommands,
                         ::testing::Values(Timing{"frames 0", 0}, Timing{"frames 7", 7},
                                           Timing{"wait 0.1", 6}, Timing{"wait 2.5", 150},
                                           Timing{"wait 0.01", 1}, Timing{"wait 1", 60},
                                           Timing{"wait 0.00000001", 1}, Timing{"wait 0", 0},
                                           Timing{"until probe.ticks >= 30", 30},
                                           Timing{"until scene == bootstrap", 0}),
                         NamedBy<&Timing::line>());

// The limit of 1 s is 60 frames, and each adds one tick, so the last value is 60. until is a
// command and not an expectation, which leaves the tally at 0 and 0.
TEST_F(ScenarioRun, UntilFailsAfterItsLimitWithTheLastValue) {
  EXPECT_EQ(run("until probe.ticks >= 1000 within 1\nsay not reached\n"), 1);
  EXPECT_EQ(rt.frame_count(), 60);
  EXPECT_EQ(err.str(), "test.scn:1: until probe.ticks >= 1000: did not hold within 1 s; got 60\n");
  EXPECT_EQ(out.str(), "0 passed, 0 failed\n");
}

// An unreadable subject does not end until early: it is tried for the full limit, 0.05 * 60 = 3
// frames, and the last reason takes the place of a value in the message.
TEST_F(ScenarioRun, UntilWaitsThroughASubjectThatCannotBeReadYet) {
  EXPECT_EQ(run("start next\nuntil gameplay.enters == 0 within 0.05\n"), 1);
  EXPECT_THAT(err.str(), HasSubstr("did not hold within 0.05 s; no gameplay script in the scene"));
  EXPECT_EQ(rt.frame_count(), 3);
}

TEST_F(ScenarioRun, FilesMayStartWithAByteOrderMarkAndEndLinesWithCrLf) {
  const std::string path = ::testing::TempDir() + "/bom.scn";
  // Binary mode keeps the \r\n bytes as written. The literal is split after \xBF because the f of
  // "frames" is a hex digit and would be read as part of the escape.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                           "frames 1\r\nexpect scene == bootstrap\r\n";
  EXPECT_EQ(runner.run(path), 0) << err.str();
  EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
  std::remove(path.c_str());
}

// Quitting is no failure by itself: frames 5 leaves a note on the error stream, and the status
// stays 0. The second run boots again from bootstrap and shows that a false expectation after the
// quit still fails.
TEST_F(ScenarioRun, AfterTheGameQuitsNoFrameRunsButEveryCheckStill) {
  EXPECT_EQ(run("call probe.quit\nframes 5\nexpect quit == true\nsay still here\n"), 0)
      << err.str();
  EXPECT_EQ(rt.frame_count(), 0);
  EXPECT_EQ(out.str(), "still here\n1 passed, 0 failed\n");
  EXPECT_EQ(err.str(), "test.scn:2: note: the game quit; no further frames run\n");

  EXPECT_EQ(run("call probe.quit\nwait 1\nexpect scene == next\n"), 1);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:3: expected scene == next, got bootstrap"));
}

// After a quit no frame can change the value, so until gives up at once with the value it has. If
// the condition already holds, as quit == true does, it passes.
TEST_F(ScenarioRun, UntilFailsWhenTheGameQuitsBeforeItHeld) {
  EXPECT_EQ(run("frames 2\ncall probe.quit\nuntil probe.ticks >= 10\n"), 1);
  EXPECT_EQ(err.str(),
            "test.scn:3: until probe.ticks >= 10: the game quit before it held; got 2\n");
  EXPECT_EQ(run("call probe.quit\nuntil quit == true\n"), 0) << err.str();
}

TEST_F(ScenarioRun, AFaultInTheGameFailsTheRunningLine) {
  EXPECT_EQ(run("frames 1\ncall probe.fail\nexpect scene == bootstrap\n"), 1);
  EXPECT_EQ(err.str(), "test.scn:2: the game failed: the patch list is empty\n");
  EXPECT_EQ(out.str(), "0 passed, 0 failed\n");
}

// update throws when ticks reaches fail_at, so the third of the 60 frames of wait 1 fails. The
// error carries the line of the time command, not the line that set the field.
TEST_F(ScenarioRun, AFaultDuringAFrameFailsTheTimeCommand) {
  EXPECT_EQ(run("set probe.fail_at 3\nexpect probe.ticks == 0\nwait 1\n"), 1);
  EXPECT_EQ(err.str(), "test.scn:3: the game failed: a frame went wrong\n");
  EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

TEST_F(ScenarioRun, ExtensionsAddCommandsSubjectsAndABootHook) {
  // The command writes this string and the subject reads it. Shared ownership keeps it alive for
  // as long as either of the stored lambdas exists.
  auto mode = std::make_shared<std::string>("auto");
  scenario::Extension ext;
  ext.commands.push_back(
      {"fake", scenario::Placement::setup_only, [mode](const scenario::Words& a) {
         if (a.size() != 1) throw scenario::SyntaxError("expected fake MODE");
         // m copies the word, since the action runs after the call that received the word list has
         // returned.
         return scenario::Action([mode, m = a[0]] {
           events().push_back("fake " + m);
           *mode = m;
         });
       }});
  ext.commands.push_back({"poke", scenario::Placement::anywhere, [](const scenario::Words&) {
                            return scenario::Action([] { events().push_back("poke"); });
                          }});
  ext.subjects.push_back({"fake", [mode](const scenario::Words& a) {
                            if (a != scenario::Words{"mode"})
                              throw scenario::SyntaxError("expected fake mode");
                            return scenario::Reader([mode] { return *mode; });
                          }});
  ext.before_boot = [] { events().push_back("hook"); };
  runner.add_extension(std::move(ext));

  EXPECT_EQ(run("poke\nfake manual\nexpect fake mode == manual\nframes 1\npoke\n"), 0) << err.str();
  // poke is written first but may stand anywhere, so it runs after boot, while the setup_only line
  // moves ahead of it. The boot hook comes between the set-up lines and the first awake.
  EXPECT_THAT(events(), ElementsAre("fake manual", "hook", "awake", "poke", "poke"));
}

TEST_F(ScenarioRun, ExtensionLinesAreCheckedBeforeAnyFrame) {
  scenario::Extension ext;
  ext.commands.push_back({"fake", scenario::Placement::setup_only, [](const scenario::Words& a) {
                            if (a.empty()) throw scenario::SyntaxError("expected fake MODE");
                            return scenario::Action([] {});
                          }});
  runner.add_extension(std::move(ext));
  EXPECT_EQ(run("frames 1\nfake manual\n"), 2);
  EXPECT_EQ(
      err.str(),
      "test.scn:2: fake belongs in the set-up block, before the first frames, wait or until\n");
  EXPECT_EQ(run("fake\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:1: expected fake MODE"));
  // Neither rejected script got as far as creating a scene, although the first one has a valid
  // line before the bad one.
  EXPECT_THAT(events(), Not(::testing::Contains("awake")));
}

// The handlers are left empty because the name alone must cause the refusal, at registration and
// before any script is read.
TEST_F(ScenarioRun, ExtensionsCannotTakeTheLanguagesKeywords) {
  scenario::Extension set_again;
  set_again.commands.push_back({"set", scenario::Placement::anywhere, {}});
  EXPECT_THROW(runner.add_extension(std::move(set_again)), std::invalid_argument);
  scenario::Extension scene_again;
  scene_again.subjects.push_back({"scene", {}});
  EXPECT_THROW(runner.add_extension(std::move(scene_again)), std::invalid_argument);
}

}  // namespace
}  // namespace furrow::testing
