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

/// The chase view: `distance` behind `at` along the ground direction `ahead`, `height` above it,
/// looking at the target itself. The pitch tips the view down only as far as that keeps the
/// target in the middle of the picture: the view aims where the pitch's line of sight would cross
/// the vertical through `at`, held between kChaseAimLow and kChaseAimHigh above it. The trolley
/// levels' steep pitches (25 to 35 degrees from 30 m back and 10 m up) would cross metres below
/// the ground and leave the tractor at the top of the frame; they aim kChaseAimLow above it. The
/// field levels' pitch fits its placement and is kept exactly.
inline constexpr float kChaseAimLow = 0.25f;
inline constexpr float kChaseAimHigh = 1.5f;
CameraView chase_view(Vec3 at, Vec3 ahead, float distance, float height, float pitch_degrees);

/// Degrees about the vertical of a direction on the ground, positive from ahead (+z) towards the
/// right (+x).
float heading_of(Vec3 direction);

/// The view of the frame the runtime is in. The driver on foot is seen from behind along
/// `walk_heading_degrees`, a fixed frame, so that turning to walk sideways does not swing the
/// view and the keys with it.
CameraView choose_camera(const runtime::Runtime& rt, float walk_heading_degrees);

}  // namespace furrow::render
