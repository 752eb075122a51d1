// What the input, state and check commands do to the game, and how subjects read.

#include <gmock/gmock.h>

#include "tests/runtime/scenario/case_names.h"
#include "tests/runtime/scenario/fixture.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reports each pause callback through the events() list that probe::awake also writes to, so a
// test can check the order of both.
struct Pauses : Script {
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<Pauses>("pauses").build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }
  void on_application_pause(bool paused) override {
    events().push_back(paused ? "paused" : "resumed");
  }
};

// The bootstrap button binds click to click_op, press to down and release to up. The tap presses,
// releases and clicks once, and the press and release lines do the same in two steps, so every
// counter ends at 2.
TEST_F(ScenarioRun, TapPressAndReleaseUseTheButtonsBindings) {
  EXPECT_EQ(run("tap probe.click_op\npress probe.down\nrelease probe.up\ncall probe.show_panel\n"
                "expect probe.panel active\n"),
            0)
      << err.str();
  // A tap is a press and a release; the separate release also clicks, since its press came first.
  EXPECT_EQ(the_probe().presses, 2);
  EXPECT_EQ(the_probe().releases, 2);
  EXPECT_EQ(the_probe().clicks, 2);
}

// A tap looks through the click, press and release bindings alike, then sends the whole sequence
// to the button it found. Naming down, which is bound to press, therefore still counts a release
// and a click.
TEST_F(ScenarioRun, TapReachesAnOperationBoundToAnyOfTheButtonsEvents) {
  EXPECT_EQ(run("tap probe.down\n"), 0) << err.str();
  EXPECT_EQ(the_probe().presses, 1);
  EXPECT_EQ(the_probe().releases, 1);
  EXPECT_EQ(the_probe().clicks, 1);
  // up is bound to release only, so the press command finds no button. A command that fails while
  // running makes the run return 1, as against 2 for a syntax error.
  EXPECT_EQ(run("press probe.up\n"), 1) << "press looks only at press bindings";
  EXPECT_THAT(err.str(), HasSubstr("test.scn:1: no button is bound to probe.up (on press)"));
}

// show_panel is a registered operation that `call` can run, but the bootstrap scene binds no
// button to it. Being callable is not enough for a tap.
TEST_F(ScenarioRun, TapFailsWhenNoButtonIsBoundToTheOperation) {
  EXPECT_EQ(run("tap probe.show_panel\n"), 1);
  EXPECT_EQ(err.str(), "test.scn:1: no button is bound to probe.show_panel\n");
}

// Five patches carry the dirt tag, and count 2 takes patch_0 and patch_1. With a count, each
// object is entered and then left, so both counters read 2. No `by` is given, so the contacts land
// on the tractor, whose gameplay script does the counting.
TEST_F(ScenarioRun, TouchWithCountEntersAndLeavesTheFirstActiveTaggedObjects) {
  EXPECT_EQ(run("touch tag:dirt count 2\nexpect gameplay.enters == 2\nexpect gameplay.exits == 2\n"
                "expect field/patch_2 active\n"),
            0)
      << err.str();
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, TouchWithCountBeyondTheActiveObjectsTouchesThoseThereAre) {
  // patch_3's collider is disabled and patch_4 is inactive: only patches 0 to 2 make contact.
  EXPECT_EQ(
      run("touch tag:dirt count 9\nexpect gameplay.enters == 3\nexpect gameplay.exits == 3\n"), 0)
      << err.str();
  // The note counts active objects, not working colliders: patch_3 is still active, which makes 4,
  // while only 3 contacts happen. A note goes to the error stream without failing the run.
  EXPECT_THAT(err.str(), HasSubstr("test.scn:1: note: only 4 of 9 objects tagged dirt are active"));
}

