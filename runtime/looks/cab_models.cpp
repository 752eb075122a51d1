#include "runtime/looks/cab_models.h"

#include <cmath>

#include "platform/math.h"

namespace furrow::looks {

namespace {

constexpr Colour kSeat{0.06f, 0.06f, 0.07f};
constexpr Colour kDash{0.10f, 0.10f, 0.11f};
constexpr Colour kDialFace{0.85f, 0.85f, 0.8f};
constexpr Colour kMark{0.05f, 0.05f, 0.05f};
constexpr Colour kNeedle{0.9f, 0.1f, 0.05f};
constexpr Colour kGrip{0.04f, 0.04f, 0.045f};

}  // namespace

MeshData cab_interior() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kSeat).box({0, 2.0f, -1.2f}, {0.6f, 0.15f, 0.5f});
  b.colour(kSeat).box({0, 2.35f, -1.42f}, {0.6f, 0.6f, 0.1f});
  // The dashboard across the cab's front, up to the driver's chest, the dial set in its face.
  b.colour(kDash).box({0, 2.03f, -0.15f}, {1.3f, 0.36f, 0.3f});
  b.colour(kDash).cylinder({kDialHub.x, kDialHub.y, kDialHub.z + 0.02f}, 0.13f, 0.03f, Axis::z, 16);
  b.colour(kDialFace).cylinder({kDialHub.x, kDialHub.y, kDialHub.z + 0.005f}, 0.11f, 0.01f, Axis::z,
                               16);
  // Marks every 5 km/h from 0 (lower left) to 30 (lower right), as the needle turns.
  for (int i = 0; i <= 6; ++i) {
    const float a = (120 - 40 * i) * kPi / 180;
    const Vec3 at{kDialHub.x - std::sin(a) * 0.09f, kDialHub.y + std::cos(a) * 0.09f,
                  kDialHub.z - 0.002f};
    b.frame(at, Quat::angle_axis((120 - 40 * i), {0, 0, 1}))
        .colour(kMark)
        .box({}, {0.008f, 0.03f, 0.004f})
        .frame({});
  }
  // The steering column, from the dashboard up to the wheel's hub.
  const Quat lean = Quat::angle_axis(kSteeringLeanDegrees, {1, 0, 0});
  b.frame(kSteeringHub, lean).colour(kDash).box({0, 0, 0.25f}, {0.07f, 0.07f, 0.5f}).frame({});
  return b.build();
}

MeshData dial_needle() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kNeedle).box({0, 0.04f, -0.006f}, {0.008f, 0.09f, 0.004f});
  b.colour(kMark).cylinder({0, 0, -0.008f}, 0.012f, 0.006f, Axis::z, 8);
  return b.build();
}

MeshData steering_wheel() {
  MeshBuilder b;
  b.textured(false);
  constexpr int kSegments = 16;
  constexpr float kRadius = 0.2f;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2 * kPi * (i + 0.5f) / kSegments;
    b.frame({std::sin(a) * kRadius, std::cos(a) * kRadius, 0},
            Quat::angle_axis(-a * 180 / kPi, {0, 0, 1}))
        .colour(kGrip)
        .box({}, {2 * kPi * kRadius / kSegments + 0.01f, 0.035f, 0.035f});
  }
  // Three spokes, one straight down, so that a turn of the wheel shows.
  for (float degrees : {90.0f, 180.0f, 270.0f}) {
    const float a = degrees * kPi / 180;
    b.frame({std::sin(a) * kRadius / 2, std::cos(a) * kRadius / 2, 0},
            Quat::angle_axis(-degrees, {0, 0, 1}))
        .colour(kDash)
        .box({}, {0.03f, kRadius, 0.02f});
  }
  b.frame({}).colour(kDash).cylinder({0, 0, 0.01f}, 0.045f, 0.04f, Axis::z, 10);
  return b.build();
}

}  // namespace furrow::looks
