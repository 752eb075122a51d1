// Every syntax error is found before the game boots: exit 2, FILE:LINE and nothing run.

#include <gmock/gmock.h>

#include "tests/runtime/scenario/case_names.h"
#include "tests/runtime/scenario/fixture.h"

namespace furrow::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives malformed scenarios to both the check and the run, and expects the same report from each,
// status 2 and a runtime that has not booted. The table places every bad line at the same spot,
// after the first time command. The separate tests cover what that spot cannot show: errors inside
// the set-up block and files that cannot be read. In a row, `line` is the bad text, which also
// names the test, and `says` is a fragment of the expected message.
struct BadLine {
  const char* line;
  const char* says;
};

class ParseErrors : public ScenarioRun, public ::testing::WithParamInterface<BadLine> {};

// The `say` before the bad line would print, and the `expect` after it would add a tally, if
// either were run; the empty `out` rules out both.
TEST_P(ParseErrors, ReportFileAndLineBeforeAnyFrame) {
  // The bad line is line 4, after a comment and the first time command (so set-up-only lines
  // are out of place there); good lines around it must not run.
  const std::string scenario = "say never\n# a comment\nframes 1\n" + std::string(GetParam().line) +
                               "\nexpect scene == bootstrap\n";
  EXPECT_EQ(runner.check_text("test.scn", scenario), 2);
  const std::string checked = err.str();
  // The stream keeps growing between calls. Without this, the second report would be appended to
  // the first and the comparison below would fail.
  err.str("");
  EXPECT_EQ(run(scenario), 2);
  EXPECT_EQ(err.str(), checked) << "a check reports what a run reports";
  EXPECT_THAT(err.str(), StartsWith("test.scn:4: "));
  EXPECT_THAT(err.str(), HasSubstr(GetParam().says));
  EXPECT_EQ(out.str(), "") << "nothing printed, no tally";
  EXPECT_EQ(rt.frame_count(), 0);
  EXPECT_EQ(rt.active_scene_index(), -1) << "the game did not boot";
}

// The rows go from the command word through numbers and subjects to the writing commands. Names
// must be unique within the suite, and punctuation collapses to `_`: `frames 1.5` becomes
// `frames_1_5`, so a row `frames 1 5` would clash with it. The limit on seconds is inclusive,
// which is why 1000000000.5 is refused. `probe.ticks` is a real field holding a plain value, so a
// suffix, an index or a touch on it is an error of its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseErrors,
    ::testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"},
        BadLine{"\"frames\" 3", "unknown command 'frames'"}, BadLine{"frames", "missing arguments"},
        BadLine{"frames 1 2", "unexpected '2'"}, BadLine{"frames x", "bad number 'x'"},
        BadLine{"frames 1.5", "bad number '1.5'"}, BadLine{"frames -1", "must not be negative"},
        BadLine{"wait 1e3", "bad number '1e3'"}, BadLine{"wait -2", "must not be negative"},
        BadLine{"until scene == gameplay within soon", "bad number 'soon'"},
        BadLine{"wait 150000000000000000", "seconds must be at most 1000000000"},
        BadLine{"until scene == gameplay within 1000000000.5", "seconds must be at most"},
        BadLine{"set speed 1000000000000000000000000000000000000000", "bad number"},
        BadLine{"expect scene === gameplay", "unknown operator '==='"},
        BadLine{"expect scene", "expected SUBJECT OP VALUE"},
        BadLine{"expect scene ==", "missing value after =="},
        BadLine{"expect scene == a b", "one value expected"},
        BadLine{"expect weather == sunny", "unknown subject"},
        BadLine{"expect nosuch.field == 1", "unknown script class 'nosuch'"},
        BadLine{"expect probe.nosuch == 1", "unknown field 'nosuch' of script class 'probe'"},
        BadLine{"expect probe.ticks.text == 1", "does not refer to an object"},
        BadLine{"expect probe.ticks[2] == 1", "is not a list"},
        BadLine{"expect probe.patches.active == 1", "name one element with [K]"},
        BadLine{"expect probe.panel.colour == red", "unknown suffix 'colour'"},
        BadLine{"expect log warning contains x", "unknown log 'warning'"},
        BadLine{"expect camera probe.cam zoom == 1", "unknown camera value 'zoom'"},
        BadLine{"expect controls probe.drive speed == 1", "expected mode"},
        BadLine{"print", "missing subject"}, BadLine{"say", "missing text"},
        BadLine{"say \"unterminated", "unterminated quote"},
        BadLine{"tap probe", "expected CLASS.OPERATION"},
        BadLine{"tap probe.nosuch", "unknown operation 'nosuch' of script class 'probe'"},
        BadLine{"call other.op", "unknown script class 'other'"},
        BadLine{"touch tag:dirt count none", "bad number 'none'"},
        BadLine{"touch tag:dirt count 0", "count must be at least 1"},
        BadLine{"touch game/panel count 2", "count needs a target written tag:TAG"},
        BadLine{"touch tag:dirt by dog", "unknown subject 'dog'"},
        BadLine{"touch probe.ticks", "does not refer to an object"},
        BadLine{"leave tag:dirt count 2", "unexpected 'count'"},
        BadLine{"set probe.count lots", "bad number 'lots'"},
        BadLine{"set probe.flag yes", "expected true or false"},
        BadLine{"set probe.panel 1", "cannot be given a value"},
        BadLine{"set pref coins 1.5", "bad number '1.5'"},
        BadLine{"set speed fast", "bad number 'fast'"},
        BadLine{"device ram 512", "belongs in the set-up block"},
        BadLine{"setting probe.count 5", "belongs in the set-up block"},
        BadLine{"start next", "belongs in the set-up block"}),
    NamedBy<&BadLine::line>());

