// The wheels drawn on the tractor and on each trolley stand where the physics simulates its
// wheels: a drawn wheel off its simulated one floats, sinks or rolls outside its arch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/gameplay.h"
#include "platform/looks.h"
#include "platform/vehicle_layout.h"
#include "runtime/core/runtime.h"
#include "runtime/physics/physics_world.h"
#include "scenes/scenes.h"

namespace furrow::scenes {
namespace {

/// `world` in `carrier`'s frame.
Vec3 on(const GameObject& carrier, Vec3 world) {
  const Vec3 p = carrier.transform().position();
  return carrier.transform().rotation().inverse().rotate(
      {world.x - p.x, world.y - p.y, world.z - p.z});
}

/// The centres of the wheels drawn on `carrier` itself, in its frame.
std::vector<Vec3> drawn_wheels(const GameObject& carrier) {
  std::vector<Vec3> centres;
  for (const GameObject* c : carrier.children())
    if (c->get_component<WheelLook>()) centres.push_back(on(carrier, c->transform().position()));
  return centres;
}

/// Whether `drawn` stands on `simulated`, both in their body's frame: within a centimetre along
/// the body, and within the spring's give up or down. A drawn wheel is fixed to its body; a
/// simulated one rides its spring, which the trolley's weight on the drawbar presses up to 3 cm
/// off the rest that an even share of the body's weight gives (the timber trailer's on the
/// tractor's rear).
bool stands_on(Vec3 drawn, Vec3 simulated) {
  const float along = std::hypot(drawn.x - simulated.x, drawn.z - simulated.z);
  return along < 0.01f && std::fabs(drawn.y - simulated.y) < 0.04f;
}

TEST(WheelsMatch, DrawnWheelsSitOnTheSimulatedOnesForTheTractorAndEveryTrolley) {
  for (int number = 1; number <= 5; ++number) {
    SCOPED_TRACE("trolley " + std::to_string(number));
    mainmanu_statics::levelno = 1;
    runtime::Runtime rt;
    rt.register_scene({3, "gameplay", &build_gameplay});
    ASSERT_TRUE(rt.load_scene_now("gameplay"));
    gameplay& g = *static_cast<gameplay*>(rt.find_script("gameplay"));
    GameObject* trolleys[] = {g.troli1, g.troli2, g.troli3, g.troli4, g.troli5};
    g.main_troli->set_active(true);
    for (int i = 0; i < 5; ++i) trolleys[i]->set_active(i + 1 == number);

    runtime::PhysicsWorld physics(rt);
    // Settled on its springs, as it stands in play.
    for (int i = 0; i < 120; ++i) physics.step({}, 1 / 60.0f);
    const std::vector<Vec3> world = physics.wheel_centres();
    ASSERT_EQ(world.size(),
              4u + 2u * static_cast<std::size_t>(kTrolleySpecs[number - 1].axle_count));
    // The tractor's four wheels come first, then the trolley's.
    std::vector<Vec3> simulated;
    for (std::size_t i = 0; i < world.size(); ++i)
      simulated.push_back(on(i < 4 ? g.game_object() : *trolleys[number - 1], world[i]));
    std::vector<Vec3> drawn = drawn_wheels(g.game_object());
    for (Vec3 c : drawn_wheels(*trolleys[number - 1])) drawn.push_back(c);
    ASSERT_EQ(drawn.size(), simulated.size());
    for (Vec3 s : simulated) {
      bool found = false;
      for (Vec3 d : drawn) found = found || stands_on(d, s);
      EXPECT_TRUE(found) << "no drawn wheel on the simulated one at " << s.x << ", " << s.y << ", "
                         << s.z;
    }
  }
}

}  // namespace
}  // namespace furrow::scenes
