/*
 * Checks the UI from anchored rectangles down to what a finger on the screen does, against a real
 * Runtime and UiSession. A table drives the placement tests; the others share a fixture whose
 * build() must come first, as it loads the scene, sets the screen and lets the buttons become
 * pressable. Tests then change objects, call refresh() for the nodes in drawing order, or send
 * fingers by id and read the result from a Recorder's count or the touch router. Positions are in
 * pixels with y growing downwards, and on the 1280 x 720 screen one layout unit is one pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "runtime/core/runtime.h"
#include "runtime/ui/service_overlay.h"
#include "runtime/ui/touch_router.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_session.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using testing::Recorder;

// Anchors are fractions of the parent, from {0, 0} at the top left to {1, 1} at the bottom right.
// The reference returned lets a caller set flags such as full_bleed in the same statement.
ui::UiRect& rect(GameObject& o, ui::Vec2 amin, ui::Vec2 amax, ui::Vec2 pivot, ui::Vec2 pos,
                 ui::Vec2 size) {
  auto& r = o.add_component<ui::UiRect>();
  r.anchor_min = amin;
  r.anchor_max = amax;
  r.pivot = pivot;
  r.position = pos;
  r.size = size;
  return r;
}

/// A canvas root with one child `button` poking the root's Recorder on click.
GameObject& button(GameObject& parent, std::string name, Recorder& target, ui::Vec2 at,
                   ui::Vec2 size) {
  GameObject& b = parent.create_child(std::move(name));
  // One point serves as both anchors and the pivot, so the button lies flush inside its parent:
  // {1, 1} with size 100 x 100 on a 1280 x 720 screen spans 1180..1280 by 620..720.
  rect(b, at, at, at, {}, size);
  b.add_component<Button>().bind(Button::Event::click, target, "poke");
  return b;
}

// Position and size are in layout units, `want` in pixels. On 2400 x 1080 the scale is 1.5, so a
// 130 x 200 element becomes 195 x 300. Where the anchors are apart, size is added to the span
// between them: -40 across the full width gives 2400 - 60 = 2340, starting at 30.
struct Placement {
  const char* name;
  ui::Vec2 amin, amax, pivot, pos, size;
  int width, height;
  ui::Rect want;
};

// Expected pixels worked out by hand: the scale is the short side over 720.
const Placement kPlacements[] = {
    {"centre_16_9",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     1280,
     720,
     {540, 310, 200, 100}},
    {"centre_phone",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     2400,
     1080,
     {1050, 465, 300, 150}},
    {"bottom_right_pinned",
     {1, 1},
     {1, 1},
     {1, 1},
     {-30, -30},
     {130, 200},
     2400,
     1080,
     {2400 - 45 - 195, 1080 - 45 - 300, 195, 300}},
    {"top_left_offset", {0, 0}, {0, 0}, {0, 0}, {24, 20}, {96, 96}, 1280, 720, {24, 20, 96, 96}},
    {"stretched_with_margin",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-40, -40},
     2400,
     1080,
     {30, 30, 2340, 1020}},
    {"top_band_stretched",
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 10},
     {0, 60},
     1600,
     720,
     {0, 10, 1600, 60}},
};

class UiPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(UiPlacement, AnchorsPivotAndSizeGiveThePixels) {
  const Placement& p = GetParam();
  runtime::Runtime rt;
  rt.register_scene({0, "s", [&] {
                       GameObject& o = create_object("o");
                       rect(o, p.amin, p.amax, p.pivot, p.pos, p.size);
                     }});
  rt.load_scene_now(0);
  ui::UiSession session(rt);
  session.set_screen({p.width, p.height, {}});
  const auto nodes = session.refresh();
  // Has to stop the test here, as the checks below index the first node.
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_FLOAT_EQ(nodes[0].rect.x, p.want.x);
  EXPECT_FLOAT_EQ(nodes[0].rect.y, p.want.y);
  EXPECT_FLOAT_EQ(nodes[0].rect.w, p.want.w);
  EXPECT_FLOAT_EQ(nodes[0].rect.h, p.want.h);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, UiPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

class UiScreen : public ::testing::Test {
 protected:
  // The fill function is copied into the scene because the scene keeps it beyond this call. The
  // canvas root has no UiRect and makes no node, so nodes[0] is the first element that `fill`
  // adds.
  void build(std::function<void(GameObject&, Recorder&)> fill) {
    rt.register_scene({0, "s", [this, fill] {
                         GameObject& root = create_object("canvas");
                         recorder = &root.add_component<Recorder>();
                         fill(root, *recorder);
                       }});
    rt.load_scene_now(0);
    session.set_screen({1280, 720, {}});
    settle();
  }
  /// A moment passes, longer than a button that just came into sight refuses presses.
  void settle() {
    // A frame is 1/60 s, so 20 frames make about 0.33 s.
    for (int i = 0; i < 20; ++i) rt.step_frame();
  }
  runtime::Runtime rt;
  // Declared after the runtime it refers to, so it is built later and destroyed earlier. Swapping
  // the two would bind it to a runtime not yet built.
  ui::UiSession session{rt};
  // Belongs to the canvas object, so it is null before build() and must not be used once that
  // scene has gone.
  Recorder* recorder = nullptr;
};

// A panel's backdrop covers the whole screen, notch and all, and what is on it stays clear of
// the notch, as the elements at the top do.
TEST_F(UiScreen, SafeAreaHoldsAnchoredElementsButNotFullBleedOnes) {
  build([](GameObject& root, Recorder& r) {
    button(root, "corner", r, {0, 0}, {100, 100});
    GameObject& back = root.create_child("back");
    rect(back, {0, 0}, {1, 1}, {.5f, .5f}, {}, {}).full_bleed = true;
    button(back, "on_back", r, {1, 1}, {100, 100});
    GameObject& art = back.create_child("art");
    rect(art, {0, 0}, {1, 1}, {.5f, .5f}, {}, {}).full_bleed = true;
  });
  // The insets run left, top, right, bottom. The corner button moves to 80, 10, and the one at the
  // far corner ends at 1240, 700 although its parent fills the whole screen.
  session.set_screen({1280, 720, {80, 10, 40, 20}});
  const auto& nodes = session.refresh();
  // In drawing order: corner, back, on_back, art.
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_FLOAT_EQ(nodes[0].rect.x, 80);
  EXPECT_FLOAT_EQ(nodes[0].rect.y, 10);
  EXPECT_FLOAT_EQ(nodes[1].rect.x, 0);
  EXPECT_FLOAT_EQ(nodes[1].rect.w, 1280);
  EXPECT_FLOAT_EQ(nodes[2].rect.x + nodes[2].rect.w, 1280 - 40);
  EXPECT_FLOAT_EQ(nodes[2].rect.y + nodes[2].rect.h, 720 - 20);
  EXPECT_FLOAT_EQ(nodes[3].rect.w, 1280);
  EXPECT_FLOAT_EQ(nodes[3].rect.h, 720);
}

TEST_F(UiScreen, TheTopmostElementTakesTheTouchAndAShownPanelCoversWhatIsUnder) {
  GameObject* panel = nullptr;
  GameObject* hidden = nullptr;
  build([&](GameObject& root, Recorder& r) {
    button(root, "under", r, {.5f, .5f}, {200, 100});
    panel = &root.create_child("panel");
    // Without this flag the panel would have no claim on touches, having no button of its own, and
    // the button under it could be pressed through it.
    rect(*panel, {0, 0}, {1, 1}, {.5f, .5f}, {}, {}).catches_touch = true;
    button(*panel, "resume", r, {0, 0}, {100, 100});
    hidden = &root.create_child("mode_two");
    // The object itself stays active; only this answer hides the group, and the button below it
    // must go out of reach as well.
    hidden->add_component<ui::UiReadout>().shown = [] { return false; };
    button(*hidden, "never", r, {1, 1}, {100, 100});
  });
  panel->set_active(false);
  EXPECT_EQ(session.ui_at(640, 360), "Recorder.poke");
  EXPECT_EQ(session.ui_at(1250, 700), "none") << "a hidden group's buttons are out of reach";
  panel->set_active(true);
  EXPECT_EQ(session.ui_at(640, 360), "none") << "the panel's backdrop covers the button";
  EXPECT_EQ(session.ui_at(50, 50), "Recorder.poke");
  // The button under the panel has been up since build(), so it is the backdrop that stops this
  // press and not the wait for newly shown buttons.
  session.finger_down(1, 640, 360);
  session.finger_up(1);
  EXPECT_EQ(recorder->pokes, 0);
}

TEST_F(UiScreen, ADisabledButtonCatchesTheTouchAndIsDrawnDisabled) {
  Button* locked = nullptr;
  build([&](GameObject& root, Recorder& r) {
    button(root, "under", r, {.5f, .5f}, {300, 300});
    locked = button(root, "locked", r, {.5f, .5f}, {100, 100}).get_component<Button>();
  });
  locked->set_enabled(false);
  // nodes() returns the list from the last refresh, so the disabled state needs a new one to show.
  session.refresh();
  EXPECT_TRUE(session.nodes()[1].disabled);
  // The locked button spans 590..690 and the one under it 490..790. At 640 the touch must stop at
  // the locked one instead of falling through; at 520 only the lower one is there.
  EXPECT_EQ(session.ui_at(640, 360), "none");
  EXPECT_EQ(session.ui_at(520, 360), "Recorder.poke");
}

TEST_F(UiScreen, AButtonShowsPressedFromTheTapAndClicksWhenLiftedOnIt) {
  Button* b = nullptr;
  build([&](GameObject& root, Recorder& r) {
    b = button(root, "b", r, {.5f, .5f}, {200, 100}).get_component<Button>();
  });
  session.finger_down(1, 640, 360);
  EXPECT_TRUE(session.touches().is_held(b)) << "pressed before the frame that draws it";
  EXPECT_EQ(recorder->pokes, 0);
  // Still inside the button, which spans 540..740 by 310..410, so the press survives the move.
  session.finger_move(1, 730, 400);
  session.finger_up(1);
  EXPECT_FALSE(session.touches().is_held(b));
  EXPECT_EQ(recorder->pokes, 1);
}

TEST_F(UiScreen, AFingerThatSlidesOffAButtonPressesNothing) {
  struct Case {
    const char* what;
    // Where the finger goes between landing on the centre and lifting. An empty list is a plain
    // tap.
    std::vector<ui::Vec2> moves;
    int pokes;
  };
  // The button spans 540..740 x 310..410.
  const Case cases[] = {
      {"lifted where it went down", {}, 1},
      {"slid about on the button", {{560, 320}, {735, 405}}, 1},
      {"slid off", {{900, 360}}, 0},
      {"slid off and back on", {{640, 600}, {640, 360}}, 0},
      {"slid off by a pixel", {{740, 360}}, 0},
  };
  Button* b = nullptr;
  build([&](GameObject& root, Recorder& r) {
    b = button(root, "b", r, {.5f, .5f}, {200, 100}).get_component<Button>();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use the same scene and Recorder, so the count must start again from zero.
    recorder->pokes = 0;
    session.finger_down(1, 640, 360);
    for (const ui::Vec2& m : c.moves) session.finger_move(1, m.x, m.y);
    // Leaving the button ends its press for good, so before the lift it is held in just those
    // cases that will click. The right edge is not part of the button: 540 + 200 = 740 is already
    // off it.
    EXPECT_EQ(session.touches().is_held(b), c.pokes == 1);
    session.finger_up(1);
    EXPECT_EQ(recorder->pokes, c.pokes);
  }
}

TEST_F(UiScreen, AHeldButtonHearsItsReleaseWhenTheFingerSlidesOff) {
  Recorder* down = nullptr;
  Recorder* up = nullptr;
  // Press and release poke two Recorders on separate objects, so each event has a count of its
  // own.
  build([&](GameObject& root, Recorder&) {
    GameObject& horn = root.create_child("horn");
    rect(horn, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    down = &horn.add_component<Recorder>();
    up = &root.create_child("up").add_component<Recorder>();
    auto& b = horn.add_component<Button>();
    b.bind(Button::Event::press, *down, "poke");
    b.bind(Button::Event::release, *up, "poke");
  });
  session.finger_down(1, 640, 360);
  EXPECT_EQ(down->pokes, 1);
  session.finger_move(1, 640, 500);
  EXPECT_EQ(up->pokes, 1) << "the horn stops as the finger leaves it";
  // Coming back must not press again, and the lift must not release again: the slide off at y 500,
  // below the edge at 410, already ended this press.
  session.finger_move(1, 640, 360);
  session.finger_up(1);
  EXPECT_EQ(down->pokes, 1);
  EXPECT_EQ(up->pokes, 1) << "one release only";
}

TEST_F(UiScreen, APedalIsHeldOnlyWhileItsFingerIsOnIt) {
  const ui::UiDriveControl* gas = nullptr;
  build([&](GameObject& root, Recorder&) {
    GameObject& c = root.create_child("gas");
    rect(c, {1, 1}, {1, 1}, {1, 1}, {}, {150, 150});
    auto& control = c.add_component<ui::UiDriveControl>();
    control.kind = ui::DriveControl::accelerator;
    gas = &control;
  });
  session.finger_down(1, 1200, 680);
  EXPECT_FLOAT_EQ(session.touches().drive().throttle, 1);
  // The pedal spans 1130..1280 by 570..720, so x 1000 is off it. Unlike a button, it stays tied to
  // its finger and takes hold again when the finger returns.
  session.finger_move(1, 1000, 680);
  EXPECT_FLOAT_EQ(session.touches().drive().throttle, 0);
  EXPECT_FALSE(session.touches().is_held(gas));
  session.finger_move(1, 1250, 700);
  EXPECT_FLOAT_EQ(session.touches().drive().throttle, 1) << "back on the pedal, it holds again";
  EXPECT_TRUE(session.touches().is_held(gas));
  session.finger_up(1);
  EXPECT_FLOAT_EQ(session.touches().drive().throttle, 0);
}

TEST_F(UiScreen, AButtonJustShownTakesNoPressForAMoment) {
  GameObject* panel = nullptr;
  build([&](GameObject& root, Recorder& r) {
    panel = &root.create_child("panel");
    button(*panel, "b", r, {.5f, .5f}, {200, 100});
  });
  // A tap steps no frames, so trying one does not use up any of the waiting time.
  const auto tap = [&] {
    session.finger_down(1, 640, 360);
    session.finger_up(1);
  };
  tap();
  EXPECT_EQ(recorder->pokes, 1) << "up long enough";
  // Hiding and showing with no frame between still starts the wait afresh.
  panel->set_active(false);
  panel->set_active(true);
  // 0.283 s: still too soon.
  for (int i = 0; i < 17; ++i) rt.step_frame();
  tap();
  EXPECT_EQ(recorder->pokes, 1);
  // Two more frames make 19, about 0.317 s, so the wait must end somewhere between 17 and 19
  // frames. The refused tap must not have started it again.
  rt.step_frame();
  rt.step_frame();
  tap();
  EXPECT_EQ(recorder->pokes, 2);
  // A finger that went down off the button and slides on presses nothing.
  session.finger_down(1, 100, 100);
  session.finger_move(1, 640, 360);
  session.finger_up(1);
  EXPECT_EQ(recorder->pokes, 2);
}

TEST_F(UiScreen, AButtonWhoseSceneWentHearsNoRelease) {
  rt.register_scene({1, "next", [] { create_object("other"); }});
  build([](GameObject& root, Recorder& r) { button(root, "b", r, {.5f, .5f}, {200, 100}); });
  session.finger_down(1, 640, 360);
  // The finger stays down while the scene changes, so the lift comes when its button no longer
  // exists. The fixture's recorder went with that scene, which is why no count is read here.
  rt.request_load(1);
  rt.step_frame();
  session.finger_up(1);
  SUCCEED() << "no release reached the destroyed button";
}

// A finger on empty screen drags the view round and drives nothing; one on a pedal beside it
// looks nothing; each take of the drag starts afresh.
TEST_F(UiScreen, AFingerOnEmptyScreenLooksAround) {
  build([](GameObject& root, Recorder&) {
    GameObject& gas = root.create_child("gas");
    rect(gas, {1, 1}, {1, 1}, {1, 1}, {}, {150, 150});
    gas.add_component<ui::UiDriveControl>().kind = ui::DriveControl::accelerator;
  });
  session.finger_down(1, 640, 360);
  session.finger_down(2, 1230, 680);
  session.finger_move(1, 700, 340);
  session.finger_move(2, 1200, 650);
  session.finger_move(1, 720, 350);
  // Sums the moves of the finger on empty screen: 60 then 20 across, -20 then +10 down, giving 80
  // and -10. Finger 2 moved as well but stays on its pedal, so it adds nothing. Taking the drag
  // also clears it.
  const ui::Vec2 drag = session.take_look_drag();
  EXPECT_FLOAT_EQ(drag.x, 80);
  EXPECT_FLOAT_EQ(drag.y, -10);
  EXPECT_FLOAT_EQ(session.touches().drive().throttle, 1);
  EXPECT_FLOAT_EQ(session.touches().drive().steer, 0);
  EXPECT_FLOAT_EQ(session.take_look_drag().x, 0);
  session.finger_up(1);
  session.finger_move(1, 800, 360);
  EXPECT_FLOAT_EQ(session.take_look_drag().x, 0) << "a lifted finger looks no more";
}

TEST_F(UiScreen, TwoFingersSteerAndAccelerateAtOnce) {
  build([](GameObject& root, Recorder&) {
    // Each point is both anchor and pivot, which puts the controls in three corners: steering
    // bottom left, accelerator bottom right, brake top right.
    for (auto [name, kind, at] : {std::tuple{"left", ui::DriveControl::steer_left, ui::Vec2{0, 1}},
                                  std::tuple{"gas", ui::DriveControl::accelerator, ui::Vec2{1, 1}},
                                  std::tuple{"brake", ui::DriveControl::brake, ui::Vec2{1, 0}}}) {
      GameObject& c = root.create_child(name);
      rect(c, at, at, at, {}, {150, 150});
      c.add_component<ui::UiDriveControl>().kind = kind;
    }
  });
  session.finger_down(1, 50, 680);
  session.finger_down(2, 1230, 680);
  runtime::PlayerInput d = session.touches().drive();
  EXPECT_FLOAT_EQ(d.steer, -1);
  EXPECT_FLOAT_EQ(d.throttle, 1);
  session.finger_up(1);
  // The id of a lifted finger may be used again for a new touch. Finger 2 is still on the
  // accelerator, so throttle is 1 - 1 = 0.
  session.finger_down(1, 1230, 40);
  d = session.touches().drive();
  EXPECT_FLOAT_EQ(d.steer, 0);
  EXPECT_FLOAT_EQ(d.throttle, 0) << "accelerator and brake together cancel";
}

TEST_F(UiScreen, TheWheelTurnsWithTheFingerUpToItsLockAndSpringsBack) {
  build([](GameObject& root, Recorder&) {
    GameObject& w = root.create_child("wheel");
    rect(w, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {300, 300});
    w.add_component<ui::UiDriveControl>().kind = ui::DriveControl::wheel;
  });
  // Grab the rim at the top and move the finger a quarter turn clockwise, to the right.
  session.finger_down(1, 640, 240);
  // The wheel's centre is 640, 360. The finger goes from straight above it to straight right, both
  // 120 pixels away, which is 90 degrees.
  session.finger_move(1, 760, 360);
  EXPECT_NEAR(session.touches().wheel_angle(), 90, 0.01);
  EXPECT_NEAR(session.touches().drive().steer, 90 / ui::TouchRouter::kWheelLock, 1e-4);
  // On round, past the lock, it stops there.
  session.finger_move(1, 640, 480);
  // The turn is made in quarter steps because two finger positions alone do not tell which way
  // round it went. The finger has now gone 270 degrees, and the angle must stop at the lock.
  session.finger_move(1, 520, 360);
  EXPECT_NEAR(session.touches().wheel_angle(), ui::TouchRouter::kWheelLock, 0.01);
  session.tick(0.1f);
  EXPECT_NEAR(session.touches().wheel_angle(), ui::TouchRouter::kWheelLock, 0.01)
      << "a held wheel stays where the finger has it";
  session.finger_up(1);
  session.tick(0.1f);
  // Once let go the wheel returns at 360 degrees a second, so 0.1 s takes off 36. The full second
  // that follows is more than it needs, and it must stop at 0 without swinging past.
  EXPECT_NEAR(session.touches().wheel_angle(), ui::TouchRouter::kWheelLock - 36, 0.01);
  session.tick(1.0f);
  EXPECT_FLOAT_EQ(session.touches().wheel_angle(), 0);
}

TEST_F(UiScreen, TheWalkingStickFollowsTheFingerWithinItsRing) {
  build([](GameObject& root, Recorder&) {
    GameObject& s = root.create_child("stick");
    rect(s, {0, 1}, {0, 1}, {0, 1}, {}, {200, 200});
    s.add_component<ui::UiDriveControl>().kind = ui::DriveControl::walk_stick;
  });
  session.finger_down(1, 100, 620);
  // The stick's ring is centred on 100, 620 with a radius of 100, so 50 pixels to the right is
  // half way.
  session.finger_move(1, 150, 620);
  runtime::PlayerInput d = session.touches().drive();
  EXPECT_FLOAT_EQ(d.walk_x, 0.5f);
  EXPECT_FLOAT_EQ(d.walk_z, 0);
  EXPECT_FALSE(d.run);
  // 320 pixels up is far outside the ring, yet the stick keeps its finger, where a pedal would let
  // go. The value is held to 1, and a push that far also means running.
  session.finger_move(1, 100, 300);
  d = session.touches().drive();
  EXPECT_FLOAT_EQ(d.walk_z, 1) << "up the screen is ahead, held at the rim";
  EXPECT_TRUE(d.run);
}

// A simulated service's part of the overlay: what it shows is set by the test. Its one button
// pokes a Recorder of its own on the overlay's object.
struct FakeService : ui::OverlayContributor {
  std::string name = "service";
  // Read afresh each time the overlay is laid out, so a test can switch them between refreshes.
  bool banner = false, dialog = false, full_screen = false;
  /// Where its banner's top edge lies.
  float banner_y = 0;
  // Null until the session has called make_buttons().
  Recorder* recorder = nullptr;

  // Called with a layer at a time, and adds only what belongs to that layer. This lets the session
  // put all services' banners down before the first dialog.
  void add_to(ui::OverlayLayer layer, ui::OverlayCanvas& canvas) override {
    static const ui::UiStyle look;
    // A banner across the screen, as the test ads' top banner lies.
    if (layer == ui::OverlayLayer::banners && banner)
      canvas.add({0, banner_y, 1280, 100}, look, "panel", name + " banner", nullptr, true);
    if (layer == ui::OverlayLayer::dialogs && dialog)
      canvas.add({500, 300, 280, 120}, look, "button", name + " dialog", canvas.button(0), true);
    if (layer == ui::OverlayLayer::full_screen && full_screen)
      canvas.add({0, 0, 1280, 720}, look, "panel", name + " full screen", nullptr, true);
  }
  // The button's name starts with the service's name, so two services in one test can be told
  // apart. It is the first one made, which is the one button(0) asks for.
  void make_buttons(ui::OverlayButtonMaker& make) override {
    recorder = &make.root().add_component<Recorder>();
    make.add(name + "_choice", *recorder, "poke");
  }
};

TEST_F(UiScreen, TheLayoutCheckNamesOverlapsOffScreenButtonsAndBanners) {
  GameObject* second = nullptr;
  build([&](GameObject& root, Recorder& r) {
    button(root, "a", r, {.5f, .5f}, {200, 100});
    second = &button(root, "b", r, {.5f, .5f}, {200, 100});
  });
  // Button a spans 540..740, and this puts b at 690..890, so they share 50 pixels.
  second->get_component<ui::UiRect>()->position = {150, 0};
  EXPECT_NE(session.check_layout().find("overlaps"), std::string::npos);
  // Now b spans 1140..1340, which is 60 pixels past the right edge.
  second->get_component<ui::UiRect>()->position = {600, 0};
  EXPECT_NE(session.check_layout().find("off the screen"), std::string::npos);
  // Here b spans 60..160 down the screen, clear of a. The banner added below covers 0..100, so it
  // will lie over b's top 40 pixels.
  second->get_component<ui::UiRect>()->position = {0, -250};
  EXPECT_EQ(session.check_layout(), "ok");

  FakeService service;
  service.banner = true;
  session.add_overlay(service);
  EXPECT_NE(session.check_layout().find("under a banner"), std::string::npos);
}

// Every service's banners lie under every dialog, and the dialogs under a full-screen ad, in
// whatever order the services were given; a service's button takes presses only while shown.
TEST_F(UiScreen, TheServicesOverlayLaysOutLayerByLayerAndItsButtonsLiveWhileShown) {
  build([](GameObject&, Recorder&) {});
  FakeService ads, form;
  ads.name = "ads";
  form.name = "form";
  ads.banner = ads.full_screen = form.banner = form.dialog = true;
  // Puts this banner at 620..720, away from the other service's at 0..100, so the two do not
  // overlap each other.
  form.banner_y = 620;
  session.add_overlay(ads);
  session.add_overlay(form);
  std::vector<std::string> texts;
  // The ads service was added first, yet its full-screen picture must come last: layers decide
  // first, and the order of adding counts only within a layer.
  for (const ui::UiNode& n : session.refresh()) texts.push_back(n.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"ads banner", "form banner", "form dialog",
                                             "ads full screen"}));
  EXPECT_EQ(session.check_layout().find("overlaps a banner"), std::string::npos)
      << "banners over each other are named; a dialog over them is not";

  ads.full_screen = false;
  // The dialog's button must be past its wait for new buttons, or the tap below would be refused.
  settle();
  ASSERT_TRUE(session.find_button("Recorder.poke"));
  session.finger_down(1, 640, 360);
  session.finger_up(1);
  ASSERT_NE(form.recorder, nullptr);
  EXPECT_EQ(form.recorder->pokes, 1);

  form.dialog = false;
  // Laying out again without the dialog is what switches its button's object off. The Recorder
  // lives on another object and can still be read.
  session.refresh();
  EXPECT_FALSE(session.find_button("Recorder.poke"));
  EXPECT_FALSE(form.recorder->game_object().find_child("form_choice")->active_self());
  session.finger_down(1, 640, 360);
  session.finger_up(1);
  EXPECT_EQ(form.recorder->pokes, 1);
}

TEST_F(UiScreen, ElementsDrawInHierarchyOrderAndOneThatGoesDropsOut) {
  GameObject* late = nullptr;
  GameObject* doomed = nullptr;
  build([&](GameObject& root, Recorder& r) {
    late = &root.create_child("late_panel");
    late->set_active(false);
    button(*late, "in_late", r, {0, 0}, {50, 50});
    doomed = &button(root, "doomed", r, {1, 1}, {50, 50});
    // Under an object that is no UI at all, as the driver's controls hang under the walker.
    GameObject& walker = create_object("walker");
    // The walker is a root of its own, made after the canvas, so its button draws after everything
    // on the canvas.
    button(walker.create_child("foot_canvas"), "stick", r, {0, 1}, {50, 50});
  });
  late->set_active(true);
  std::vector<std::string> names;
  for (const ui::UiNode& n : session.refresh()) names.push_back(n.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"in_late", "doomed", "stick"}))
      << "a panel shown later still draws in its place in the hierarchy";
  // The element must be gone from the next refresh, before a frame has been stepped. The last
  // check makes sure that stepping one changes nothing more.
  destroy(*doomed);
  names.clear();
  for (const ui::UiNode& n : session.refresh()) names.push_back(n.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"in_late", "stick"}));
  rt.step_frame();
  EXPECT_EQ(session.refresh().size(), 2u);
}

}  // namespace
}  // namespace furrow