// Here `device` stands where it belongs, on the first line, so the complaint is about the property
// and not about the place.
TEST_F(ScenarioRun, SetUpOnlyLinesAreCheckedInTheBlockToo) {
  EXPECT_EQ(run("device disk 512\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:1: unknown device property 'disk'"));
}

TEST_F(ScenarioRun, SettingOfAStaticIsRefused) {
  EXPECT_EQ(run("# statics are written with set\nsetting probe.level 3\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:2: probe.level is a static"));
}

// Both scene names are valid; the second `start` is the one reported.
TEST_F(ScenarioRun, StartTwiceIsAnError) {
  EXPECT_EQ(run("start next\nstart bootstrap\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:2: start is given twice"));
}

// Calls the runner's own `run`, which takes a path, and not the fixture's, which takes text. `err`
// is not cleared in between, so each check looks for a message that names its own cause.
TEST_F(ScenarioRun, UnreadableFileExitsTwo) {
  EXPECT_EQ(runner.run("/nonexistent/dir/missing.scn"), 2);
  EXPECT_THAT(err.str(), HasSubstr("/nonexistent/dir/missing.scn: cannot read the scenario"));
  EXPECT_EQ(rt.frame_count(), 0);
  // On Linux a directory can be opened for reading, so a successful open is not enough to accept
  // the path.
  EXPECT_EQ(runner.run(::testing::TempDir()), 2) << "a directory is no scenario";
  EXPECT_THAT(err.str(), HasSubstr("cannot read the scenario: it is a directory"));
  // A device reports no useful size beforehand, so the limit has to hold while the bytes are being
  // read.
  EXPECT_EQ(runner.run("/dev/zero"), 2) << "an endless file is refused, not read to the end";
  EXPECT_THAT(err.str(), HasSubstr("/dev/zero: cannot read the scenario: it is larger than 1 MiB"));
  // Reading the process's memory from address 0 fails at once with an I/O error: a failed
  // read, not an empty scenario that passes.
  EXPECT_EQ(runner.run("/proc/self/mem"), 2);
  // The message ends in the system's own text for the error, which tells this case apart from a
  // missing or oversized file.
  EXPECT_THAT(err.str(), HasSubstr("/proc/self/mem: cannot read the scenario: Input/output error"));
  EXPECT_EQ(rt.frame_count(), 0);
}

}  // namespace
}  // namespace furrow::testing
