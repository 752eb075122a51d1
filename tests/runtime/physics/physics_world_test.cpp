/*
 * Drives and walks a small yard of boxes through `PhysicsWorld` and checks where things end up and
 * what they hear. A test loads one of two scenes, changes some objects, then steps the world with
 * a player's input, mostly in frames of a sixtieth of a second. The world moves the transforms and
 * calls the trigger hooks of `Touches`, which write into one shared log that the tests compare
 * line by line, in order. That log outlives scenes and fixtures, so it is cleared before a test
 * starts, while a second load within a test adds to it. A scene has to be loaded before an object
 * is looked up, as the helpers dereference what they find.
 */
#include "runtime/physics/physics_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/character.h"
#include "platform/engine.h"
#include "platform/ground.h"
#include "platform/vehicle.h"
#include "runtime/core/scene_graph.h"

namespace furrow::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One list for all `Touches` scripts, kept in a function's static so that it is there on first use
// and outlives the scene whose objects wrote to it. Tests can thus still read contacts from a
// scene that was since replaced.
std::vector<std::string>& touches() {
  static std::vector<std::string> lines;
  return lines;
}

/// Notes every contact its object hears; harvests (disables) what is tagged "crop".
class Touches : public Script {
 public:
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<Touches>("Touches").build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }
  void on_trigger_enter(Collider& other) override {
    note("enter", other);
    // Switching the other collider off inside the callback means the contact is gone by the next
    // step without the two having parted. The world has to cope with a collider that changes while
    // it reports it.
    if (other.game_object().compare_tag("crop")) other.set_enabled(false);
  }
  void on_trigger_exit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* what, Collider& other) {
    // The listener comes first and what it met second, so "tractor enter gate" was heard by the
    // tractor. The expected lists depend on this exact wording.
    touches().push_back(game_object().name() + " " + what + " " + other.game_object().name());
  }
};

// The box gets no centre of its own, so it reaches half its size either way from `at`: the gate at
// z 10, 2 m deep, spans z 9 to 11.
GameObject& trigger(std::string name, std::string tag, Vec3 at, Vec3 size) {
  GameObject& o = create_object(std::move(name));
  o.set_tag(std::move(tag));
  o.transform().set_local_position(at);
  auto& box = o.add_component<BoxCollider>();
  box.set_trigger(true);
  box.set_size(size);
  return o;
}

// A tractor facing +z at the origin with its entry zone on its left and its implement behind,
// a gate 10 m ahead, a crop patch 20 m ahead, and the driver's rig 10 m to the left. `on_foot`
// decides who the player is. The tractor's body clears the patches; its implement sweeps them.
void build_yard(bool on_foot) {
  // The body's box spans y 0.6 to 3.6 and the patches reach only y 0.5, so it passes over them.
  // The gate reaches y 2 and is met by the body.
  GameObject& tractor = create_object("tractor");
  tractor.add_component<Rigidbody>();
  auto& body = tractor.add_component<BoxCollider>();
  body.set_size({3, 3, 5});
  body.set_center({0, 2.1f, 0});
  tractor.add_component<VehicleController>().set_engine_running(true);
  tractor.add_component<Touches>();
  // The implement carries no script: what its box meets is noted under the tractor's name. Its box
  // spans y 0 to 0.5, low enough for the patch, and lies 2.9 to 4.1 m behind the tractor's origin.
  GameObject& implement = tractor.create_child("implement");
  implement.transform().set_local_position({0, 0, -3.5f});
  auto& sweep = implement.add_component<BoxCollider>();
  sweep.set_size({4, 0.5f, 1.2f});
  sweep.set_center({0, 0.25f, 0});
  // A child of the tractor, so it travels along. At the start it spans x -4.5 to -1.5 and z -2.5
  // to 2.5, ending just where the tractor's body begins.
  GameObject& zone = tractor.create_child("entring");
  zone.set_tag("entring");
  zone.transform().set_local_position({-3, 0, 0});
  auto& zone_box = zone.add_component<BoxCollider>();
  zone_box.set_trigger(true);
  zone_box.set_size({3, 3, 5});

  trigger("gate", "Finish", {0, 0, 10}, {6, 4, 2});
  trigger("patch", "crop", {0, 0, 20}, {2, 1, 2});
  // Under the entry zone only: the zone must not report it, the tractor must not hear it.
  trigger("beside", "dirt", {-3, 0, 2}, {1, 1, 1}).add_component<Touches>();

  GameObject& rig = create_object("mola");
  rig.transform().set_local_position({-10, 0, 0});
  GameObject& walker = rig.create_child("characterr");
  walker.add_component<BoxCollider>().set_size({0.6f, 1.8f, 0.6f});
  walker.add_component<CharacterMovementSettings>();
  walker.add_component<Touches>();
  // Whether the walker is active is the only difference between the two scenes; the tests that
  // climb in or out flip the same switch.
  if (!on_foot) walker.set_active(false);
}

