#include "runtime/render/sky_bound.h"

#include <algorithm>
#include <cmath>

namespace furrow::render {

namespace {

// Closer than this above the land, the near plane could cut the ground in front of the eye and
// let the sky show under it.
constexpr float kClearance = 1.0f;
// A sight line's depth is at most its length; a little short of the far plane for rounding.
constexpr float kFarShare = 0.98f;
// Rows kept below the bound against rounding in the sight lines.
constexpr int kMarginRows = 2;

Vec3 unproject(const Mat4& m, float x, float y, float z) {
  const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
  return Vec3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
              m[2] * x + m[6] * y + m[10] * z + m[14]} *
         (1 / w);
}

// How steeply the sight line through a point of the screen climbs: its y over its length.
float climb(const Mat4& inverse_view_proj, float x, float y) {
  const Vec3 d = unproject(inverse_view_proj, x, y, 1) - unproject(inverse_view_proj, x, y, -1);
  return d.y / d.length();
}

}  // namespace

int sky_floor_row(const Mat4& inverse_view_proj, Vec3 eye, float far_plane, int height,
                  const HeightField& land, float lowest) {
  if (height <= 0 || !land.covers(eye.x, eye.z)) return 0;
  if (eye.y - land.height_at(eye.x, eye.z) < kClearance) return 0;
  // A row's sight lines climb most at its middle or at its ends only while the screen's rows
  // lie level in the world.
  const Vec3 left = unproject(inverse_view_proj, -1, 0, 1),
             right = unproject(inverse_view_proj, 1, 0, 1);
  if (std::fabs(left.y - right.y) > 1e-3f * (left - right).length()) return 0;

  const float drop = eye.y - lowest;
  const float reach =
      std::min({eye.x - land.x0, land.x1() - eye.x, eye.z - land.z0, land.z1() - eye.z});
  // A sight line dipping at least this steeply reaches the land's lowest point before it leaves
  // the land and before the far plane.
  const float dip = std::max(drop / std::hypot(drop, reach), drop / (far_plane * kFarShare));
  for (int row = 0; row < height; ++row) {
    const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(height) * 2 - 1;
    const float most = std::max({climb(inverse_view_proj, 0, y), climb(inverse_view_proj, -1, y),
                                 climb(inverse_view_proj, 1, y)});
    if (most > -dip) return std::max(0, row - kMarginRows);
  }
  return height;
}

}  // namespace furrow::render
