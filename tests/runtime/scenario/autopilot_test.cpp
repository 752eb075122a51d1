// The autopilot's path follower and its lanes over a field, driven on two simple vehicles of
// their own: a nimble one, and a heavy one that pulls weakly and whose steering falls off with
// speed. The follower is meant for any tractor, so it must bring both home.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "runtime/scenario/autopilot.h"
#include "runtime/scenario/field_lanes.h"

namespace furrow::scenario {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRad = 3.14159265358979f / 180.0f;

struct Model {
  const char* name;
  float acceleration;   // m/s² at full throttle
  float top_speed;      // m/s
  float radius;         // m, tightest turn standing
  float radius_growth;  // m of turning radius more per m/s
};

const Model kNimble{"nimble", 4.0f, 8.3f, 7.0f, 0.0f};
const Model kHeavy{"heavy", 1.5f, 7.0f, 7.5f, 1.2f};

// A bicycle model: throttle accelerates, no throttle rolls down, the brake stops, and steer
// turns by the distance rolled, the other way in reverse.
struct Vehicle {
  explicit Vehicle(Model model) : m(model) {}
  Model m;
  VehiclePose pose;
  float v = 0;
  /// When it returns true the vehicle cannot move ahead (a post in front of it).
  std::function<bool(float t)> blocked_ahead = [](float) { return false; };
  float t = 0;

  void step(const DriveCommand& c) {
    if (c.brake > 0)
      v -= std::copysign(std::min(std::fabs(v), 8.0f * c.brake * kDt), v);
    else if (c.throttle == 0)
      v -= std::copysign(std::min(std::fabs(v), 1.5f * kDt), v);
    else
      v += c.throttle * m.acceleration * kDt;
    v = std::clamp(v, -2.8f, m.top_speed);
    if (v > 0 && blocked_ahead(t)) v = 0;
    const float radius = m.radius + m.radius_growth * std::fabs(v);
    pose.heading_degrees += std::clamp(c.steer, -1.0f, 1.0f) * v * kDt / radius / kRad;
    pose.x += v * kDt * std::sin(pose.heading_degrees * kRad);
    pose.z += v * kDt * std::cos(pose.heading_degrees * kRad);
    t += kDt;
  }
};

float distance_to_path(const std::vector<PathPoint>& path, float x, float z) {
  float best = 1e9f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const PathPoint a = path[i - 1], b = path[i];
    const float lx = b.x - a.x, lz = b.z - a.z;
    const float len2 = lx * lx + lz * lz;
    const float u = len2 > 0 ? std::clamp(((x - a.x) * lx + (z - a.z) * lz) / len2, 0.0f, 1.0f) : 0;
    best = std::min(best, std::hypot(a.x + u * lx - x, a.z + u * lz - z));
  }
  return best;
}

struct Drive {
  float seconds = 0;
  float worst_off_path = 0;
  float top_speed = 0;
  bool finished = false;
  bool reversed = false;
  /// Speed two seconds after the follower was done.
  float speed_after = 0;
};

// Drives `path` from its first point, heading along its first leg, until the follower is done
// or `limit` seconds pass; `each` sees every step.
Drive drive(Vehicle& car, const std::vector<PathPoint>& path, float limit,
            const std::function<void(const Vehicle&, const Autopilot&)>& each = {}) {
  car.pose = {path[0].x, path[0].z,
              std::atan2(path[1].x - path[0].x, path[1].z - path[0].z) / kRad};
  Autopilot pilot(path);
  Drive out;
  while (out.seconds < limit && !pilot.finished()) {
    const DriveCommand c = pilot.update(car.pose, kDt);
    out.reversed |= c.throttle < 0;
    car.step(c);
    out.seconds += kDt;
    if (!pilot.backing_out())
      out.worst_off_path =
          std::max(out.worst_off_path, distance_to_path(path, car.pose.x, car.pose.z));
    out.top_speed = std::max(out.top_speed, car.v);
    if (each) each(car, pilot);
  }
  out.finished = pilot.finished();
  for (int i = 0; i < 120; ++i) car.step(pilot.update(car.pose, kDt));
  out.speed_after = car.v;
  return out;
}

TEST(AutopilotTest, BothTractorsFollowRoutesToTheirEnd) {
  struct Case {
    const char* name;
    std::vector<PathPoint> path;
    float off_path;  // metres
  };
  const Case cases[] = {
      {"straight", {{0, 0}, {0, 80}}, 0.2f},
      // A sharp corner is cut by the tractor's turning circle.
      {"right angle", {{0, 0}, {0, 40}, {40, 40}}, 7.5f},
      {"gentle bends", {{0, 0}, {-10, 30}, {-5, 60}, {15, 90}, {10, 120}}, 1.5f},
      {"hairpin of 12 m", {{0, 0}, {0, 30}, {6, 40}, {18, 44}, {30, 40}, {36, 30}, {36, 0}}, 2.0f},
  };
  for (const Model& model : {kNimble, kHeavy})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(model.name) + ", " + c.name);
      Vehicle car(model);
      const Drive d = drive(car, c.path, 120);
      EXPECT_TRUE(d.finished);
      EXPECT_LT(d.worst_off_path, c.off_path);
      EXPECT_FALSE(d.reversed);
      EXPECT_NEAR(car.pose.x, c.path.back().x, 2.0f);
      EXPECT_NEAR(car.pose.z, c.path.back().z, 2.0f);
      EXPECT_EQ(d.speed_after, 0) << "it holds the brake at the end";
    }
}