// `rt` is declared before `world` because the world is built on it; members are built in this
// order and destroyed in reverse. The scenes are only registered here, so each test picks its own
// and may load it again.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touches().clear();
    rt.register_scene({0, "driving", [] { build_yard(false); }});
    rt.register_scene({1, "walking", [] { build_yard(true); }});
  }
  // The override is set on the class, not on one controller, so it would carry over into the next
  // test if it were left on.
  void TearDown() override { VehicleController::set_speed_override(std::nullopt); }

  void run(const PlayerInput& input, float seconds) {
    // Adding a half rounds to the nearest frame. Without it a product that lands a hair under a
    // whole number would lose a frame, and short runs such as 0.1 s are only 6 frames long.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) world.step(input, 1.0f / 60);
  }
  /// Steps until `done` holds, for at most `seconds`; false when it never did.
  template <class F>
  bool run_until(const PlayerInput& input, F done, float seconds = 20) {
    // The condition is asked before a step, so one that already holds costs no step, and once more
    // after the last one. It therefore runs once per frame, and a caller may use it to take
    // samples.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      world.step(input, 1.0f / 60);
    }
    return done();
  }
  GameObject& object(std::string_view path) { return *rt.find_path(path); }
  Vec3 at(std::string_view path) { return object(path).transform().position(); }
  float speed() { return object("tractor").get_component<VehicleController>()->current_speed(); }

  Runtime rt;
  PhysicsWorld world{rt};
  const PlayerInput ahead{.throttle = 1};
};

TEST_F(PhysicsWorldTest, TheTractorDrivesThroughAGateAndHearsItOnceEachWay) {
  rt.load_scene_now("driving");
  run(ahead, 4);
  run({}, 6);
  // The implement's front edge reaches the patch's near face at z 19 only when the tractor's
  // origin is at 21.9, so stopping short of 22 could leave the patch unmet.
  EXPECT_GT(at("tractor").z, 22) << "4 s of throttle and the roll-out pass gate and patch";
  EXPECT_EQ(speed(), 0);
  // One enter and one exit for two boxes: the implement reaches the gate with the tractor at z
  // 11.9, before the body leaves it at 13.5, so the contact never breaks. It ends at 15.1, well
  // before the patch.
  EXPECT_THAT(touches(),
              ElementsAre("tractor enter gate", "tractor exit gate", "tractor enter patch"))
      << "the harvested patch (its collider off) is left without an exit";
  EXPECT_EQ(world.contact_count(), 0u);
}

TEST_F(PhysicsWorldTest, SpeedIsReportedInKmHOnEveryControllerOfTheTractor) {
  rt.load_scene_now("driving");
  // Added after the load, so the world has to report to controllers that were not there when the
  // scene was built.
  auto& second = object("tractor").add_component<VehicleController>();
  trigger("far", "", {0, 0, 500}, {1, 1, 1});  // the walls round the yard go out past it
  run(ahead, 15);
  EXPECT_GT(speed(), 30) << "top speed ahead";
  EXPECT_LT(speed(), 40);
  EXPECT_EQ(second.current_speed(), speed());
  const float ahead_z = at("tractor").z;
  // The tractor is still rolling ahead at over 30 km/h here, so part of these seconds goes on
  // losing that speed before it backs up.
  run({.throttle = -1}, 12);
  EXPECT_GT(speed(), 8) << "reverse reads positive";
  EXPECT_LT(speed(), 12);
  run({.throttle = -1}, 1);
  EXPECT_LT(at("tractor").z, ahead_z) << "and backs the tractor up";
}

