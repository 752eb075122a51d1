#include "runtime/scenario/level_autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/math.h"
#include "runtime/core/scene_graph.h"
#include "runtime/scenario/extension.h"
#include "runtime/scenario/targets.h"

namespace furrow::scenario {

namespace {

// Past the middle of the plough zone, metres: the zone hands over the arm as the tractor
// crosses it, and the lanes begin from a tractor that has lined up beyond it.
constexpr float kPastPlow = 4.0f;
// Before the plough zone, metres: where the tractor is lined up to cross it.
constexpr float kLineUp = 10.0f;
// No implement narrower than this sweeps lanes, metres.
constexpr float kNarrowestSweep = 2.0f;

PathPoint ground(const GameObject& o) {
  const Vec3 p = o.transform().position();
  return {p.x, p.z};
}

void each_below(const GameObject& root, const std::function<void(const GameObject&)>& fn) {
  fn(root);
  for (const GameObject* child : root.children()) each_below(*child, fn);
}

BoxCollider* usable_box(const GameObject& o) {
  if (!o.active_in_hierarchy() || o.pending_destroy()) return nullptr;
  auto* box = o.get_component<BoxCollider>();
  return box && box->enabled() ? box : nullptr;
}

/// The ground the field's standing patches cover (their triggers enabled), and how many stand.
struct StandingPatches {
  FieldArea area;
  int count = 0;
};

StandingPatches standing_patches(const LevelPlan::Goal& level) {
  StandingPatches out;
  for (const GameObject* field : level.fields)
    each_below(*field, [&](const GameObject& o) {
      BoxCollider* box = usable_box(o);
      if (!box || !box->is_trigger()) return;
      const Vec3 at = o.transform().position() + box->center();
      const Vec3 half = box->size() * 0.5f;
      FieldArea& a = out.area;
      if (out.count++ == 0) a = {at.x - half.x, at.x + half.x, at.z - half.z, at.z + half.z};
      a.min_x = std::min(a.min_x, at.x - half.x);
      a.max_x = std::max(a.max_x, at.x + half.x);
      a.min_z = std::min(a.min_z, at.z - half.z);
      a.max_z = std::max(a.max_z, at.z + half.z);
    });
  return out;
}

// The route from the tractor on: the point nearest it on the route, then the rest of the route.
std::vector<PathPoint> route_ahead(const std::vector<PathPoint>& route, PathPoint from) {
  std::size_t first = 0;
  float best = 1e30f;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const PathPoint a = route[i - 1], b = route[i];
    const float lx = b.x - a.x, lz = b.z - a.z;
    const float len2 = lx * lx + lz * lz;
    const float t =
        len2 > 0 ? std::clamp(((from.x - a.x) * lx + (from.z - a.z) * lz) / len2, 0.0f, 1.0f) : 0;
    const float d = std::hypot(a.x + t * lx - from.x, a.z + t * lz - from.z);
    if (d < best - 1e-4f) {
      best = d;
      first = t <= 0 ? i - 1 : i;
    }
  }
  std::vector<PathPoint> out{from};
  out.insert(out.end(), route.begin() + static_cast<std::ptrdiff_t>(first), route.end());
  return out;
}

}  // namespace

