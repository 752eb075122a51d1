// Nothing drawn on the tractor reaches past what stops it at a fence: its body box and the
// solid parts of what it carries. A model that reached further would poke through the rails of
// a fence that the tractor stands against.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/gameplay.h"
#include "platform/looks.h"
#include "runtime/core/runtime.h"
#include "runtime/looks/asset_registry.h"
#include "scenes/scenes.h"

namespace furrow::scenes {
namespace {

/// A box seen from above, in the tractor's frame.
struct Plan {
  float x0, x1, z0, z1;
  bool holds(Vec3 p) const {
    constexpr float kSlack = 0.005f;
    return p.x >= x0 - kSlack && p.x <= x1 + kSlack && p.z >= z0 - kSlack && p.z <= z1 + kSlack;
  }
};

Plan plan_of(Vec3 center, Vec3 size) {
  return {center.x - size.x / 2, center.x + size.x / 2, center.z - size.z / 2,
          center.z + size.z / 2};
}

/// What stops the tractor now: its box, and the solid parts shown.
std::vector<Plan> solid_shape(const GameObject& tractor) {
  const auto* box = tractor.get_component<BoxCollider>();
  std::vector<Plan> shape{plan_of(box->center(), box->size())};
  const auto visit = [&](auto& self, const GameObject& o) -> void {
    if (!o.active_in_hierarchy()) return;
    if (o.get_component<SolidPart>()) {
      const auto* part = o.get_component<BoxCollider>();
      // The parts hang unturned off the tractor's frame.
      const Vec3 at = tractor.transform().rotation().inverse().rotate(
          o.transform().position() - tractor.transform().position());
      shape.push_back(plan_of(at + part->center(), part->size()));
    }
    for (const GameObject* c : o.children()) self(self, *c);
  };
  visit(visit, tractor);
  return shape;
}

/// Every vertex of every model shown on the tractor (its trolley's hitch aside: the trolley is a
/// body of its own) that lies outside `shape`, at each end of an implement's swing; one line each.
std::vector<std::string> reaching_out(const GameObject& tractor, const GameObject& hitch,
                                      const std::vector<Plan>& shape) {
  std::vector<std::string> out;
  const Vec3 at = tractor.transform().position();
  const Quat back = tractor.transform().rotation().inverse();
  const auto visit = [&](auto& self, const GameObject& o) -> void {
    if (!o.active_in_hierarchy() || &o == &hitch) return;
    for (const GameObject* c : o.children()) self(self, *c);
    const auto* r = o.get_component<MeshRenderer>();
    if (!r || !r->enabled()) return;
    const auto& mesh = looks::AssetRegistry::get().mesh(r->mesh());
    const auto* pose = o.get_component<AnimatorPose>();
    for (float lowered : {0.0f, 1.0f}) {
      Quat turn = o.transform().rotation();
      Vec3 lift;
      if (pose) {
        turn = turn * Quat::angle_axis(pose->raised_degrees +
                                           (pose->lowered_degrees - pose->raised_degrees) * lowered,
                                       {1, 0, 0});
        lift.y = pose->raised_lift_m * (1 - lowered);
      }
      for (const looks::Vertex& v : mesh.vertices) {
        const Vec3 s = r->scale();
        const Vec3 p =
            o.transform().position() + lift +
            (turn * r->turn()).rotate({v.position.x * s.x, v.position.y * s.y, v.position.z * s.z});
        const Vec3 on = back.rotate({p.x - at.x, p.y - at.y, p.z - at.z});
        bool held = false;
        for (const Plan& b : shape) held = held || b.holds(on);
        if (!held) {
          out.push_back(o.name() + " at " + std::to_string(on.x) + ", " + std::to_string(on.z));
          break;
        }
      }
    }
  };
  visit(visit, tractor);
  return out;
}

struct Rig {
  const char* name;
  int level;
  /// As the plough zone leaves it: the folded plough put away, the working one (or the
  /// header's sweep) out.
  bool at_work;
};

class TractorReach : public ::testing::TestWithParam<Rig> {};

TEST_P(TractorReach, NothingDrawnReachesPastWhatStopsTheTractor) {
  const Rig& rig = GetParam();
  mainmanu_statics::levelno = rig.level;
  runtime::Runtime rt;
  rt.register_scene({3, "gameplay", &build_gameplay});
  ASSERT_TRUE(rt.load_scene_now("gameplay"));
  // The level's setup shows what the level carries.
  rt.step_frame();
  gameplay& g = *static_cast<gameplay*>(rt.find_script("gameplay"));
  g.headlight->set_active(true);
  if (rig.at_work) {
    g.kara1->set_active(false);
    g.kara2->set_active(true);
  }
  const GameObject& tractor = g.game_object();
  for (const std::string& line : reaching_out(tractor, *g.main_troli, solid_shape(tractor)))
    ADD_FAILURE() << line;
}

// A trolley level with its lights on, a ploughing level before and at work, a harvest level.
INSTANTIATE_TEST_SUITE_P(Levels, TractorReach,
                         ::testing::Values(Rig{"trolley_lights_on", 1, false},
                                           Rig{"plough_folded", 2, false},
                                           Rig{"plough_at_work", 2, true},
                                           Rig{"harvester_header", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow::scenes