TEST_F(PhysicsWorldTest, SteeringRightTurnsTowardsPlusX) {
  rt.load_scene_now("driving");
  run({.throttle = 1, .steer = 1}, 1);
  EXPECT_GT(at("tractor").x, 0.1f);
  const Vec3 nose = object("tractor").transform().rotation().rotate({0, 0, 1});
  EXPECT_GT(nose.x, 0.1f);
  // A rotation that drifted from unit length would stretch the turned vector, so this catches a
  // quaternion that is not kept normalised.
  EXPECT_NEAR(nose.length(), 1, 1e-4f);
  EXPECT_NEAR(at("tractor").y, 0, 0.05f) << "the tractor stands on its wheels, on the ground";
}

// Full lock at a steady speed, the throttle holding it: in the yard the tractor turns on its
// wheels' full lock; at road speed it turns no harder than a quarter g sideways allows.
TEST_F(PhysicsWorldTest, FullLockTurnsQuicklyWhenSlowAndGentlyAtSpeed) {
  struct Case {
    float kmh;
    float least_deg_per_s, most_deg_per_s;
  };
  // Figures in the yard as the full lock always gave them; at speed, 2.5 m/s² is 25 degrees a
  // second at 21 km/h and 17 at 30 (a little less with the tyres' slip).
  const Case cases[] = {{5, 16, 20}, {10, 29, 36}, {21, 20, 27}, {30, 14, 19}};
  // The scene is loaded anew for each speed, so every case starts from standing at the origin with
  // no heading left over from the last turn.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
    rt.load_scene_now("driving");
    for (float x : {-400.0f, 400.0f}) trigger("far", "", {x, 0, 400}, {1, 1, 1});
    // Half a unit of throttle for each km/h missing, held between -0.2 and 1. For a goal of 10,
    // standing gives 5, cut to full throttle; at 9 km/h it gives 0.5, and at 11 it gives -0.5, cut
    // to -0.2.
    const auto hold = [&](float steer, int frames) {
      for (int i = 0; i < frames; ++i)
        world.step({.throttle = std::clamp((c.kmh - speed()) * 0.5f, -0.2f, 1.0f), .steer = steer},
                   1.0f / 60);
    };
    hold(0, 20 * 60);
    ASSERT_NEAR(speed(), c.kmh, 1.5f);
    // The first 90 frames let the turn build up and are not measured. The next 60 last one second,
    // so the difference in heading is already in degrees a second.
    hold(1, 90);
    const float settled = world.tractor_pose()->heading;
    hold(1, 60);
    const float rate = world.tractor_pose()->heading - settled;
    EXPECT_GE(rate, c.least_deg_per_s);
    EXPECT_LE(rate, c.most_deg_per_s);
  }
}

// One way to keep the drive free of touches. `spoil` is applied after the scene is loaded and
// before the first step.
struct Silence {
  std::string name;
  void (*spoil)(Runtime&);
};

class NoContact : public PhysicsWorldTest, public ::testing::WithParamInterface<Silence> {};

