#pragma once
// Where the player looks from: the live chase camera behind the tractor, the end view's orbit
// camera, or a follow view of the driver on foot. The game's camera objects are read, never
// moved, so a windowed run plays exactly like a headless one.

#include <array>

#include "platform/math.h"

namespace furrow::runtime {
class Runtime;
}

namespace furrow::render {

/// Column-major, as GL takes it.
using Mat4 = std::array<float, 16>;

Mat4 multiply(const Mat4& a, const Mat4& b);
/// The game's frame is left-handed (x right, y up, z ahead); so is this view.
Mat4 look_at(Vec3 eye, Vec3 target);
Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);

struct CameraView {
  Vec3 eye;
  Vec3 target;
  /// Whether it follows the driver on foot.
  bool on_foot = false;
};

/// Degrees about the vertical of a direction on the ground, positive from ahead (+z) towards the
/// right (+x).
float heading_of(Vec3 direction);

/// The view of the frame the runtime is in. The driver on foot is seen from behind along
/// `walk_heading_degrees`, a fixed frame, so that turning to walk sideways does not swing the
/// view and the keys with it.
CameraView choose_camera(const runtime::Runtime& rt, float walk_heading_degrees);

}  // namespace furrow::render
