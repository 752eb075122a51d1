// What the wheels throw up and how rough ground shakes the view: clods off mud and spray in a
// ford from the wheels in them, spray off every puddle in the rain but clods still off mud,
// nothing dry, standing or frozen, and a cattle grid's rumble growing with the pace.
#include "runtime/physics/wheel_throw.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "runtime/core/runtime.h"

namespace furrow::runtime {
namespace {

// Each test gets a fresh yard. A test hands throw_from_wheels wheel contacts and a pace, then
// reads back the emitters' rates and the shake, so no frame has to run in between.
class WheelThrow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder captures this and fills in spray and feedback, which stay null until the scene
    // is loaded below.
    rt.register_scene({0, "yard", [this] {
                         GameObject& tractor = create_object("tractor");
                         spray = &tractor.add_component<WheelSpray>();
                         feedback = &tractor.add_component<KnockFeedback>();
                         // Counting starts at 1, so kind 0 gets no emitter here and rate() must
                         // not be asked about it.
                         for (std::size_t kind = 1; kind < kThrownKinds; ++kind)
                           for (std::size_t w = 0; w < WheelSpray::kWheels; ++w)
                             spray->emitters[kind][w] =
                                 &create_object("thrown").add_component<ParticleEmitter>();
                       }});
    rt.load_scene_now("yard");
    // Mud under x < 0, a ford's water under x > 10, a cattle grid under z > 50.
    patches.push_back({{{-5, -100}, {-5, 100}}, 5, 0.25f, 0.05f, Thrown::clods, 0});
    // The strip reaches 5 to either side of its centre line: x = 15 covers 10 to 20, so a wheel at
    // x = 12 is in the water and one at x = 5 is on dry earth between ford and mud.
    patches.push_back({{{15, -100}, {15, 100}}, 5, 0.8f, 0.03f, Thrown::spray, 0});
    // This strip covers z from 50 to 60. It alone ends in 1 rather than 0, and it alone is
    // expected to shake the view.
    patches.push_back({{{-100, 55}, {100, 55}}, 5, 0.9f, 0, Thrown::nothing, 1});
  }
  float rate(Thrown kind, std::size_t wheel) const {
    return spray->emitters[static_cast<std::size_t>(kind)][wheel]->rate_per_second;
  }

  Runtime rt;
  WheelSpray* spray = nullptr;
  KnockFeedback* feedback = nullptr;
  std::vector<GroundPatch> patches;
};

TEST_F(WheelThrow, EachWheelThrowsWhatItRollsInFromWhereItRollsFasterWithPace) {
  // Left wheels in the mud, one right wheel in the ford, one on dry earth.
  const std::vector<std::optional<Vec3>> wheels = {Vec3{-1, 0, 2}, Vec3{12, 0, 2}, Vec3{-1, 0, -1},
                                                   Vec3{5, 0, -1}};
  throw_from_wheels(*spray, feedback, wheels, {&patches, false}, 2, {});
  EXPECT_GT(rate(Thrown::clods, 0), 0);
  EXPECT_EQ(rate(Thrown::spray, 0), 0);
  EXPECT_GT(rate(Thrown::spray, 1), 0);
  EXPECT_EQ(rate(Thrown::clods, 1), 0);
  EXPECT_GT(rate(Thrown::clods, 2), 0);
  EXPECT_EQ(rate(Thrown::clods, 3) + rate(Thrown::spray, 3), 0) << "dry earth throws nothing";
  // The emitter must have been moved to the second wheel's contact point, x = 12 and z = 2.
  const Vec3 at = spray->emitters[static_cast<std::size_t>(Thrown::spray)][1]
                      ->game_object()
                      .transform()
                      .position();
  EXPECT_NEAR(at.x, 12, 1e-4f);
  EXPECT_NEAR(at.z, 2, 1e-4f);
  // Kept now because the next call overwrites the rate.
  const float slow = rate(Thrown::clods, 0);
  throw_from_wheels(*spray, feedback, wheels, {&patches, false}, -5, {});
  EXPECT_GT(rate(Thrown::clods, 0), slow) << "backing up fast throws more too";
  EXPECT_EQ(feedback->shake(), 0) << "mud and water do not rumble";

  // The wheels still touch mud and water, so only the low pace can bring the rates left by the
  // last call down to 0.
  throw_from_wheels(*spray, feedback, wheels, {&patches, false}, 0.1f, {});
  EXPECT_EQ(rate(Thrown::clods, 0) + rate(Thrown::spray, 1), 0) << "standing, nothing flies";
  throw_from_wheels(*spray, feedback, {}, {&patches, false}, 5, {});
  EXPECT_EQ(rate(Thrown::clods, 0) + rate(Thrown::spray, 1), 0) << "frozen, nothing flies";
}

TEST_F(WheelThrow, InTheRainEveryPuddleSpraysButMudStillThrowsClods) {
  const std::vector<std::optional<Vec3>> wheels = {Vec3{-1, 0, 2}, Vec3{5, 0, 2}, std::nullopt,
                                                   Vec3{5, 0, -1}};
  throw_from_wheels(*spray, feedback, wheels, {&patches, true}, 4, {});
  EXPECT_GT(rate(Thrown::clods, 0), 0);
  // The mud's own kind wins over the rain for a wheel inside the patch.
  EXPECT_EQ(rate(Thrown::spray, 0), 0);
  EXPECT_GT(rate(Thrown::spray, 1), 0);
  EXPECT_EQ(rate(Thrown::spray, 2), 0) << "a wheel in the air throws nothing";
  EXPECT_GT(rate(Thrown::spray, 3), 0);
  // The same first wheel threw clods a moment ago; with a null patch list nothing marks its ground
  // as mud.
  throw_from_wheels(*spray, feedback, wheels, {nullptr, true}, 4, {});
  EXPECT_GT(rate(Thrown::spray, 0), 0) << "without patches the land is all puddles";
}

TEST_F(WheelThrow, ACattleGridShakesTheViewMoreTheFasterItIsCrossed) {
  const std::vector<std::optional<Vec3>> on_grid = {Vec3{5, 0, 55}};
  throw_from_wheels(*spray, feedback, on_grid, {&patches, false}, 1.5f, {});
  const float slow = feedback->shake();
  EXPECT_GT(slow, 0);
  // Cleared so that the second reading owes nothing to the slower crossing.
  feedback->set_shake(0);
  throw_from_wheels(*spray, feedback, on_grid, {&patches, false}, 6, {});
  EXPECT_GT(feedback->shake(), slow);
  EXPECT_LE(feedback->shake(), spray->rumble_shake);
  feedback->set_shake(0);
  // At z = 20 the wheel is 30 short of the grid's near edge, at the same pace that shook the view
  // before.
  throw_from_wheels(*spray, feedback, {Vec3{5, 0, 20}}, {&patches, false}, 6, {});
  EXPECT_EQ(feedback->shake(), 0) << "off the grid";
}

}  // namespace
}  // namespace furrow::runtime
