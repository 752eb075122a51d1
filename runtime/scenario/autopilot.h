#pragma once
// The autopilot's driver: a path follower that turns where the tractor is into the throttle,
// steer and brake a player would give, knowing nothing of the level or of the physics.
//
// - Steering is pure pursuit: it aims at the point of the path a look-ahead distance past the
//   tractor's nearest point (longer at speed) and steers for the arc through it, scaled by the
//   tightest arc the tractor can drive. The nearest point is looked for only a little way along
//   the path from the last one, so lanes that lie side by side are driven in their order.
// - Speed follows a target: the cruise speed on straights, slower where the path bends within
//   braking distance ahead, and down to a stop at the end of the path. Throttle comes from a
//   proportional-integral controller on the speed error; the brake when well over the target.
// - When the tractor pushes without moving (a fence, a jammed trolley) it backs out for a
//   moment with the steering turned the other way, so the nose swings toward the path, and then
//   drives on.
// - Speed is measured from successive positions, signed by the heading, so the follower does not
//   depend on how a vehicle reports its speed.
//
// Headings are in degrees, 0 along +z, growing to the right (towards +x); steer is -1 (left) to
// 1 (right), as the vehicle input takes it.

#include <cstddef>
#include <vector>

namespace furrow::scenario {

struct PathPoint {
  float x = 0, z = 0;
};

/// Where the tractor is and where it points.
struct VehiclePose {
  float x = 0, z = 0;
  float heading_degrees = 0;
};

/// The vehicle input the follower asks for: throttle -1..1 (negative reverses), steer -1..1,
/// brake 0..1.
struct DriveCommand {
  float throttle = 0, steer = 0, brake = 0;
};

struct AutopilotTuning {
  /// Metres per second on straight path: 18 km/h, a steady farm pace.
  float cruise_speed = 5.0f;
  /// The slowest target in a bend, m/s.
  float bend_speed = 1.8f;
  /// Sideways acceleration allowed in bends, m/s²: sets how much the tractor slows.
  float lateral_acceleration = 1.2f;
  /// Deceleration planned for when slowing for a bend or the path's end, m/s².
  float planned_deceleration = 1.5f;
  /// Radius of the tightest arc at full steer, metres: full steer for any tighter arc.
  float full_steer_radius = 7.0f;
  /// Look-ahead in metres: at least `lookahead_min`, plus `lookahead_per_speed` per m/s.
  float lookahead_min = 3.0f;
  float lookahead_per_speed = 0.6f;
  /// How far along the path (metres) the nearest point may move in one update.
  float search_ahead = 12.0f;
  /// Throttle per m/s of speed error, and per m/s·s of its integral.
  float speed_gain = 0.6f;
  float speed_integral_gain = 0.25f;
  /// Above the target by this much (m/s) the brake comes in.
  float brake_margin = 1.0f;
  /// Pushing this long (s) below `stuck_speed` (m/s) means stuck; then back out this long.
  float stuck_seconds = 1.5f;
  float stuck_speed = 0.3f;
  float back_out_seconds = 2.0f;
  /// The path is done when the nearest point is this close (metres) to its end.
  float end_tolerance = 1.0f;
};

class Autopilot {
 public:
  explicit Autopilot(std::vector<PathPoint> path, AutopilotTuning tuning = {});

  /// The command for this moment; `dt` is the game time since the last update (0 stands).
  DriveCommand update(const VehiclePose& pose, float dt);

  /// The tractor reached the end of the path.
  bool finished() const { return finished_; }
  /// Distance driven along the path to the tractor's nearest point, metres.
  float progress() const { return progress_; }
  float path_length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  /// Measured speed along the heading, m/s, negative in reverse.
  float speed() const { return speed_; }
  /// Whether it is backing out of a jam now.
  bool backing_out() const { return back_out_left_ > 0; }

 private:
  PathPoint point_at(float distance) const;
  float nearest_from(float from, float until, float x, float z) const;
  float bend_at(float distance) const;
  float target_speed() const;
  float steer_toward(const VehiclePose& pose, PathPoint target) const;

  std::vector<PathPoint> path_;
  /// Cumulative length at each point of the path.
  std::vector<float> lengths_;
  AutopilotTuning tuning_;

  bool has_last_ = false;
  VehiclePose last_;
  float speed_ = 0;
  float progress_ = 0;
  float integral_ = 0;
  float stuck_for_ = 0;
  float back_out_left_ = 0;
  float back_out_steer_ = 0;
  bool finished_ = false;
};

}  // namespace furrow::scenario