TEST_P(NoContact, DrivingThroughGivesNothing) {
  rt.load_scene_now("driving");
  GetParam().spoil(rt);
  run(ahead, 4);
  // Without this an empty log would prove nothing, since a tractor that never moved hears nothing
  // either.
  EXPECT_GT(at("tractor").z, 10);
  EXPECT_THAT(touches(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoContact,
    ::testing::Values(
        Silence{"GateColliderDisabled",
                [](Runtime& rt) {
                  rt.find_path("gate")->get_component<BoxCollider>()->set_enabled(false);
                  // The patch is hidden as well, so that the silence depends on the gate's
                  // disabled collider alone.
                  rt.find_path("patch")->set_active(false);
                }},
        Silence{"GateAndPatchInactive",
                [](Runtime& rt) {
                  rt.find_path("gate")->set_active(false);
                  rt.find_path("patch")->set_active(false);
                }},
        Silence{"TractorColliderDisabled",
                [](Runtime& rt) {
                  // Only the body's own box goes off. The implement's box stays on, and the test
                  // expects no touch by way of it either.
                  rt.find_path("tractor")->get_component<BoxCollider>()->set_enabled(false);
                }},
        Silence{"PatchSolidAndGateHidden",
                [](Runtime& rt) {
                  rt.find_path("gate")->set_active(false);
                  // A solid box must not call the trigger hooks. Lowered by 0.3 m its top is at y
                  // 0.2, well under the body's lower edge at 0.6, so it does not bar the way.
                  rt.find_path("patch")->get_component<BoxCollider>()->set_trigger(false);
                  rt.find_path("patch")->transform().set_position({0, -0.3f, 20});
                }}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsWorldTest, ASolidBoxStopsTheTractorAndIsNoTrigger) {
  rt.load_scene_now("driving");
  object("gate").get_component<BoxCollider>()->set_trigger(false);
  run(ahead, 6);
  // The gate's near face is at z 9, the tractor's nose 2.5 m ahead of its origin.
  EXPECT_NEAR(at("tractor").z, 6.5f, 0.2f);
  EXPECT_LT(speed(), 1);
  EXPECT_THAT(touches(), IsEmpty());
}

TEST_F(PhysicsWorldTest, AGateHiddenWhileTheTractorIsInsideIsLeftWithoutAnExit) {
  rt.load_scene_now("driving");
  const PlayerInput creep{.throttle = 0.3f};
  // At a light throttle the tractor is still inside the gate through the short runs that follow:
  // from first touch at z 6.5 it has 8.6 m to go before the implement is clear.
  ASSERT_TRUE(run_until(creep, [&] { return !touches().empty(); }));
  ASSERT_THAT(touches(), ElementsAre("tractor enter gate"));
  object("gate").set_active(false);
  run(creep, 0.5f);
  object("gate").set_active(true);
  run(creep, 0.1f);
  EXPECT_THAT(touches(), ElementsAre("tractor enter gate", "tractor enter gate"))
      << "shown again around the tractor, the gate is a new contact";
}

TEST_F(PhysicsWorldTest, AGateDestroyedAndAnotherMadeInItsPlaceIsANewContact) {
  rt.load_scene_now("driving");
  ASSERT_TRUE(run_until({.throttle = 0.3f}, [&] { return !touches().empty(); }));
  destroy(object("gate"));
  // The sweep comes before the new gate is made, so the old one's memory is free to be used again.
  // A contact remembered by address alone would then pass for the old one and give no second
  // enter.
  rt.graph().sweep_destroyed();
  // Made where the old one stood, perhaps in its very memory: a new contact all the same.
  trigger("gate2", "Finish", {0, 0, 10}, {6, 4, 2});
  run({}, 0.1f);
  EXPECT_THAT(touches(), ElementsAre("tractor enter gate", "tractor enter gate2"));
  EXPECT_EQ(world.contact_count(), 1u);
}

TEST_F(PhysicsWorldTest, AKinematicTractorStandsStill) {
  rt.load_scene_now("driving");
  run(ahead, 1);
  // Frozen at speed rather than at rest, so the motion it had must be dropped too. The pose is
  // compared exactly: not even a small drift is allowed.
  object("tractor").get_component<Rigidbody>()->set_kinematic(true);
  const Vec3 frozen = at("tractor");
  run(ahead, 2);
  EXPECT_EQ(at("tractor"), frozen);
  EXPECT_EQ(speed(), 0);
}

TEST_F(PhysicsWorldTest, ATrolleyOnTheHitchFollowsAndFreezesWithTheTractor) {
  rt.load_scene_now("driving");
  // The hitch is 3 m behind the tractor's origin and the trolley's origin 4 m behind the hitch,
  // which gives the 7 m checked below. The heights 0.8 and -0.8 cancel, putting the trolley's
  // origin back at ground level.
  GameObject& ball = object("tractor").create_child("ball");
  ball.transform().set_local_position({0, 0.8f, -3});
  GameObject& trolley = ball.create_child("trolley");
  trolley.transform().set_local_position({0, -0.8f, -4});
  auto& box = trolley.add_component<BoxCollider>();
  box.set_size({2.4f, 1.4f, 5});
  box.set_center({0, 1.3f, 0});
  trolley.add_component<Rigidbody>().set_mass(2000);
  trigger("far", "", {0, 0, 300}, {1, 1, 1});

  run(ahead, 4);
  EXPECT_GT(at("tractor").z, 10);
  EXPECT_NEAR(at("tractor").z - at("tractor/ball/trolley").z, 7, 0.2f) << "it follows on the hitch";
  EXPECT_NEAR(world.trolley_angle(), 0, 1);
  // The angle is signed: turning right while pulling makes it negative, and backing up on the same
  // lock makes it positive.
  run({.throttle = 0.5f, .steer = 1}, 1.5f);
  EXPECT_GT(world.trolley_angle(), -60);
  EXPECT_LT(world.trolley_angle(), -5) << "the tractor turns right ahead of it";
  // Slowed to a walking pace the tractor turns on its full lock.
  run({.brake = 1}, 2);
  run({.throttle = 0.3f, .steer = 1}, 8);
  EXPECT_LT(world.trolley_angle(), -45) << "on full lock it swings far out";
  EXPECT_GT(world.trolley_angle(), -71) << "but no further than the drawbar lets it";
  run({.throttle = 0.6f}, 5);
  EXPECT_GT(world.trolley_angle(), -25) << "pulling ahead straightens it";
  run({.brake = 1}, 3);
  run({.throttle = -1, .steer = 1}, 8);
  EXPECT_GT(world.trolley_angle(), 60) << "reversing on full lock folds it";
  EXPECT_LT(world.trolley_angle(), 71) << "until the drawbar stops it";

  object("tractor").get_component<Rigidbody>()->set_kinematic(true);
  const Vec3 tractor = at("tractor"), behind = at("tractor/ball/trolley");
  run(ahead, 2);
  EXPECT_EQ(at("tractor"), tractor);
  EXPECT_EQ(at("tractor/ball/trolley"), behind) << "frozen with the tractor";

  trolley.set_active(false);
  run({}, 0.1f);
  EXPECT_EQ(world.trolley_angle(), 0) << "no trolley, no angle";
}

TEST_F(PhysicsWorldTest, NoGameTimeNoMovementAndNoContacts) {
  rt.load_scene_now("driving");
  PlayerInput input = ahead;
  // The step takes no duration here, so it goes by the runtime's game time. `input` is captured by
  // reference, which lets the assignment further down change what later frames see.
  rt.add_frame_step(Runtime::FrameStep::physics, [&] { world.step(input); });
  for (int i = 0; i < 30; ++i) rt.step_frame();
  const Vec3 paused = at("tractor");
  EXPECT_GT(paused.z, 0.1f) << "frames drive the tractor through the frame step";

  time::set_time_scale(0);
  // At z 10 the body spans z 7.5 to 12.5, right across the gate. The overlap exists during the
  // pause but must be reported only by the first frame in which time passes.
  object("tractor").transform().set_position({0, 0, 10});  // onto the gate while frozen
  for (int i = 0; i < 30; ++i) rt.step_frame();
  EXPECT_EQ(at("tractor"), (Vec3{0, 0, 10}));
  EXPECT_THAT(touches(), IsEmpty());

  time::set_time_scale(1);
  input = {};
  rt.step_frame();
  EXPECT_THAT(touches(), ElementsAre("tractor enter gate"));
}

TEST_F(PhysicsWorldTest, TheWalkerWalksIntoTheEntryZoneAndOut) {
  rt.load_scene_now("walking");
  const Vec3 start = at("mola/characterr");
  run({.walk_x = 1}, 2);  // 2 m/s towards +x: from x -10 to -6
  EXPECT_NEAR(at("mola/characterr").x, start.x + 4, 1e-3f);
  EXPECT_NEAR(at("mola").x, start.x + 4, 1e-3f) << "the rig moves, carrying the walker";
  EXPECT_THAT(touches(), IsEmpty());

  run({.walk_x = 1, .run = true}, 0.5f);  // 4 m/s: x -4, inside the zone (-4.5 .. -1.5)
  EXPECT_THAT(touches(), ElementsAre("characterr enter entring"))
      << "the zone touches neither the tractor's box nor the patch beside it";
  // 2 m back to x -6. The walker is 0.3 m to a side, so its near edge at -5.7 is clear of the
  // zone, whose edge is at -4.5.
  run({.walk_x = -1}, 1);
  EXPECT_THAT(touches(), ElementsAre("characterr enter entring", "characterr exit entring"));
  EXPECT_LT(speed(), 0.01f);
  EXPECT_NEAR(at("tractor").z, 0, 0.01f) << "the tractor takes no input while the driver walks";
}

TEST_F(PhysicsWorldTest, ClimbingInHidesTheWalkerWithoutLeavingTheZone) {
  rt.load_scene_now("walking");
  // The rig is moved, not the walker, which is its child and comes along. At x -3 it stands in the
  // middle of the zone.
  object("mola").transform().set_position({-3, 0, 0});
  run({}, 0.1f);
  ASSERT_THAT(touches(), ElementsAre("characterr enter entring"));

  // With the walker hidden the input goes to the tractor. The contact is dropped without an exit,
  // as for a hidden gate, so a script that acts on leaving the zone is not set off by climbing in.
  object("mola/characterr").set_active(false);  // climbs in
  run(ahead, 3);
  EXPECT_GT(at("tractor").z, 5) << "in the cab the input drives";
  EXPECT_THAT(touches(), ElementsAre("characterr enter entring", "tractor enter gate"));

  // Climbs out at the zone that drove along: a new entry.
  object("mola").transform().set_position(at("tractor/entring"));
  object("mola/characterr").set_active(true);
  run({}, 0.1f);
  EXPECT_EQ(touches().back(), "characterr enter entring");
}

// The counterpart of `trigger`: the collider is left solid. The box is centred on `at`, so at y 0
// half of it is below ground, and the kerb of 0.2 m stands out by only 0.1 m.
GameObject& solid(std::string name, Vec3 at, Vec3 size) {
  GameObject& o = create_object(std::move(name));
  o.transform().set_local_position(at);
  o.add_component<BoxCollider>().set_size(size);
  return o;
}

struct Obstacle {
  std::string name;
  Vec3 size;  // of a box standing 2 m to the walker's right, across its way
  bool passes;
};

class WalkerMeets : public PhysicsWorldTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(WalkerMeets, ABumpIsSteppedOverAWallStopsIt) {
  rt.load_scene_now("walking");
  solid("obstacle", {-8, 0, 0}, GetParam().size);
  run({.walk_x = 1}, 3);  // 6 m at walking speed, from x -10
  if (GetParam().passes) {
    EXPECT_GT(at("mola").x, -5);
    EXPECT_LT(at("mola").y, 0.05f) << "and back on the ground beyond it";
  } else {
    // The wall's near face is at x -8.5 (or -9 for the thick one), the walker 0.3 m round.
    EXPECT_LT(at("mola").x, -8.7f);
    // The lower bound shows that the walker got to the wall instead of staying at x -10. It is
    // expected near -8.8 at the fence and -9.3 at the thicker shed.
    EXPECT_GT(at("mola").x, -9.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerMeets,
                         ::testing::Values(Obstacle{"Kerb", {1, 0.2f, 6}, true},
                                           Obstacle{"Fence", {1, 1.5f, 6}, false},
                                           Obstacle{"Shed", {2, 4, 6}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsWorldTest, TheTractorStopsTheWalkerAndAWalkToAPointBlockedEnds) {
  rt.load_scene_now("walking");
  // Across the tractor towards a point beyond it; the tractor's box is 1.5 m either side.
  PlayerInput to_the_far_side{.walk_to_target = true, .target_x = 6, .target_z = 0};
  // The side of the tractor is at x -1.5 and the walker reaches 0.3 m, so it stops near -1.8.
  // Getting there takes about 4 of the 8 seconds; the rest shows that it stays.
  run(to_the_far_side, 8);
  EXPECT_LT(at("mola").x, -1.7f) << "stopped at the tractor's left side";
  EXPECT_GT(at("mola").x, -2.2f);
  EXPECT_NEAR(at("tractor").x, 0, 0.01f) << "a walker does not push the tractor";

  // Blocked, the walk ends: the walker stands, even where it could slide.
  const Vec3 blocked = at("mola");
  run(to_the_far_side, 1);
  EXPECT_EQ(at("mola"), blocked);

  // A new point is a new walk; within half a metre of it, it stops.
  run({.walk_to_target = true, .target_x = -6, .target_z = 3}, 4);
  // From about x -1.8 the new point is some 5.2 m off, under 3 seconds at walking speed, so by now
  // the walk has ended by itself and what is left is the stopping distance.
  EXPECT_NEAR(std::hypot(at("mola").x + 6, at("mola").z - 3), 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, TheWalkHeadingTurnsTheWalkersFrame) {
  rt.load_scene_now("walking");
  // The walk input is relative to this heading: at 90 degrees, forward means +x. One second at 2
  // m/s takes the rig from x -10 to -8 and leaves z alone.
  world.set_walk_heading(90);  // the camera looks along +x
  run({.walk_z = 1}, 1);
  EXPECT_NEAR(at("mola").x, -8, 1e-3f);
  EXPECT_NEAR(at("mola").z, 0, 1e-3f);
  const Vec3 facing = object("mola/characterr").transform().rotation().rotate({0, 0, 1});
  EXPECT_NEAR(facing.x, 1, 1e-4f) << "the walker faces where it goes";
}

TEST_F(PhysicsWorldTest, ASceneLoadForgetsContactsAndFindsTheNewTractor) {
  rt.load_scene_now("driving");
  ASSERT_TRUE(run_until(ahead, [&] { return !touches().empty(); }));
  EXPECT_EQ(world.contact_count(), 1u);
  EXPECT_EQ(world.static_trigger_count(), 3u) << "gate, patch, beside; the entry zone moves";

  // Loaded again while the tractor is still in the gate, so the world holds a contact whose
  // objects are about to go. It must drop it and not report to them.
  rt.load_scene_now("driving");
  run({}, 0.1f);
  EXPECT_EQ(world.contact_count(), 0u);
  EXPECT_LT(speed(), 1) << "the new tractor starts standing";
  run(ahead, 3);
  // The log is not cleared by a load, so the first line is from the old scene and the second from
  // the new.
  EXPECT_THAT(touches(), ElementsAre("tractor enter gate", "tractor enter gate"))
      << "no exit from the discarded scene";
}

TEST_F(PhysicsWorldTest, AStalledFrameMovesAQuarterSecondAtMost) {
  rt.load_scene_now("driving");
  run(ahead, 3);
  const float before = at("tractor").z;
  const float metres_per_second = speed() / 3.6f;
  // A single step of 10 s counts as 0.25 s. At 18 km/h, which is 5 m/s, the tractor moves 1.25 m
  // and not 50; the tolerance leaves room for the throttle's gain in speed.
  world.step(ahead, 10);
  EXPECT_NEAR(at("tractor").z - before, metres_per_second * 0.25f, 0.1f);
}

/// Land that is flat for 30 m ahead of the tractor, then climbs at `grade` for 80 m, then is
/// flat again: the steepest road a level may have.
std::shared_ptr<const LazyHeightField> ramp(float grade) {
  // The grid covers x -60 to 60 and z -60 to 220 in steps of 2 m. Its heights are left empty here,
  // as the function passed along with it gives them: at a grade of 0.11 the top is 8.8 m up.
  HeightField frame;
  frame.x0 = -60;
  frame.z0 = -60;
  frame.step = 2;
  frame.cols = 61;
  frame.rows = 141;
  return std::make_shared<const LazyHeightField>(
      frame, [grade](float, float z) { return std::clamp(z - 30, 0.0f, 80.0f) * grade; });
}

TEST_F(PhysicsWorldTest, TheHeaviestTrolleyGoesUpTheSteepestClimbInALowGear) {
  rt.load_scene_now("driving");
  create_object("land").add_component<GroundShape>().land = ramp(0.11f);
  GameObject& ball = object("tractor").create_child("ball");
  ball.transform().set_local_position({0, 0.8f, -3});
  GameObject& trolley = ball.create_child("trolley");
  trolley.transform().set_local_position({0, -0.8f, -4});
  auto& box = trolley.add_component<BoxCollider>();
  box.set_size({3, 2, 7});
  box.set_center({0, 1.6f, 0});
  trolley.add_component<Rigidbody>().set_mass(3800);
  trolley.get_component<Rigidbody>()->set_wheels(kTrolleySpecs[4]);
  trigger("far", "", {0, 0, 300}, {1, 1, 1});

  // Starting values that the first sample replaces. They would pass the checks below if no sample
  // were taken, but `over` can only be true once the tractor has gone past the sampled stretch.
  float slowest = 1e9f, fastest = 0;
  const bool over = run_until(
      ahead,
      [&] {
        const Vec3 p = at("tractor");
        // The slope runs from z 30 to 110. Sampling starts at 45, when the trolley 7 m behind is
        // on it as well, and ends before the crest, so level ground does not count. At z 80 the
        // land is 5.5 m high.
        if (p.z > 45 && p.z < 100) {
          EXPECT_NEAR(p.y, (p.z - 30) * 0.11f, 0.6f) << "on the land, not through it";
          slowest = std::min(slowest, speed());
          fastest = std::max(fastest, speed());
        }
        // Five metres beyond the crest, so the tractor has to get over the top and not just near
        // it.
        return p.z > 115;
      },
      90);
  EXPECT_TRUE(over) << "stuck at z " << at("tractor").z;
  EXPECT_GT(slowest, 2) << "it keeps going up";
  EXPECT_LT(fastest, 15) << "in first or second gear";
}

TEST_F(PhysicsWorldTest, MudHoldsTheTyresBackWhereGravelStillGrips) {
  // The heaviest trolley pulled away from standing for four seconds along a band of each
  // surface: how far it gets.
  const auto pull_on = [&](float grip, float drag) {
    // A fresh scene for each surface, so that the three distances are measured from the same
    // standing start.
    rt.load_scene_now("driving");
    auto& ground = create_object("land").add_component<GroundShape>();
    ground.land = ramp(0);
    // The band starts at z -20, behind the trolley's rear end at about -10.5, so the whole rig
    // stands on the surface from the first frame.
    ground.patches = std::make_shared<const std::vector<GroundPatch>>(
        std::vector<GroundPatch>{{{{0, -20}, {0, 200}}, 6, grip, drag}});
    GameObject& ball = object("tractor").create_child("ball");
    ball.transform().set_local_position({0, 0.8f, -3});
    GameObject& trolley = ball.create_child("trolley");
    trolley.transform().set_local_position({0, -0.8f, -4});
    auto& box = trolley.add_component<BoxCollider>();
    box.set_size({3, 2, 7});
    box.set_center({0, 1.6f, 0});
    trolley.add_component<Rigidbody>().set_mass(3800);
    trolley.get_component<Rigidbody>()->set_wheels(kTrolleySpecs[4]);
    trolley.get_component<Rigidbody>()->set_wheels(kTrolleySpecs[4]);
    trigger("far", "", {0, 0, 300}, {1, 1, 1});
    run(ahead, 4);
    return at("tractor").z;
  };
  // Full grip and no drag: the baseline for the other two.
  const float road = pull_on(1, 0);
  const float gravel = pull_on(kGravelGrip, kGravelDrag), mud = pull_on(kMudGrip, kMudDrag);
  EXPECT_LT(mud, gravel * 0.85f);
  // Gravel may equal the road but not beat it; the centimetre only absorbs rounding. Mud has to
  // fall at least 15 per cent short of gravel.
  EXPECT_LE(gravel, road + 0.01f);
  EXPECT_GT(mud, 1) << "but it still gets going";
}

}  // namespace
}  // namespace furrow::runtime
