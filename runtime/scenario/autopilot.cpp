#include "runtime/scenario/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace furrow::scenario {

namespace {

// Half the chord over which a bend's curvature is measured, metres: long enough that the
// corners of a polyline read as the arcs a tractor drives round them.
constexpr float kBendHalfChord = 3.0f;
// Spacing of the samples when looking ahead for bends, metres.
constexpr float kBendSampleStep = 1.0f;
// Pushing harder than this counts toward being stuck.
constexpr float kPushingThrottle = 0.3f;
// Throttle and steer while backing out: gentle, so a trolley does not fold up.
constexpr float kBackOutThrottle = -0.6f;
constexpr float kBackOutSteer = 0.6f;
// The slowest target before the path's end, m/s, so the last metre is not crept.
constexpr float kCreepSpeed = 0.6f;

float distance(PathPoint a, PathPoint b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

Autopilot::Autopilot(std::vector<PathPoint> path, AutopilotTuning tuning) : tuning_(tuning) {
  // Repeated points make zero-length segments with no direction; drop them.
  for (const PathPoint& p : path)
    if (path_.empty() || distance(path_.back(), p) > 1e-3f) path_.push_back(p);
  float total = 0;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    if (i) total += distance(path_[i - 1], path_[i]);
    lengths_.push_back(total);
  }
  finished_ = path_.size() < 2;
}

PathPoint Autopilot::point_at(float s) const {
  if (path_.empty()) return {};
  if (s <= 0) return path_.front();
  if (s >= lengths_.back()) return path_.back();
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
  const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
  const float t = (s - lengths_[i - 1]) / (lengths_[i] - lengths_[i - 1]);
  return {path_[i - 1].x + (path_[i].x - path_[i - 1].x) * t,
          path_[i - 1].z + (path_[i].z - path_[i - 1].z) * t};
}

float Autopilot::nearest_from(float from, float until, float x, float z) const {
  float best_s = from;
  float best_d = distance(point_at(from), {x, z});
  for (std::size_t i = 1; i < path_.size(); ++i) {
    if (lengths_[i] < from) continue;
    if (lengths_[i - 1] > until) break;
    const PathPoint a = path_[i - 1], b = path_[i];
    const float len = lengths_[i] - lengths_[i - 1];
    const float t = ((x - a.x) * (b.x - a.x) + (z - a.z) * (b.z - a.z)) / (len * len);
    const float s = std::clamp(lengths_[i - 1] + std::clamp(t, 0.0f, 1.0f) * len, from, until);
    const float d = distance(point_at(s), {x, z});
    if (d < best_d) {
      best_d = d;
      best_s = s;
    }
  }
  return best_s;
}

float Autopilot::bend_at(float s) const {
  // Curvature of the circle through three points of the path around s.
  const PathPoint a = point_at(s - kBendHalfChord), b = point_at(s),
                  c = point_at(s + kBendHalfChord);
  const float ab = distance(a, b), bc = distance(b, c), ca = distance(c, a);
  if (ab * bc * ca < 1e-6f) return 0;
  const float twice_area = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
  return 2.0f * twice_area / (ab * bc * ca);
}

float Autopilot::target_speed() const {
  const AutopilotTuning& t = tuning_;
  const float braking_room = t.cruise_speed * t.cruise_speed / (2 * t.planned_deceleration);
  float target = t.cruise_speed;
  for (float ahead = 0; ahead <= braking_room + kBendHalfChord; ahead += kBendSampleStep) {
    const float bend = bend_at(progress_ + ahead);
    const float allowed = bend > 1e-4f ? std::clamp(std::sqrt(t.lateral_acceleration / bend),
                                                    t.bend_speed, t.cruise_speed)
                                       : t.cruise_speed;
    target = std::min(target, std::sqrt(allowed * allowed + 2 * t.planned_deceleration * ahead));
  }
  const float left = std::max(0.0f, path_length() - progress_);
  target = std::min(target, std::sqrt(2 * t.planned_deceleration * left));
  return std::max(target, kCreepSpeed);
}

float Autopilot::steer_toward(const VehiclePose& pose, PathPoint target) const {
  const float h = pose.heading_degrees * kRadians;
  const float dx = target.x - pose.x, dz = target.z - pose.z;
  const float right = dx * std::cos(h) - dz * std::sin(h);
  const float ahead = dx * std::sin(h) + dz * std::cos(h);
  const float d2 = dx * dx + dz * dz;
  if (d2 < 1e-6f) return 0;
  if (ahead <= 0) return right < 0 ? -1.0f : 1.0f;
  const float curvature = 2 * right / d2;
  return std::clamp(curvature * tuning_.full_steer_radius, -1.0f, 1.0f);
}

DriveCommand Autopilot::update(const VehiclePose& pose, float dt) {
  const AutopilotTuning& t = tuning_;
  if (has_last_ && dt > 0) {
    const float h = pose.heading_degrees * kRadians;
    speed_ = ((pose.x - last_.x) * std::sin(h) + (pose.z - last_.z) * std::cos(h)) / dt;
  }
  if (dt > 0 || !has_last_) {
    last_ = pose;
    has_last_ = true;
  }
  if (finished_) return {0, 0, 1};

  progress_ = nearest_from(progress_, progress_ + t.search_ahead, pose.x, pose.z);
  if (path_length() - progress_ <= t.end_tolerance &&
      distance(point_at(path_length()), {pose.x, pose.z}) <= t.end_tolerance + 1.0f) {
    finished_ = true;
    return {0, 0, 1};
  }

  const float lookahead = t.lookahead_min + t.lookahead_per_speed * std::fabs(speed_);
  const float steer = steer_toward(pose, point_at(progress_ + lookahead));

  if (back_out_left_ > 0) {
    back_out_left_ -= dt;
    if (back_out_left_ <= 0) integral_ = 0;
    return {kBackOutThrottle, back_out_steer_, 0};
  }

  const float error = target_speed() - speed_;
  DriveCommand out;
  out.steer = steer;
  if (error < -t.brake_margin) {
    out.brake = std::clamp(-error / (2 * t.brake_margin), 0.0f, 1.0f);
    integral_ = 0;
  } else {
    const float raw = t.speed_gain * error + t.speed_integral_gain * integral_;
    out.throttle = std::clamp(raw, 0.0f, 1.0f);
    // Only gather the error while the throttle can still answer it.
    if (raw == out.throttle || (raw > 1 && error < 0) || (raw < 0 && error > 0))
      integral_ += error * dt;
  }

  if (out.throttle > kPushingThrottle && std::fabs(speed_) < t.stuck_speed)
    stuck_for_ += dt;
  else
    stuck_for_ = 0;
  if (stuck_for_ >= t.stuck_seconds) {
    stuck_for_ = 0;
    back_out_left_ = t.back_out_seconds;
    // In reverse the same steer turns the nose the other way: steer against the path's side.
    back_out_steer_ = steer < 0 ? kBackOutSteer : -kBackOutSteer;
    return {kBackOutThrottle, back_out_steer_, 0};
  }
  return out;
}

}  // namespace furrow::scenario
