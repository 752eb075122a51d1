#pragma once
// A level's height field as Bullet's terrain shape, that knows where the land tops out: a body
// whose bounds stand clear above every sample under them (a load on a trolley's bed, a chassis
// over its wheels) meets no triangle of it, and is told so without going through them one by
// one, as Bullet's own shape does every step for every body over it.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>
#include <vector>

#include "platform/ground.h"

namespace furrow::runtime {

class GroundField : public btHeightfieldTerrainShape {
 public:
  /// `field` must outlive the shape and hold at least two samples each way. The shape stands
  /// centred on `centre()`, as Bullet places it.
  explicit GroundField(const HeightField& field);
  btVector3 centre() const { return centre_; }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min,
                           const btVector3& aabb_max) const override;

 private:
  /// The highest sample over the block of `kBlock` by `kBlock` squares that spans grid
  /// columns [bi * kBlock, (bi + 1) * kBlock] and rows likewise (edges shared).
  float block_top(int bi, int bj) const {
    return tops_[static_cast<std::size_t>(bj) * static_cast<std::size_t>(blocks_x_) +
                 static_cast<std::size_t>(bi)];
  }
  static constexpr int kBlock = 8;
  const HeightField& field_;
  btVector3 centre_;
  int blocks_x_ = 0, blocks_z_ = 0;
  std::vector<float> tops_;
};

}  // namespace furrow::runtime
