/*
 * Places box colliders in the world and tests pairs of them for shared volume. Both bounds() and
 * overlap() rest on radius_along(), a box's half extent projected on an axis.
 */
#include "runtime/physics/oriented_box.h"

#include <cmath>

namespace furrow::runtime {

namespace {

float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The result scales with the axis's length: bounds() needs unit axes to get metres, while
// overlap() compares values scaled alike.
float radius_along(const OrientedBox& box, Vec3 axis) {
  return box.half.x * std::fabs(dot(box.axis[0], axis)) +
         box.half.y * std::fabs(dot(box.axis[1], axis)) +
         box.half.z * std::fabs(dot(box.axis[2], axis));
}

}  // namespace

OrientedBox OrientedBox::of(const BoxCollider& box) {
  const Transform& t = box.transform();
  const Quat q = t.rotation();
  OrientedBox out;
  out.center = t.position() + q.rotate(box.center());
  out.axis[0] = q.rotate({1, 0, 0});
  out.axis[1] = q.rotate({0, 1, 0});
  out.axis[2] = q.rotate({0, 0, 1});
  const Vec3 size = box.size();
  out.half = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  return out;
}

Bounds OrientedBox::bounds() const {
  const Vec3 extent{radius_along(*this, {1, 0, 0}), radius_along(*this, {0, 1, 0}),
                    radius_along(*this, {0, 0, 1})};
  return {center - extent, center + extent};
}

bool overlap(const OrientedBox& a, const OrientedBox& b) {
  // Separating axes: the three faces of each box and the nine edge pairs. Edge pairs of nearly
  // parallel edges give a near-zero axis, which says nothing and is skipped.
  const Vec3 between = b.center - a.center;
  auto separated = [&](Vec3 axis) {
    // Equality counts as a gap: half sizes of 1 and 1 with centres 2 apart give 2 >= 2, so
    // touching faces do not overlap.
    return std::fabs(dot(between, axis)) >= radius_along(a, axis) + radius_along(b, axis);
  };
  for (const Vec3& axis : a.axis)
    if (separated(axis)) return false;
  for (const Vec3& axis : b.axis)
    if (separated(axis)) return false;
  for (const Vec3& ea : a.axis)
    for (const Vec3& eb : b.axis) {
      const Vec3 axis = cross(ea, eb);
      // For unit edges this is the squared sine of their angle, so pairs within about 0.06 degrees
      // are skipped. A zero axis would otherwise pass as 0 >= 0 and report a false gap.
      if (dot(axis, axis) < 1e-6f) continue;
      if (separated(axis)) return false;
    }
  return true;
}

}  // namespace furrow::runtime