LevelAutopilot::LevelAutopilot(runtime::Runtime& rt) : rt_(rt) {
  const LevelPlan* plan = find_level_plan(rt);
  GameObject* tractor = plan ? plan->tractor : nullptr;
  if (!tractor) throw Failure("autopilot: there is no tractor in the scene");
  tractor_ = rt.graph().handle_of(*tractor);
  const LevelPlan::Goal* level = plan->open_level();
  const GameObject* goal = nullptr;
  if (level && level->finish) {
    goal = level->finish;
    leg_ = Leg::route;
  } else if (level && level->plough_zone) {
    goal = level->plough_zone;
    leg_ = Leg::to_plow;
  } else {
    throw Failure("autopilot: no level is open (no finish zone and no plough zone)");
  }
  plan_ = rt.graph().handle_of(*plan);
  level_ = static_cast<std::size_t>(level - plan->levels.data());

  const PathPoint from = ground(*tractor);
  if (leg_ == Leg::route) {
    std::vector<PathPoint> points;
    for (const GameObject* p : level->route) points.push_back(ground(*p));
    if (points.empty()) throw Failure("autopilot: the level has no route to drive");
    const PathPoint end = ground(*goal);
    if (std::hypot(points.back().x - end.x, points.back().z - end.z) > 0.5f) points.push_back(end);
    pilot_.emplace(route_ahead(points, from));
    return;
  }
  // The plough zone is the field's gate: cross it square, along its short side, lined up
  // before it.
  const PathPoint plow = ground(*goal);
  const BoxCollider* gate = goal->get_component<BoxCollider>();
  const bool across_z = !gate || gate->size().x >= gate->size().z;
  const float towards = across_z ? plow.z - from.z : plow.x - from.x;
  const float sign = towards < 0 ? -1.0f : 1.0f;
  // A tractor already through the gate, on the field's side of it, has had the arm handed
  // over: turning back through the gate would only lead it out of the field.
  if (const StandingPatches field = standing_patches(*level); field.count > 0) {
    const FieldArea& a = field.area;
    const float middle = across_z ? (a.min_z + a.max_z) / 2 : (a.min_x + a.max_x) / 2;
    const float gate_at = across_z ? plow.z : plow.x;
    if ((middle - gate_at) * -towards > 0) {
      leg_ = Leg::lanes;
      return;
    }
  }
  auto along = [&](float d) {
    return across_z ? PathPoint{plow.x, plow.z + sign * d} : PathPoint{plow.x + sign * d, plow.z};
  };
  std::vector<PathPoint> path{from};
  const PathPoint line_up = along(-kLineUp);
  if (std::fabs(towards) > kLineUp &&
      std::hypot(line_up.x - from.x, line_up.z - from.z) > kLineUp / 2)
    path.push_back(line_up);
  path.push_back(plow);
  path.push_back(along(kPastPlow));
  pilot_.emplace(std::move(path));
}

void LevelAutopilot::plan_lanes_from(const LevelPlan::Goal& level, const GameObject& tractor,
                                     const runtime::GroundPose& pose) {
  const StandingPatches field = standing_patches(level);
  if (field.count == 0) {
    pilot_.reset();
    return;
  }
  // A whole pass over the field that took no patch cannot end the level: the arm is raised
  // (the autopilot presses no button), so it says so and stops instead of going round for ever.
  if (leg_ == Leg::lanes && pilot_ && field.count == standing_before_) {
    rt_.log_error("autopilot: a whole pass over the field took none of its " +
                  std::to_string(field.count) +
                  " standing patches; is the arm lowered? The autopilot stops.");
    pilot_.reset();
    done_ = true;
    return;
  }
  standing_before_ = field.count;
  LaneTuning lanes;
  float sweep = 0;
  each_below(tractor, [&](const GameObject& o) {
    if (BoxCollider* box = usable_box(o); box && !box->is_trigger())
      sweep = std::max(sweep, box->size().x);
  });
  lanes.sweep_width = std::max(sweep, kNarrowestSweep);
  const bool up = std::cos(pose.heading * kPi / 180.0f) >= 0;
  pilot_.emplace(plan_lanes(field.area, {pose.x, pose.z}, up, lanes));
  leg_ = Leg::lanes;
}

void LevelAutopilot::drive(const runtime::GroundPose& tractor, float dt,
                           runtime::PlayerInput& input) {
  GameObject* body = rt_.graph().resolve(tractor_);
  const LevelPlan* plan = rt_.graph().resolve(plan_);
  if (!body || !plan || !body->active_in_hierarchy() || body->pending_destroy()) {
    done_ = true;
  } else if (const auto* rigid = body->get_component<Rigidbody>(); rigid && rigid->is_kinematic()) {
    done_ = true;
  }
  if (!done_ && leg_ != Leg::route && (!pilot_ || pilot_->finished()))
    plan_lanes_from(plan->levels[level_], *body, tractor);
  if (done_ || !pilot_) {
    input.throttle = input.steer = input.brake = 0;
    return;
  }
  const DriveCommand c = pilot_->update({tractor.x, tractor.z, tractor.heading}, dt);
  input.throttle = c.throttle;
  input.steer = c.steer;
  input.brake = c.brake;
}

}  // namespace furrow::scenario
