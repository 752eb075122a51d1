// A trolley's load: pieces resting on its bed that stay there in a gentle turn, are thrown off
// in a hard one at speed, and are counted on the tractor's controller; a tanker's water that
// sloshes and slops out on a knock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/cargo.h"
#include "platform/components.h"
#include "platform/contact.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/test_tractor.h"

namespace furrow::runtime {
namespace {

// The tractor with a hay wagon on its hitch, a layer of eight loose bales on the wagon's top.
void build() {
  GameObject& tractor = test_tractor();
  GameObject& ball = tractor.create_child("ball");
  ball.transform().set_local_position({0, 0.8f, -3});
  GameObject& wagon = ball.create_child("wagon");
  wagon.transform().set_local_position({0, -0.8f, -4.2f});
  auto& box = wagon.add_component<BoxCollider>();
  box.set_size({2.8f, 2.0f, 5.4f});
  box.set_center({0, 1.6f, 0});
  wagon.add_component<Rigidbody>().set_mass(2500);
  wagon.get_component<Rigidbody>()->set_wheels(kTrolleySpecs[2]);
  for (int i = 0; i < 8; ++i) {
    GameObject& bale = wagon.create_child("bale" + std::to_string(i));
    bale.transform().set_local_position({i % 2 ? 0.61f : -0.61f, 2.6f, -1.8f + (i / 2) * 1.2f});
    bale.add_component<Cargo>().set_kind(CargoKind::bale);
    auto& b = bale.add_component<BoxCollider>();
    b.set_size({1.18f, 0.68f, 1.12f});
    b.set_center({0, 0.34f, 0});
    bale.add_component<Rigidbody>().set_mass(100);
  }
  GameObject& far = create_object("far");
  far.transform().set_local_position({0, 0, 600});
  far.add_component<BoxCollider>().set_trigger(true);
}

// A scene of `build`'s, stepped a fixed step at a time.
struct Yard {
  explicit Yard(void (*build_scene)()) {
    rt.register_scene({0, "yard", build_scene});
    rt.load_scene_now("yard");
  }
  void run(PlayerInput in, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step(in, 1.0f / 60);
  }
  Runtime rt;
  PhysicsWorld world{rt};
};

struct Turn {
  std::string name;
  float steer;
  bool spills;
};

class LoadTurn : public ::testing::TestWithParam<Turn> {};

TEST_P(LoadTurn, AHardTurnAtSpeedThrowsBalesOffAGentleOneKeepsThem) {
  Yard yard(build);
  yard.run({.throttle = 1}, 14);
  ASSERT_GT(*yard.world.tractor_speed(), 24);
  EXPECT_EQ(*yard.world.load_on_board(), 1) << "straight ahead nothing moves";
  yard.run({.throttle = 1, .steer = GetParam().steer}, 4);
  yard.run({.brake = 1}, 3);
  const float share = *yard.world.load_on_board();
  if (GetParam().spills) {
    EXPECT_LT(share, 1);
    EXPECT_GT(share, 0) << "some, not all";
  } else {
    EXPECT_EQ(share, 1);
  }
}

// Shifted by a long hard turn at speed, the bales come to rest where the sway holds them and ride
// again: the turn going on does not keep them sliding.
TEST(LoadRest, ALongHardTurnLetsTheLoadComeToRestAndRideAgain) {
  Yard yard(build);
  yard.run({.throttle = 1}, 6);
  const float kmh = *yard.world.tractor_speed();
  std::size_t most_loose = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    yard.world.step({.throttle = 0.3f, .steer = 1}, 1.0f / 60);
    most_loose = std::max(most_loose, yard.world.loose_load_pieces());
  }
  EXPECT_GT(most_loose, 0u) << "the turn shifted the load, at " << kmh << " km/h";
  const auto on_board = static_cast<std::size_t>(std::lround(*yard.world.load_on_board() * 8));
  EXPECT_GT(on_board, 0u);
  EXPECT_EQ(yard.world.loose_load_pieces(), 8 - on_board) << "every bale still on board rides";
}

// The tanker: its water sloshes; a full-throttle start and a gentle stop keep it in, a knock
// head-on into a wall slops some out.
void build_tanker() {
  GameObject& tractor = test_tractor();
  GameObject& ball = tractor.create_child("ball");
  ball.transform().set_local_position({0, 0.8f, -3});
  GameObject& tank = ball.create_child("tank");
  tank.transform().set_local_position({0, -0.8f, -4.6f});
  auto& box = tank.add_component<BoxCollider>();
  box.set_size({2.8f, 2.4f, 6.2f});
  box.set_center({0, 1.8f, 0});
  tank.add_component<Rigidbody>().set_mass(3200);
  tank.get_component<Rigidbody>()->set_wheels(kTrolleySpecs[3]);
  GameObject& hatch = tank.create_child("water");
  hatch.transform().set_local_position({0, 3.1f, 1});
  hatch.add_component<Cargo>().set_kind(CargoKind::water);
  GameObject& wall = create_object("wall");
  wall.transform().set_local_position({0, 0, 60});
  wall.add_component<BoxCollider>().set_size({20, 2, 1});
}

TEST(TankLoad, WaterStaysInOnAStartAndAStopAndSlopsOutOnAKnock) {
  Yard yard(build_tanker);
  yard.run({.throttle = 1}, 5);
  yard.run({.brake = 0.3f}, 4);
  EXPECT_EQ(*yard.world.load_on_board(), 1) << "a start and a stop keep it in";
  yard.run({.throttle = 1}, 15);
  EXPECT_GT(*yard.world.hard_knocks(), 0) << "into the wall";
  EXPECT_LT(*yard.world.load_on_board(), 1);
  EXPECT_GT(*yard.world.load_on_board(), 0.5f);
}

// The drawbar clanks as the trolley is jerked taut: at the stop of a jack-knife, not on a
// smooth start and stop.
TEST(Clank, AJackKnifeSnapsTheDrawbarTautASmoothDriveDoesNot) {
  Yard yard(build);
  GameObject& tractor = *yard.rt.find_path("tractor");
  tractor.add_component<KnockFeedback>().clank =
      &tractor.create_child("clank").add_component<AudioSource>();
  const auto& clank = *yard.rt.find_path("tractor/clank")->get_component<AudioSource>();
  yard.run({.throttle = 0.5f}, 5);
  yard.run({.brake = 0.3f}, 5);
  EXPECT_EQ(clank.starts(), 0u);
  yard.run({.throttle = -1, .steer = 1}, 10);
  EXPECT_GT(yard.world.trolley_angle(), 60) << "folded to the drawbar's stop";
  EXPECT_GT(clank.starts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadTurn,
                         ::testing::Values(Turn{"Gentle", 0.15f, false}, Turn{"Hard", 1, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace furrow::runtime