TEST(AutopilotTest, SlowsForABendAndCruisesOnStraights) {
  const std::vector<PathPoint> path = {{0, 0}, {0, 60}, {8, 68}, {16, 60}, {16, 0}};
  Vehicle car(kNimble);
  float slowest_in_bend = 1e9f;
  const Drive d = drive(car, path, 120, [&](const Vehicle& v, const Autopilot&) {
    if (v.pose.z > 62) slowest_in_bend = std::min(slowest_in_bend, v.v);
  });
  ASSERT_TRUE(d.finished);
  EXPECT_GT(d.top_speed, 4.5f);
  EXPECT_LT(slowest_in_bend, 3.0f);
}

TEST(AutopilotTest, BacksOutOfAJamAndDrivesOn) {
  const std::vector<PathPoint> path = {{0, 0}, {0, 50}};
  Vehicle car(kHeavy);
  car.blocked_ahead = [](float t) { return t < 4.0f; };
  const Drive d = drive(car, path, 60);
  EXPECT_TRUE(d.reversed);
  EXPECT_TRUE(d.finished);
}

TEST(AutopilotTest, AnEmptyOrSinglePointPathIsDoneAtOnce) {
  for (const std::vector<PathPoint>& path :
       {std::vector<PathPoint>{}, std::vector<PathPoint>{{3, 4}}, {{3, 4}, {3, 4}}}) {
    Autopilot pilot(path);
    EXPECT_TRUE(pilot.finished());
    const DriveCommand c = pilot.update({0, 0, 0}, kDt);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.brake, 1);
  }
}

// Which 1 m cells of the field an implement `sweep` wide, trailing `behind` metres, touches.
std::set<std::pair<int, int>> swept_cells(const Vehicle& car, float sweep, float behind) {
  std::set<std::pair<int, int>> out;
  const float h = car.pose.heading_degrees * kRad;
  const float cx = car.pose.x - behind * std::sin(h), cz = car.pose.z - behind * std::cos(h);
  for (float across = -sweep / 2; across <= sweep / 2; across += 0.25f)
    out.insert({static_cast<int>(std::floor(cx + across * std::cos(h))),
                static_cast<int>(std::floor(cz - across * std::sin(h)))});
  return out;
}

TEST(FieldLanesTest, BothTractorsSweepTheWholeField) {
  const FieldArea area{-20, 20, 40, 80};
  const LaneTuning lanes;
  const std::vector<PathPoint> path = plan_lanes(area, {0, 26}, true, lanes);
  for (const Model& model : {kNimble, kHeavy}) {
    SCOPED_TRACE(model.name);
    Vehicle car(model);
    std::set<std::pair<int, int>> swept;
    const Drive d = drive(car, path, 600, [&](const Vehicle& v, const Autopilot&) {
      for (const auto& cell : swept_cells(v, lanes.sweep_width, 3.5f)) swept.insert(cell);
    });
    ASSERT_TRUE(d.finished);
    int covered = 0;
    for (int x = -20; x < 20; ++x)
      for (int z = 40; z < 80; ++z) covered += swept.count({x, z}) ? 1 : 0;
    EXPECT_GE(covered, 1600 * 99 / 100);
    EXPECT_LT(d.seconds, 240.0f);
    EXPECT_FALSE(d.reversed);
  }
}

TEST(FieldLanesTest, EveryLaneOnceAndTurnsStayInTheHeadlands) {
  const LaneTuning lanes;
  for (int count = 1; count <= 9; ++count) {
    SCOPED_TRACE(count);
    const float half = lanes.sweep_width * static_cast<float>(count) / 2;
    const FieldArea area{-half, half, 0, 30};
    const std::vector<PathPoint> path = plan_lanes(area, {0, -10}, true, lanes);
    // Each lane is a straight from one headland to the other, both ways along z.
    std::set<int> lanes_driven;
    int bulbs = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
      const PathPoint a = path[i - 1], b = path[i];
      if (a.x == b.x && std::fabs(b.z - a.z) >= 30 + 2 * lanes.lead - 1e-3f) {
        EXPECT_TRUE(lanes_driven.insert(static_cast<int>(std::lround(a.x * 10))).second);
      }
      const float reach = std::max(b.z - area.max_z, area.min_z - b.z) - lanes.lead;
      if (reach > headland_reach(lanes) + 1e-3f) ++bulbs;
      EXPECT_GE(b.x, -half - lanes.turn_radius * 2.8f);
      EXPECT_LE(b.x, half + lanes.turn_radius * 2.8f);
    }
    EXPECT_EQ(lanes_driven.size(), static_cast<std::size_t>(count));
    // Six lanes or more leave a lane a turning circle away after every lane.
    if (count >= 6) {
      EXPECT_EQ(bulbs, 0);
    }
  }
}

TEST(FieldLanesTest, FromInsideTheFieldRunsOnToTheHeadlandFirst) {
  const FieldArea area{-18, 18, 0, 30};
  const std::vector<PathPoint> path = plan_lanes(area, {-3, 12}, false);
  ASSERT_GE(path.size(), 3u);
  EXPECT_FLOAT_EQ(path[1].x, -3);
  EXPECT_FLOAT_EQ(path[1].z, -8);
}

}  // namespace
}  // namespace furrow::scenario
