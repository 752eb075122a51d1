// What the level's solids do to a tractor that runs into them: grip and bounce, knocks felt over
// a threshold, hard ones counted, and never a hold that reversing cannot undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/contact.h"
#include "platform/engine.h"
#include "platform/looks.h"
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
  GameObject& tractor = test_tractor();
  // What the player gets back from a knock on wood.
  auto& feedback = tractor.add_component<KnockFeedback>();
  const auto wood = static_cast<std::size_t>(SurfaceKind::wood);
  feedback.sounds[wood] = &tractor.create_child("knock").add_component<AudioSource>();
  feedback.bursts[wood] = &create_object("splinters").add_component<ParticleEmitter>();
  feedback.bursts[wood]->rate_per_second = 0;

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
  auto& surface = fence.add_component<ContactSurface>();
  surface.set_kind(SurfaceKind::wood);
  surface.set_gives(true);
  fence.add_component<MeshRenderer>();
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
  EXPECT_FALSE(felt.empty()) << "a brush is heard";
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

// What the tractor carries past its box (a harvester's header reaching 5 m ahead) meets the rail
// first while it is shown, and no more once it is put away.
TEST_F(KnocksTest, ACarriedPartStopsTheTractorShortOfTheRailWhileShown) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "put away");
    load({.ahead = 22, .angle = 90});
    GameObject& tractor = *rt.find_path("tractor");
    GameObject& header = tractor.create_child("header");
    header.add_component<SolidPart>();
    auto& part = header.add_component<BoxCollider>();
    part.set_center({0, 1.2f, 3.8f});
    part.set_size({6, 0.8f, 2.6f});
    header.set_active(shown);
    float nearest = 0;
    for (int i = 0; i < 8 * 60; ++i) {
      run({.throttle = 1}, 1.0f / 60);
      nearest = std::max(nearest, z());
    }
    // The rail's near face at 21.85 m: the header's front 5.1 m ahead, the body's 2.5 m.
    EXPECT_NEAR(nearest, shown ? 16.75f : 19.35f, 0.3f);
    ASSERT_FALSE(felt.empty());
    EXPECT_NEAR(felt.front().point.z, 21.85f, 0.3f);
    felt.clear();
  }
}

struct Blow {
  std::string name;
  /// Held as it meets the rail, km/h.
  float kmh;
  bool felt;
};

class KnockFelt : public KnocksTest, public ::testing::WithParamInterface<Blow> {};

// Creeping into the rail meets it too lightly to be a knock; driven in, the knock is heard,
// splinters fly where the nose met the rail, the view shakes and the rail leans away.
TEST_P(KnockFelt, SoundAndSplintersComeOverTheThresholdAndNotUnder) {
  load({.ahead = 8, .angle = 90});
  GameObject& tractor = *rt.find_path("tractor");
  const auto& feedback = *tractor.get_component<KnockFeedback>();
  const auto& sound = *rt.find_path("tractor/knock")->get_component<AudioSource>();
  const auto& splinters = *rt.find_path("splinters")->get_component<ParticleEmitter>();
  bool flew = false;
  float shook = 0;
  for (int i = 0; i < 30 * 60; ++i) {
    const float throttle = std::clamp((GetParam().kmh - speed()) * 0.5f, 0.0f, 1.0f);
    run({.throttle = throttle}, 1.0f / 60);
    flew = flew || splinters.rate_per_second > 0;
    shook = std::max(shook, feedback.shake());
  }
  const Quat lean = rt.find_path("fence")->get_component<MeshRenderer>()->turn();
  EXPECT_GT(z(), 5) << "it reached the rail";
  EXPECT_EQ(!felt.empty(), GetParam().felt);
  EXPECT_EQ(sound.is_playing() || sound.starts() > 0, GetParam().felt);
  EXPECT_EQ(flew, GetParam().felt);
  EXPECT_EQ(shook > 0, GetParam().felt);
  EXPECT_EQ(lean.w < 0.9999f, GetParam().felt) << "the rail gives";
  if (!GetParam().felt) return;
  EXPECT_GE(feedback.knocks(), 1) << "it bounces back and may knock again";
  EXPECT_NEAR(rt.find_path("splinters")->transform().position().z, 7.85f, 0.3f);
  EXPECT_EQ(splinters.rate_per_second, 0) << "a burst is over in a moment";
  EXPECT_EQ(feedback.shake(), 0) << "and so is the shake";
}

INSTANTIATE_TEST_SUITE_P(Cases, KnockFelt,
                         ::testing::Values(Blow{"Creeping", 0.8f, false},
                                           Blow{"DrivenIn", 12, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace furrow::runtime
