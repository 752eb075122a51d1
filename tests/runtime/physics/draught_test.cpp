// A lowered implement's draught: the speed a tractor tops out at, the engine's labour, and the
// spray that comes only while a patch is worked.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/implement.h"
#include "platform/looks.h"
#include "platform/vehicle.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/test_tractor.h"

namespace furrow::runtime {
namespace {

// A tractor at the origin facing +z with an implement behind it on an arm, and a strip of ten
// field patches from z 60 to z 80 that the implement sweeps.
void build(float top_kmh) {
  GameObject& tractor = test_tractor();
  GameObject& implement = tractor.create_child("implement");
  implement.transform().set_local_position({0, 0, -3.5f});
  auto& sweep = implement.add_component<BoxCollider>();
  sweep.set_size({6, 0.5f, 1.2f});
  sweep.set_center({0, 0.25f, 0});
  GameObject& spray = tractor.create_child("spray");
  auto& draught = tractor.add_component<ImplementDraught>();
  draught.animator = &tractor.create_child("arm").add_component<Animator>();
  draught.implement = &implement;
  draught.top_kmh = top_kmh;
  draught.spray = &spray.add_component<ParticleEmitter>();
  draught.spray_rate = 30;
  for (int i = 0; i < 10; ++i) {
    GameObject& patch = create_object("patch" + std::to_string(i));
    patch.transform().set_local_position({0, 0, 61.0f + 2 * i});
    auto& box = patch.add_component<BoxCollider>();
    box.set_trigger(true);
    box.set_size({2, 1, 2});
    patch.add_component<FieldPatchLook>();
  }
  // The walls round the yard go out past it.
  GameObject& far = create_object("far");
  far.transform().set_local_position({0, 0, 400});
  far.add_component<BoxCollider>().set_trigger(true);
}

struct Pull {
  std::string name;
  float top_kmh;
  bool lowered;
  float least_kmh, most_kmh;
};

class DraughtTest : public ::testing::Test {
 protected:
  void load(float top_kmh) {
    rt.register_scene({0, "field", [top_kmh] { build(top_kmh); }});
    rt.load_scene_now("field");
  }
  ImplementDraught& draught() {
    return *rt.find_path("tractor")->get_component<ImplementDraught>();
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step({.throttle = 1}, 1.0f / 60);
  }
  Runtime rt;
  PhysicsWorld world{rt};
};

class Draught : public DraughtTest, public ::testing::WithParamInterface<Pull> {};

TEST_P(Draught, FullThrottleTopsOutAtTheImplementsPace) {
  const Pull& p = GetParam();
  load(p.top_kmh);
  if (p.lowered) rt.find_path("tractor/arm")->get_component<Animator>()->set_bool("down", true);
  run(20);
  EXPECT_GE(*world.tractor_speed(), p.least_kmh);
  EXPECT_LE(*world.tractor_speed(), p.most_kmh);
  if (p.lowered)
    EXPECT_GT(draught().labour(), 0.8f) << "at its top speed the draught takes nearly all";
  else
    EXPECT_EQ(draught().labour(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Draught,
                         ::testing::Values(Pull{"Plough", 12, true, 11, 13},
                                           Pull{"Header", 9, true, 8, 10},
                                           Pull{"Raised", 12, false, 30, 40}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DraughtTest, ItSpraysOnlyWhileItWorksAPatch) {
  load(12);
  rt.find_path("tractor/arm")->get_component<Animator>()->set_bool("down", true);
  bool sprayed_before = false, sprayed_over = false, sprayed_after = false;
  for (int i = 0; i < 40 * 60; ++i) {
    world.step({.throttle = 1}, 1.0f / 60);
    // The implement sweeps 3.5 m behind the tractor's middle.
    const float z = world.tractor_pose()->z - 3.5f;
    const bool spraying = draught().working() && draught().spray->rate_per_second > 0;
    if (z < 58) sprayed_before = sprayed_before || spraying;
    if (z > 62 && z < 78) sprayed_over = sprayed_over || spraying;
    if (z > 84) sprayed_after = sprayed_after || spraying;
  }
  EXPECT_FALSE(sprayed_before);
  EXPECT_TRUE(sprayed_over);
  EXPECT_FALSE(sprayed_after);
}

}  // namespace
}  // namespace furrow::runtime
