/*
 * Converts component by component, with no change of axes or scale; the order of a quaternion
 * differs, since btQuaternion takes w last and Quat takes it first.
 */
#pragma once
// Between the game's vectors and rotations and Bullet's.

#include <LinearMath/btTransform.h>

#include "platform/math.h"

namespace furrow::runtime {

inline btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}

inline btQuaternion to_bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

inline btTransform to_bt(Vec3 position, Quat rotation) {
  return btTransform(to_bt(rotation), to_bt(position));
}

inline Vec3 from_bt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline Quat from_bt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace furrow::runtime