// Without a count, touch only enters and leave only exits. The tractor enters patch_1 and leaves
// patches[0], which it had not entered before, so enters and exits are 1 each. The contact made
// `by character` is counted by the walker's own script and leaves the tractor's totals alone.
TEST_F(ScenarioRun, TouchAndLeaveReportOneContactBetweenSubjectAndTarget) {
  EXPECT_EQ(run("touch field/patch_1\n"
                "touch tag:dirt#2 by character\n"
                "leave probe.patches[0] by tractor\n"
                "touch field/patch_4     # inactive: no contact, no failure\n"
                "touch field/patch_3     # disabled collider: the same\n"
                "expect gameplay.enters == 1\n"
                "expect gameplay.exits == 1\n"
                "expect character.enters == 1\n"),
            0)
      << err.str();
}

// A path that matches nothing fails the run, unlike an inactive object or a disabled collider,
// which merely make no contact.
TEST_F(ScenarioRun, TouchOfSomethingThatDoesNotExistFails) {
  EXPECT_EQ(run("touch field/patch_9\n"), 1);
  EXPECT_EQ(err.str(), "test.scn:1: no object at path field/patch_9\n");
}

// The scene has neither a tractor nor any dirt, and the reason given is the tractor. Numbers 0 and
// 1 belong to the scenes the fixture registers, so extra scenes here use 2.
TEST_F(ScenarioRun, TouchNeedsTheTractor) {
  rt.register_scene({2, "empty", [] { create_object("nothing"); }});
  EXPECT_EQ(run("start empty\ntouch tag:dirt\n"), 1);
  EXPECT_THAT(
      err.str(),
      HasSubstr("test.scn:2: there is no tractor in the scene (it publishes no level plan)"));
}

TEST_F(ScenarioRun, BackgroundAndForegroundPauseTheApp) {
  rt.register_scene({2, "pausing", [] { create_object("p").add_component<Pauses>(); }});
  EXPECT_EQ(run("start pausing\nbackground\nframes 1\nforeground\n"), 0) << err.str();
  // The "awake" comes from the probe in the bootstrap scene, which is loaded before `start
  // pausing` replaces it; Pauses itself logs only the two callbacks.
  EXPECT_THAT(events(), ElementsAre("awake", "paused", "resumed"));
}

// Each line writes to a different place: instance fields as float, integer and text, a static
// field, the preferences, and the process-wide speed override. Quotes keep "a b" together as one
// value.
TEST_F(ScenarioRun, SetWritesScriptFieldsStaticsPrefsAndTheSpeedOverride) {
  EXPECT_EQ(run("frames 1\nset probe.speed 2.5\nset probe.count -3\nset probe.title \"a b\"\n"
                "set probe.level 4\nset pref coins 1000\nset speed 12.5\n"),
            0)
      << err.str();
  EXPECT_FLOAT_EQ(the_probe().speed, 2.5f);
  EXPECT_EQ(the_probe().count, -3);
  EXPECT_EQ(the_probe().title, "a b");
  EXPECT_EQ(probe::level, 4);
  EXPECT_EQ(rt.prefs().get_int("coins"), 1000);
  // The override is static, so even a controller created here would report 12.5 if it were still
  // in force after the run.
  EXPECT_FLOAT_EQ(VehicleController().current_speed(), 0) << "the run gives the speed back";
}

// The override is dropped when a run ends, so it has to be observed while the scenario is still
// going. The added peek command samples the speed at two points between the other lines.
TEST_F(ScenarioRun, SetSpeedHoldsUntilNone) {
  // Filled in when the drive scene is built, which happens only once `start drive` runs.
  VehicleController* seen = nullptr;
  rt.register_scene(
      {2, "drive", [&] { seen = &create_object("t").add_component<VehicleController>(); }});
  scenario::Extension peek;
  std::vector<float> speeds;
  // The outer function turns the words of a line into an action, and the inner one runs when that
  // line's turn comes. The speed must be read in the inner one, because seen is still null until
  // the scene has started.
  peek.commands.push_back({"peek", scenario::Placement::anywhere, [&](const scenario::Words&) {
                             return scenario::Action(
                                 [&] { speeds.push_back(seen->current_speed()); });
                           }});
  runner.add_extension(std::move(peek));
  EXPECT_EQ(run("start drive\nset speed 40\nframes 1\npeek\nset speed none\npeek\n"), 0)
      << err.str();
  // The first sample sees the override after a frame has passed; the second sees the controller's
  // own speed of 0 once `none` has lifted it.
  EXPECT_THAT(speeds, ElementsAre(40.0f, 0.0f));
}

