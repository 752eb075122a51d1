/*
 * Places a camera eye along one fixed direction from an aim point and finds the shortest distance
 * at which two sets of box corners land inside their two picture rectangles. frame_rig gathers the
 * corners and the direction, and each trial distance sends the corners through inside, which
 * projects them one by one with to_picture. A trial moves the eye of the view being built, so the
 * eye is set again once the search ends.
 */
#include "runtime/render/chase_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace furrow::render {

namespace {

float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector too short to divide by becomes +z, so a zero heading, or an eye on its target, gives a
// usable axis instead of NaN.
Vec3 normalized(Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 0, 1};
}

// An empty list passes, so with nothing towed the tractor alone decides the distance.
bool inside(const CameraView& view, float aspect, const std::vector<Vec3>& points, float left,
            float right, float bottom, float top) {
  for (const Vec3& p : points) {
    const PicturePoint s = to_picture(view, aspect, p);
    if (s.depth <= view.near_plane || s.x < left || s.x > right || s.y < bottom || s.y > top)
      return false;
  }
  return true;
}

}  // namespace

std::vector<Vec3> corners(const SolidBox& box) {
  std::vector<Vec3> out;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f})
        out.push_back(box.centre +
                      box.turn.rotate({box.half.x * x, box.half.y * y, box.half.z * z}));
  return out;
}

PicturePoint to_picture(const CameraView& view, float aspect, Vec3 p) {
  const Vec3 z = normalized(view.target - view.eye);
  const Vec3 x = normalized(cross({0, 1, 0}, z));
  const Vec3 y = cross(z, x);
  const Vec3 d = p - view.eye;
  const float depth = dot(d, z);
  const float t = 1.0f / std::tan(view.fov_degrees * kPi / 360.0f);
  // Returns before the division by depth. The 0, 0 is also the picture's middle, so depth has to
  // be tested before x and y are believed.
  if (depth <= 1e-4f) return {0, 0, depth};
  return {dot(d, x) * t / (aspect * depth), dot(d, y) * t / depth, depth};
}

CameraView frame_rig(const SolidBox& tractor, Vec3 ahead, const std::vector<SolidBox>& towed,
                     const RigFraming& f) {
  ahead.y = 0;
  ahead = normalized(ahead);
  const Vec3 right{ahead.z, 0, -ahead.x};
  // The view aims at the tractor's box, drawn a little towards the middle of what it tows.
  Vec3 aim = tractor.centre;
  std::vector<Vec3> towed_corners;
  if (!towed.empty()) {
    Vec3 middle;
    for (const SolidBox& b : towed) {
      middle = middle + b.centre * (1.0f / static_cast<float>(towed.size()));
      // Its front part, from the end at the tractor: the tail may reach out of the picture.
      const Vec3 along = b.turn.rotate({0, 0, 1});
      // The box's z axis may point either way. With half.z 3 and a share of 0.9 the half becomes
      // 2.7 and the centre shifts 0.3 towards the tractor, which leaves the front end where it
      // was.
      const float to_front = dot(tractor.centre - b.centre, along) >= 0 ? 1.0f : -1.0f;
      SolidBox shown = b;
      shown.half.z = b.half.z * kTowedShown;
      shown.centre = b.centre + along * (to_front * b.half.z * (1 - kTowedShown));
      for (const Vec3& c : corners(shown)) towed_corners.push_back(c);
    }
    aim = aim + (middle - aim) * kRigAimTowards;
  }
  const std::vector<Vec3> tractor_corners = corners(tractor);

  const float bearing = f.bearing_degrees * kPi / 180;
  const float pitch = std::clamp(f.pitch_degrees, 5.0f, 80.0f) * kPi / 180;
  // A unit vector, so fits can take r as metres: bearing 0 gives straight behind, 90 the right
  // side, 180 ahead.
  const Vec3 back = (ahead * -std::cos(bearing) + right * std::sin(bearing)) * std::cos(pitch) +
                    Vec3{0, std::sin(pitch), 0};
  CameraView view;
  view.target = aim;
  view.fov_degrees = f.fov_degrees;
  auto fits = [&](float r) {
    view.eye = aim + back * r;
    return inside(view, f.aspect, tractor_corners, -kTractorSafeX, kTractorSafeX,
                  kTractorSafeBottom, kTractorSafeTop) &&
           inside(view, f.aspect, towed_corners, -kTowedSafe, kTowedSafe, -kTowedSafe, kTowedSafe);
  };
  // Further off the rig only shrinks towards the middle of the picture, so the nearest distance
  // that fits is found by halving.
  float near = kRigNearest, far = std::max(f.max_distance, kRigNearest);
  if (fits(near)) {
    far = near;
  } else if (fits(far)) {
    // far is a distance that fits throughout; fourteen halvings of 6 to 30 m leave a gap of about
    // 1.5 mm. If not even far fits, the loop is skipped and the eye stands at far.
    for (int i = 0; i < 14; ++i) {
      const float mid = (near + far) / 2;
      (fits(mid) ? far : near) = mid;
    }
  }
  view.eye = aim + back * far;
  return view;
}

}  // namespace furrow::render
