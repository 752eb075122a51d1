#pragma once
// What each vehicle stands on, stated once: the physics simulates these wheels and the looks draw
// them in the same places. The body's frame is its scene object's: +z ahead, +x right, the origin
// on the ground under the body at rest; a wheel's centre stands its radius above the ground.

#include <array>

#include "platform/math.h"

namespace furrow {

/// A pair of wheels, one each side.
struct AxleSpec {
  float z_m;
  float half_track_m;
  float radius_m;
  /// The tyre's width: drawn only, the simulated wheel is a ray.
  float width_m;
};

struct VehicleSpec {
  /// The tractor's: its steered front axle, then its driven rear one. A trolley's: front to back
  /// or back to front, all free-rolling.
  std::array<AxleSpec, 2> axles;
  int axle_count;

  /// From the first axle to the last.
  constexpr float wheelbase_m() const { return axles[0].z_m - axles[axle_count - 1].z_m; }
};

/// The tractor: small steered front wheels and big driven rear ones, 2.8 m apart. The rear
/// wheels' hubs stand under the cab's seat, where the weight is.
inline constexpr VehicleSpec kTractorSpec{
    {{{1.45f, 1.05f, 0.55f, 0.32f}, {-1.35f, 1.05f, 0.8f, 0.55f}}}, 2};
/// The drawbar's ball the trolleys hang on, in the tractor's frame.
inline constexpr Vec3 kTractorHitch{0, 0.8f, -3.0f};

/// The five trolleys' wheels, trolley 1 first: one axle a little behind the middle, two under the
/// long ones. Each is sized to its body's box (gameplay's trolleys): the tyres stand inside it.
inline constexpr std::array<VehicleSpec, 5> kTrolleySpecs{{
    {{{{-0.4f, 0.95f, 0.6f, 0.35f}, {}}}, 1},
    {{{{-0.48f, 1.05f, 0.6f, 0.35f}, {}}}, 1},
    {{{{-0.54f, 1.15f, 0.6f, 0.35f}, {}}}, 1},
    {{{{-0.02f, 1.15f, 0.6f, 0.4f}, {-1.22f, 1.15f, 0.6f, 0.4f}}}, 2},
    {{{{-0.1f, 1.25f, 0.6f, 0.35f}, {-1.3f, 1.25f, 0.6f, 0.35f}}}, 2},
}};

}  // namespace furrow
