// What the level's solids do to a tractor that runs into them: grip and bounce, knocks felt over
// a threshold, hard ones counted, and never a hold that reversing cannot undo.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/contact.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/test_tractor.h"

namespace furrow::runtime {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180;

// A tractor at the origin facing +z, and a wooden fence rail `length` metres long whose near end is
// `ahead` metres in front of it and `aside` metres to the right, at `angle` degrees to the
// tractor's way (0: alongside it, 90: straight across it, negative: closing in from the right).
struct Fence {
  float ahead = 20;
  float angle = 90;
  float aside = 0;
  float length = 20;
};

void build(const Fence& f) {
  test_tractor();

  GameObject& fence = create_object("fence");
  // The rail runs along its object's z, turned `angle` away from the tractor's way, its near end
  // at (aside, ahead); across the way, its middle is in front of the tractor.
  const float along = f.length / 2;
  const float a = f.angle * kDegrees;
  const float x = f.angle >= 90 ? f.aside : f.aside + std::sin(a) * along;
  const float z = f.angle >= 90 ? f.ahead : f.ahead + std::cos(a) * along;
  fence.transform().set_local_position({x, 0, z});
  fence.transform().set_local_rotation(Quat::angle_axis(f.angle, {0, 1, 0}));
  fence.add_component<BoxCollider>().set_size({0.3f, 1.4f, 2 * along});
  fence.add_component<ContactSurface>().set_kind(SurfaceKind::wood);
}

class KnocksTest : public ::testing::Test {
 protected:
  void load(const Fence& f) {
    rt.register_scene({0, "yard", [f] { build(f); }});
    rt.load_scene_now("yard");
  }
  /// Steps for `seconds`, noting every knock.
  void run(const PlayerInput& input, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      world.step(input, 1.0f / 60);
      for (const Knock& k : world.knocks()) felt.push_back(k);
    }
  }
  float speed() { return *world.tractor_speed(); }
  float z() { return world.tractor_pose()->z; }
  int hard() { return *world.hard_knocks(); }

  Runtime rt;
  PhysicsWorld world{rt};
  std::vector<Knock> felt;
};

TEST_F(KnocksTest, AGlancingBrushCostsLittleSpeedAndIsNoHardKnock) {
  // The rail starts just clear of the tractor's right side and closes in at 4 degrees, for 8 m.
  load({.ahead = 30, .angle = -4, .aside = 1.9f, .length = 8});
  run({.throttle = 1}, 6);
  const float before = speed();
  ASSERT_GT(before, 18);
  run({.throttle = 1}, 3);
  EXPECT_GT(world.tractor_pose()->z, 40) << "it went on along the rail";
  EXPECT_LT(world.tractor_pose()->x, -0.1f) << "which pushed it aside";
  EXPECT_GT(speed(), 0.75f * before);
  EXPECT_EQ(hard(), 0);
}

TEST_F(KnocksTest, PressedAlongAFenceItSlowsHard) {
  // Closing in at 30 degrees: the rail's grip holds the nose, the throttle cannot slide it on.
  load({.ahead = 20, .angle = 30, .aside = 0.5f});
  run({.throttle = 1}, 12);
  EXPECT_LT(speed(), 5);
  EXPECT_LT(world.tractor_pose()->x, 12) << "it did not glide along the rail";
}

TEST_F(KnocksTest, HeadOnItBouncesIsAHardKnockAndReversesFree) {
  load({.ahead = 22, .angle = 90});
  float nearest = 0;
  for (int i = 0; i < 8 * 60; ++i) {
    run({.throttle = 1}, 1.0f / 60);
    nearest = std::max(nearest, z());
  }
  EXPECT_EQ(hard(), 1) << "one knock, however long the throttle then presses";
  ASSERT_FALSE(felt.empty());
  EXPECT_EQ(felt.front().kind, SurfaceKind::wood);
  EXPECT_NEAR(felt.front().point.z, 21.85f, 0.3f) << "where the nose met the rail";
  run({.throttle = -1}, 4);
  EXPECT_LT(z(), nearest - 4) << "reversing pulls it free";
}

TEST_F(KnocksTest, AKnockIsFeltOverTheThresholdAndNotUnder) {
  struct Case {
    float throttle;
    bool felt;
  };
  for (const Case c : {Case{0.12f, false}, Case{1, true}}) {
    KnocksTest::TearDown();
    Runtime fresh;
    PhysicsWorld w{fresh};
    fresh.register_scene({0, "yard", [] { build({.ahead = 8, .angle = 90}); }});
    fresh.load_scene_now("yard");
    bool any = false;
    for (int i = 0; i < 6 * 60; ++i) {
      w.step({.throttle = c.throttle}, 1.0f / 60);
      any = any || !w.knocks().empty();
    }
    EXPECT_EQ(any, c.felt) << "throttle " << c.throttle;
  }
}

}  // namespace
}  // namespace furrow::runtime