// One list value in its three forms: as typed in the scenario, as stored in the field, and as
// printed back.
struct ListCase {
  const char* name;
  // Pasted into the line as it stands, so any quotes the scenario needs are part of the string.
  const char* written;
  // An entry of std::nullopt is an absent string, which differs from an empty one.
  StringList expected;
  const char* reads;
};

class ListSettings : public ScenarioRun, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListSettings, ParseCommaSeparatedEntries) {
  EXPECT_EQ(run(std::string("setting probe.ids ") + GetParam().written + "\nprint probe.ids\n"), 0)
      << err.str();
  EXPECT_EQ(the_probe().ids, GetParam().expected);
  // Printing joins the entries with commas again. The tally closes the output and stays at zero
  // because a print is not a check.
  EXPECT_EQ(out.str(), std::string("probe.ids = ") + GetParam().reads + "\n0 passed, 0 failed\n");
}

// Every comma separates two entries, even when nothing stands between them: "A,,C" gives three
// entries and a lone comma gives two empty ones. The word <absent> is the written form of
// std::nullopt.
INSTANTIATE_TEST_SUITE_P(
    Values, ListSettings,
    ::testing::Values(
        ListCase{"three", "\"A,B,C\"", {"A", "B", "C"}, "A,B,C"},
        ListCase{"one_unquoted", "A", {"A"}, "A"}, ListCase{"none", "\"\"", {}, ""},
        ListCase{"empty_middle", "\"A,,C\"", {"A", "", "C"}, "A,,C"},
        ListCase{"absent_middle", "\"A,<absent>,C\"", {"A", std::nullopt, "C"}, "A,<absent>,C"},
        ListCase{"two_empty", "\",\"", {"", ""}, ","}),
    NamedBy<&ListCase::name>());

TEST_F(ScenarioRun, ListEntriesReadOneByOne) {
  EXPECT_EQ(run("setting probe.ids \"x,<absent>\"\nexpect probe.ids[0] == x\n"
                "expect probe.ids[1] == <absent>\nexpect probe.ids[2] == y\n"),
            1);
  EXPECT_THAT(err.str(),
              HasSubstr("test.scn:4: expected probe.ids[2] == y, but probe.ids[2] cannot "
                        "be read: probe.ids[2]: index out of range; the list has 2 entries"));
}

