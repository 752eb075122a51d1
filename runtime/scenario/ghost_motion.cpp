#include "runtime/scenario/ghost_motion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace furrow::scenario {

namespace {

// The wheels are steered at most this far either way.
constexpr float kMostSteerDegrees = 40;
// The turn is read over this many poses either side (0.4 s at five a second).
constexpr std::ptrdiff_t kSmoothPoses = 2;
// Over less road than this a turn is read as none: a standing rig holds its wheels straight.
constexpr float kLeastTravelM = 0.3f;

/// A body's heading about +y, radians, 0 along +z.
float yaw_of(Quat turn) {
  const Vec3 ahead = turn.rotate({0, 0, 1});
  return std::atan2(ahead.x, ahead.z);
}

/// How far a body rolled from `a` to `b`, along its heading at `a`: back is negative.
float rolled(Vec3 a, Vec3 b, Quat turn) {
  Vec3 ahead = turn.rotate({0, 0, 1});
  const float n = ahead.length();
  if (n <= 0) return 0;
  ahead = ahead * (1 / n);
  const Vec3 d = b - a;
  return d.x * ahead.x + d.y * ahead.y + d.z * ahead.z;
}

}  // namespace

std::vector<GhostWheels> ghost_wheels(std::span<const GhostPose> poses, float wheelbase_m) {
  std::vector<GhostWheels> out(poses.size());
  // The heading unwound, so that a turn through half round does not jump by a whole one.
  std::vector<float> yaw(poses.size());
  for (std::size_t i = 0; i < poses.size(); ++i) {
    yaw[i] = yaw_of(poses[i].tractor_turn);
    if (i == 0) continue;
    const GhostPose &a = poses[i - 1], &b = poses[i];
    out[i].tractor_m = out[i - 1].tractor_m + rolled(a.tractor_at, b.tractor_at, a.tractor_turn);
    out[i].trolley_m =
        out[i - 1].trolley_m +
        (a.trolley && b.trolley ? rolled(a.trolley_at, b.trolley_at, a.trolley_turn) : 0);
    float step = yaw[i] - yaw[i - 1];
    step -= 2 * kPi * std::round(step / (2 * kPi));
    yaw[i] = yaw[i - 1] + step;
  }
  const auto last = static_cast<std::ptrdiff_t>(poses.size()) - 1;
  for (std::ptrdiff_t i = 0; i <= last; ++i) {
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, i - kSmoothPoses));
    const auto to = static_cast<std::size_t>(std::min(last, i + kSmoothPoses));
    const float road = out[to].tractor_m - out[from].tractor_m;
    if (std::fabs(road) < kLeastTravelM) continue;
    const float per_metre = (yaw[to] - yaw[from]) / road;
    out[static_cast<std::size_t>(i)].steer_degrees = std::clamp(
        std::atan(wheelbase_m * per_metre) * kDegrees, -kMostSteerDegrees, kMostSteerDegrees);
  }
  return out;
}

}  // namespace furrow::scenario
