#include "runtime/physics/ground_field.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime {

namespace {

// Bullet measures heights from the shape's centre; a sample counts as reaching the bounds
// unless it stays this far below them (metres), so that rounding never skips a triangle that
// Bullet's own test would take.
constexpr float kSlack = 0.01f;

btVector3 centre_of(const HeightField& f) {
  const auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
  return {(f.x0 + f.x1()) / 2, (*lo + *hi) / 2, (f.z0 + f.z1()) / 2};
}

float lowest(const HeightField& f) {
  return *std::min_element(f.heights.begin(), f.heights.end());
}

float highest(const HeightField& f) {
  return *std::max_element(f.heights.begin(), f.heights.end());
}

}  // namespace

// Bullet's grid runs along x (columns) and z (rows), y up, its squares cut as the field's own.
GroundField::GroundField(const HeightField& field)
    : btHeightfieldTerrainShape(field.cols, field.rows, field.heights.data(), lowest(field),
                                highest(field), 1, true),
      field_(field),
      centre_(centre_of(field)) {
  setLocalScaling(btVector3(field.step, 1, field.step));
  const int squares_x = field.cols - 1, squares_z = field.rows - 1;
  blocks_x_ = (squares_x + kBlock - 1) / kBlock;
  blocks_z_ = (squares_z + kBlock - 1) / kBlock;
  tops_.assign(static_cast<std::size_t>(blocks_x_) * static_cast<std::size_t>(blocks_z_),
               lowest(field));
  for (int j = 0; j < field.rows; ++j)
    for (int i = 0; i < field.cols; ++i) {
      const float h = field.sample(i, j);
      // A sample on a block's edge belongs to the blocks on both sides.
      for (int bj = std::max(0, (j - 1) / kBlock); bj <= std::min(blocks_z_ - 1, j / kBlock); ++bj)
        for (int bi = std::max(0, (i - 1) / kBlock); bi <= std::min(blocks_x_ - 1, i / kBlock);
             ++bi) {
          float& top = tops_[static_cast<std::size_t>(bj) * static_cast<std::size_t>(blocks_x_) +
                             static_cast<std::size_t>(bi)];
          top = std::max(top, h);
        }
    }
}

void GroundField::processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min,
                                      const btVector3& aabb_max) const {
  // The bounds come in the shape's frame: the world's, less its centre.
  const float bottom = aabb_min.y() + centre_.y();
  const HeightField& f = field_;
  const auto square = [&](float local, float origin, float first, int count) {
    const float g = std::floor((local + origin - first) / f.step);
    return static_cast<int>(std::clamp(g, 0.0f, static_cast<float>(count - 1)));
  };
  const int i0 = square(aabb_min.x(), centre_.x(), f.x0, f.cols - 1);
  const int i1 = square(aabb_max.x(), centre_.x(), f.x0, f.cols - 1);
  const int j0 = square(aabb_min.z(), centre_.z(), f.z0, f.rows - 1);
  const int j1 = square(aabb_max.z(), centre_.z(), f.z0, f.rows - 1);
  float top = -INFINITY;
  for (int bj = j0 / kBlock; bj <= j1 / kBlock; ++bj)
    for (int bi = i0 / kBlock; bi <= i1 / kBlock; ++bi) top = std::max(top, block_top(bi, bj));
  if (top + kSlack < bottom) return;
  btHeightfieldTerrainShape::processAllTriangles(callback, aabb_min, aabb_max);
}

}  // namespace furrow::runtime