// Walks through the kinds of subject and how each is worded: objects as active or inactive,
// components as enabled or disabled, lists joined by commas, positions as three numbers.
TEST_F(ScenarioRun, SubjectsReadObjectsComponentsAndServices) {
  // Set before the run starts, so the printed 0.5 also shows that starting a scenario leaves the
  // time scale alone.
  rt.set_time_scale(0.5f);
  EXPECT_EQ(run("print probe.panel\n"
                "print probe.label\n"
                "print probe.patches\n"
                "print probe.patches[4].active\n"
                "print probe.car.position\n"
                "print probe.car.collider\n"
                "print probe.car.kinematic\n"
                "print probe.car.mesh_renderer\n"
                "print car.active\n"
                "print tag:dirt#1.collider\n"
                "print field/patch_3.collider\n"
                "print field/nowhere\n"
                "print animator probe.anim up\n"
                "print animator probe.car down\n"
                "print camera probe.cam distance\n"
                "print camera probe.car orbit_x\n"
                "print camera probe.cam orbit_y\n"
                "print camera probe.cam settings_height\n"
                "print controls probe.drive mode\n"
                "print controls probe.car mode\n"
                "print timescale\n"
                "print volume\n"
                "print screen_sleep\n"
                "print opened_url\n"
                "print quit\n"),
            0)
      << err.str();
  // Some answers need the scene to explain them. patch_3 reads active because only its collider is
  // off. The car's mesh_renderer sits on its child "body", so the lookup reaches below the object.
  // The animator's "down" was never set and reads false. A path without an object prints none
  // here, where a touch would fail.
  EXPECT_EQ(out.str(),
            "probe.panel = inactive\n"
            "probe.label = enabled\n"
            "probe.patches = active,active,active,active,inactive\n"
            "probe.patches[4].active = inactive\n"
            "probe.car.position = 1.5 0 -2\n"
            "probe.car.collider = enabled\n"
            "probe.car.kinematic = true\n"
            "probe.car.mesh_renderer = disabled\n"
            "car.active = active\n"
            "tag:dirt#1.collider = enabled\n"
            "field/patch_3.collider = disabled\n"
            "field/nowhere = none\n"
            "animator probe.anim up = true\n"
            "animator probe.car down = false\n"
            "camera probe.cam distance = 32.2\n"
            "camera probe.car orbit_x = 160\n"
            "camera probe.cam orbit_y = 0.01\n"
            "camera probe.cam settings_height = 10.4\n"
            "controls probe.drive mode = 2\n"
            "controls probe.car mode = 2\n"
            "timescale = 0.5\n"
            "volume = 1\n"
            "screen_sleep = system\n"
            "opened_url = \n"
            "quit = false\n"
            "0 passed, 0 failed\n");
}

// The flag object is inactive and has no sprite renderer of its own; the renderer is on its child
// "cloth". The suffix finds it there and reports the component's own switch, so it reads enabled
// under an inactive parent.
TEST_F(ScenarioRun, SuffixesReadSlidersImagesSoundsAndSpriteRenderers) {
  EXPECT_EQ(run("expect hud/volume.value == 0.75\n"
                "expect hud/volume.value > 0.7\n"
                "expect hud/coin.sprite == coin\n"
                "expect hud/horn.playing == true\n"
                "expect hud/flag inactive\n"
                "expect hud/flag.sprite_renderer enabled  # its own flag, whatever the object\n"
                "expect hud/flag/cloth.sprite == flag_red\n"),
            0)
      << err.str();
}

// The opening checks pin the values before probe.settle is called, so the later ones can pass only
// because of that call.
TEST_F(ScenarioRun, ApplicationSettingsReadAsTheGameLeftThem) {
  EXPECT_EQ(
      run("expect target_fps == -1\nexpect screen_sleep == system\nexpect opened_url == \"\"\n"
          "call probe.settle\nexpect target_fps == 60\nexpect screen_sleep == never\n"
          "expect opened_url == \"https://example.com/rate?game=furrow\"\n"
          "expect opened_url contains game=furrow\n"),
      0)
      << err.str();
}

// The panel itself is found, but it is a bare child object without a Text. The message names the
// part that resolved, probe.panel, and the component it lacks.
TEST_F(ScenarioRun, SuffixOnAMissingComponentFailsWithWhatIsMissing) {
  EXPECT_EQ(run("expect probe.panel.text == hi\n"), 1);
  EXPECT_EQ(err.str(),
            "test.scn:1: expected probe.panel.text == hi, but probe.panel.text cannot be read: "
            "probe.panel has no Text\n");
}

// Each log level is kept apart: "walked" is found under debug but not under error, so the last
// check fails. The tally of 2 and 1 covers the three expect lines and leaves out the print.
TEST_F(ScenarioRun, LogsJoinTheirLinesForContains) {
  EXPECT_EQ(run("call probe.complain\nprint log error\nexpect log error contains \"second line\"\n"
                "expect log debug contains walked\nexpect log error contains walked\n"),
            1);
  EXPECT_EQ(out.str(), "log error = first\nsecond line\n2 passed, 1 failed\n");
  EXPECT_EQ(err.str(), "test.scn:5: expected log error contains walked, got first\nsecond line\n");
}

}  // namespace
}  // namespace furrow::testing
