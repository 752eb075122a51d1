#pragma once
// How the chase camera frames a tractor and the trolley it tows. The level setup gives the chase
// camera a distance, a height and a pitch made for a view from far behind; with a trolley on the
// hitch that view shows a small tractor hidden behind its trolley. The rig is framed instead:
// the eye looks down onto the rig at the game's pitch, from a bearing beside the trolley rather
// than behind it, as close as keeps the tractor inside the middle of the picture and the trolley's
// front on screen, and never further than the game's distance and height reach.

#include <vector>

#include "platform/math.h"
#include "runtime/render/camera.h"

namespace furrow::render {

/// Where the rig's eye stands, and what it sees with.
struct RigFraming {
  /// Degrees round from straight behind the tractor, positive towards its right; 180 is ahead.
  float bearing_degrees = 0;
  /// Degrees the line of sight tips down onto the rig.
  float pitch_degrees = 30;
  /// The furthest the eye may stand from the rig's middle, metres.
  float max_distance = 30;
  /// The picture's width over its height, and its vertical field of view.
  float aspect = 16.0f / 9.0f;
  float fov_degrees = 55;
};

/// The nearest the eye comes to the rig's middle, metres.
inline constexpr float kRigNearest = 6.0f;
/// How far along from the tractor towards its trolley the view aims.
inline constexpr float kRigAimTowards = 0.3f;
/// The part of the picture the tractor is kept inside, in the picture's -1..1 extents: clear of
/// the pedals and wheel at the bottom, the goal's banner and the minimap at the top.
inline constexpr float kTractorSafeX = 0.85f;
inline constexpr float kTractorSafeBottom = -0.55f;
inline constexpr float kTractorSafeTop = 0.8f;
/// This share of the trolley's length, from its front, is kept inside this much of the picture.
inline constexpr float kTowedShown = 0.9f;
inline constexpr float kTowedSafe = 0.98f;

/// The view of `tractor` heading along `ahead` (on the ground) with the boxes of what it tows.
CameraView frame_rig(const SolidBox& tractor, Vec3 ahead, const std::vector<SolidBox>& towed,
                     const RigFraming& framing);

/// Where `p` lands in the picture of `view` at `aspect`: x and y in -1..1 across it, and the
/// depth ahead of the eye in metres (at or below 0 behind it).
struct PicturePoint {
  float x, y, depth;
};
PicturePoint to_picture(const CameraView& view, float aspect, Vec3 p);

/// The eight corners of `box`.
std::vector<Vec3> corners(const SolidBox& box);

}  // namespace furrow::render
