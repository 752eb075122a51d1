// The orbit camera, the route line and the driver's animation switch, each on a small scene of
// its own.

#include <gtest/gtest.h>

#include <cmath>

#include "level/anim.h"
#include "level/camrotation.h"
#include "level/path.h"
#include "runtime/core/runtime.h"

namespace furrow::testing {
namespace {

// Each test builds a tiny scene in a lambda, keeps pointers to the objects it made, and steps
// frames to watch one component work. The lambda runs during the load, so those pointers are set
// once scene() returns. The first step_frame() then runs the components' start, which is why
// values set in the lambda can still change before the first check.
class EffectsTest : public ::testing::Test {
 protected:
  /// Builds a one-off scene with `build` and starts it.
  template <class F>
  void scene(F build) {
    rt.register_scene({0, "effects", build});
    ASSERT_TRUE(rt.load_scene_now(0));
  }
  runtime::Runtime rt;
};

// The angle around the vertical axis, 0 along +z and growing towards +x; height is ignored. The
// result lies between -180 and 180, so two headings can be subtracted only if the turn between
// them does not cross that seam.
float heading_degrees(Vec3 from, Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
}

TEST_F(EffectsTest, OrbitTurnsWithGameTimeOnly) {
  camrotation* orbit = nullptr;
  GameObject* target = nullptr;
  scene([&] {
    target = &create_object("tractor");
    target->transform().set_position({5.0f, 0.0f, 5.0f});
    GameObject& camera = create_object("camera");
    // Ten units behind the target and three above it, which puts the horizontal radius at 10 and
    // the starting heading at 180 degrees, right on the seam of heading_degrees().
    camera.transform().set_position({5.0f, 3.0f, -5.0f});
    orbit = &camera.add_component<camrotation>();
    orbit->target1 = target;
    orbit->speed = 10.0f;
  });
  GameObject& camera = orbit->game_object();
  rt.step_frame();  // start
  const Vec3 centre = target->transform().position();
  const float before = heading_degrees(centre, camera.transform().position());
  // Sixty frames make one second of game time, so a rate of 40 degrees per second should give a 40
  // degree turn. The check takes the absolute difference and leaves the direction open.
  for (int i = 0; i < 60; ++i) rt.step_frame();
  const float after = heading_degrees(centre, camera.transform().position());
  // 10 × 4 degrees per second, around the vertical axis; height and radius stay.
  EXPECT_NEAR(std::fabs(after - before), 40.0f, 0.05f);
  EXPECT_FLOAT_EQ(camera.transform().position().y, 3.0f);
  // Measured from the target's centre lifted to the camera's height of 3, so the length is the
  // horizontal radius alone.
  EXPECT_NEAR((camera.transform().position() - Vec3{5, 3, 5}).length(), 10.0f, 1e-3f);
  EXPECT_EQ(orbit->point, centre);

  rt.set_time_scale(0.0f);
  const Vec3 frozen = camera.transform().position();
  for (int i = 0; i < 60; ++i) rt.step_frame();
  EXPECT_EQ(camera.transform().position(), frozen);

  // The target moving is followed from the next frame on.
  rt.set_time_scale(1.0f);
  target->transform().set_position({0.0f, 0.0f, 0.0f});
  rt.step_frame();
  EXPECT_EQ(orbit->point, (Vec3{0, 0, 0}));
}

TEST_F(EffectsTest, RouteLineIsFlatWithItsLastPointDoubled) {
  path* line = nullptr;
  GameObject* route = nullptr;
  scene([&] {
    route = &create_object("route");
    // Moved off the origin so that world and local positions differ: the local point (5, 9, 20)
    // must come out at x = 105.
    route->transform().set_position({100.0f, 0.0f, 0.0f});
    route->add_component<LineRenderer>();
    line = &route->add_component<path>();
    // The heights 0, 9 and -2 differ on purpose; all of them must end up at 4 in the line.
    const Vec3 points[] = {{0, 0, 10}, {5, 9, 20}, {-5, -2, 30}};
    for (int i = 0; i < 3; ++i)
      route->create_child("point_" + std::to_string(i)).transform().set_local_position(points[i]);
  });
  rt.step_frame();
  const LineRenderer& r = *route->get_component<LineRenderer>();
  // The scene never assigns these two fields, so path has to fill them in from its own object when
  // it starts.
  EXPECT_EQ(line->linerender, &r);
  EXPECT_EQ(line->TrackPath, route);
  // Three points give four positions, the last one repeated.
  ASSERT_EQ(r.position_count(), 4);
  EXPECT_EQ(r.position(0), (Vec3{100, 4, 10}));
  EXPECT_EQ(r.position(1), (Vec3{105, 4, 20}));
  EXPECT_EQ(r.position(2), (Vec3{95, 4, 30}));
  EXPECT_EQ(r.position(3), r.position(2));
  EXPECT_EQ(r.start_width(), 16.0f);
  EXPECT_EQ(r.end_width(), 16.0f);

  // Laid once: moving a point later leaves the line as it was.
  route->child(0).transform().set_local_position({50, 0, 50});
  rt.step_frame();
  EXPECT_EQ(r.position(0), (Vec3{100, 4, 10}));
}

TEST_F(EffectsTest, RouteWithoutPointsDrawsNothing) {
  GameObject* route = nullptr;
  scene([&] {
    route = &create_object("route");
    // Starts at 3 so that the final 0 proves path cleared the line, not that it was empty anyway.
    route->add_component<LineRenderer>().set_position_count(3);
    route->add_component<path>();
  });
  rt.step_frame();
  EXPECT_EQ(route->get_component<LineRenderer>()->position_count(), 0);
}

TEST_F(EffectsTest, AnimationSwitchAlternates) {
  // Static, so they outlive the fixture's runtime, whose animator holds their addresses. The
  // checks below compare those addresses.
  static const AnimatorController without{"without"}, with{"with"}, scene_set{"scene"};
  anim* a = nullptr;
  scene([&] {
    GameObject& walker = create_object("walker");
    auto& animator = walker.add_component<Animator>();
    animator.set_controller(&scene_set);
    auto& moves = walker.add_component<CharacterMovementSettings>();
    moves.set_walking_speed(3.0f);
    a = &walker.add_component<anim>();
    a->without = &without;
    a->with = &with;
    a->ani = &animator;
    a->v = &moves;
    a->a = 7;  // start puts it back to 0
    a->box = &walker.create_child("box");
    a->box->set_active(false);
  });
  rt.step_frame();
  EXPECT_EQ(a->a, 0);
  EXPECT_EQ(a->ani->controller(), &scene_set);
  // Start resets only the state; the controller and the speed of 3 stay as the scene set them
  // until the first switch.
  EXPECT_EQ(a->v->walking_speed(), 3.0f);

  struct Row {
    bool box;
    const AnimatorController* controller;
    float walking, running;
    int state_after;
  };
  // From state 0 a call shows the box, sets speeds 2 and 4 and moves to state 1; from state 1 it
  // hides the box, sets 1 and 2 and returns to 0. The third row repeats the first to show that the
  // cycle closes.
  const Row rows[] = {
      {true, &without, 2, 4, 1}, {false, &with, 1, 2, 0}, {true, &without, 2, 4, 1}};
  for (const Row& row : rows) {
    a->moveeee();
    EXPECT_EQ(a->box->active_self(), row.box);
    EXPECT_EQ(a->ani->controller(), row.controller);
    EXPECT_EQ(a->v->walking_speed(), row.walking);
    EXPECT_EQ(a->v->running_speed(), row.running);
    EXPECT_EQ(a->a, row.state_after);
  }
  // Any state but 0 and 1 should be inert, so the box stays shown from the third row.
  a->a = 2;
  a->moveeee();
  EXPECT_EQ(a->a, 2);
  EXPECT_TRUE(a->box->active_self());
}

}  // namespace
}  // namespace furrow::testing
