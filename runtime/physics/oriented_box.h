#pragma once
// A box collider placed in the world: its centre, its three axes and half sizes, and the
// axis-aligned bounds around it. Contacts are decided on these.

#include "platform/components.h"

namespace furrow::runtime {

/// World-aligned bounds, min and max corners.
struct Bounds {
  Vec3 min;
  Vec3 max;
};

struct OrientedBox {
  Vec3 center;
  /// Unit axes of the collider's object in world space: right, up, ahead.
  Vec3 axis[3];
  Vec3 half;

  /// Where `box` stands now, from its object's world position and rotation.
  static OrientedBox of(const BoxCollider& box);
  Bounds bounds() const;
};

/// True when the two boxes share volume; boxes that only touch at a face do not overlap, so
/// neighbouring field patches never count as touching each other's edge.
bool overlap(const OrientedBox& a, const OrientedBox& b);

inline bool overlap(const Bounds& a, const Bounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y &&
         a.min.z < b.max.z && b.min.z < a.max.z;
}

}  // namespace furrow::runtime
