#pragma once
// Small vector and rotation types shared by the game's scripts and the runtime.

#include <cmath>
#include <numbers>

namespace furrow {

/// Pi, degrees in a radian and radians in a degree, as the game's floats hold them.
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegrees = 180.0f / kPi;
inline constexpr float kRadians = kPi / 180.0f;
/// The pull of the earth on everything the game weighs, in m/s².
inline constexpr float kGravity = 9.81f;

/// A point or direction in world or local space, in metres.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// A unit quaternion; the identity by default.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  /// Rotation by `degrees` about the unit vector `axis`, right-handed.
  static Quat angle_axis(float degrees, Vec3 axis) {
    const float half = degrees * kPi / 360.0f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
  }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  }
  Quat inverse() const { return {w, -x, -y, -z}; }
  Vec3 rotate(Vec3 v) const {
    const Quat p = *this * Quat{0, v.x, v.y, v.z} * inverse();
    return {p.x, p.y, p.z};
  }
  friend bool operator==(Quat a, Quat b) = default;
};

}  // namespace furrow
