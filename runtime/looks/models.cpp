#include "runtime/looks/models.h"

#include <algorithm>
#include <cmath>

#include "platform/look_kit.h"
#include "platform/math.h"
#include "platform/vehicle_layout.h"
#include "runtime/looks/textures.h"

namespace furrow::looks {

namespace {

// The farm's paint box, linear RGB.
constexpr Colour kTractorRed{0.62f, 0.05f, 0.03f};
constexpr Colour kDarkMetal{0.05f, 0.05f, 0.055f};
constexpr Colour kSteel{0.35f, 0.36f, 0.38f};
constexpr Colour kTyre{0.025f, 0.025f, 0.025f};
constexpr Colour kRimYellow{0.85f, 0.62f, 0.05f};
constexpr Colour kWood{0.33f, 0.19f, 0.09f};
constexpr Colour kWhite{0.85f, 0.85f, 0.82f};
constexpr Colour kStraw{0.80f, 0.62f, 0.25f};
constexpr Colour kLeaf{0.10f, 0.30f, 0.06f};
constexpr Colour kCottonLeaf{0.09f, 0.24f, 0.05f};
// Brighter than white paint: cotton glows, and its faces away from the sun stay pale.
constexpr Colour kCottonBoll{1.6f, 1.6f, 1.55f};
constexpr Colour kRoofRed{0.45f, 0.07f, 0.05f};

/// A stand of stalks across the patch: one jagged panel of blades, drawn from both sides. One
/// face a blade, since a field shows thousands of them.
/// `foot` is a blade's width at its foot over the space it stands in: above 1 a standing crop's
/// blades overlap, so that the row stands dense; below, stubble's stalks stand apart.
void stalk_row(MeshBuilder& b, float z, float height, int spikes, Colour base, Colour tip,
               float foot = 1.6f) {
  const float w = 1.9f, x0 = -w / 2, step = w / spikes;
  b.textured(false);
  for (int i = 0; i < spikes; ++i) {
    const float xa = x0 + i * step, xb = xa + step;
    const float h = height * (0.8f + 0.4f * wobble(i, static_cast<int>(z * 100)));
    const float mid = (xa + xb) / 2, half = step * foot / 2;
    b.colour(base).blade({mid - half, 0, z}, {mid + half, 0, z}, {mid, h, z}, tip);
  }
  b.textured(true);
}

void soil_base(MeshBuilder& b, Colour tint) {
  b.colour(tint).quad({-1, 0.02f, -1}, {-1, 0.02f, 1}, {1, 0.02f, 1}, {1, 0.02f, -1}, 1, 1);
}

void house_walls(MeshBuilder& b, float w, float d, float h, Colour wall, Colour roof,
                 float roof_h) {
  b.colour(wall).box({0, h / 2, 0}, {w, h, d});
  // A gabled roof along z, overhanging the walls a little.
  const float ow = w / 2 + 0.4f, od = d / 2 + 0.4f;
  const Vec3 l0{-ow, h, -od}, l1{-ow, h, od}, r0{ow, h, -od}, r1{ow, h, od};
  const Vec3 t0{0, h + roof_h, -od}, t1{0, h + roof_h, od};
  b.colour(roof).quad(l0, t0, t1, l1).quad(r1, t1, t0, r0);
  b.colour(wall).triangle(l0, t0, r0).triangle(r1, t1, l1);
  b.colour(roof).quad(l1, t1, t0, l0).quad(r0, t0, t1, r1);
}

/// A dark steel bar of square section `thickness` from `from` to `to`.
void rod(MeshBuilder& b, Vec3 from, Vec3 to, float thickness) {
  const Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float yaw = std::atan2(d.x, d.z) * 180 / kPi;
  const float pitch = -std::asin(d.y / length) * 180 / kPi;
  b.frame({(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2},
          Quat::angle_axis(yaw, {0, 1, 0}) * Quat::angle_axis(pitch, {1, 0, 0}));
  b.colour(kDarkMetal).box({}, {thickness, thickness, length});
  b.frame({});
}

}  // namespace

MeshData tractor_body() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kDarkMetal).box({0, 0.95f, 0.2f}, {1.0f, 0.5f, 4.2f});
  b.colour(kTractorRed).tapered_box({0, 1.5f, 1.35f}, {1.15f, 0.9f, 2.3f}, 0.08f);
  // The grille stays inside the front of the body's box, so that it never pokes through a fence
  // the tractor stands against.
  b.colour(kDarkMetal).box({0, 1.42f, 2.43f}, {0.95f, 0.7f, 0.08f});
  for (int i = 0; i < 4; ++i)
    b.colour(kSteel).box({0, 1.18f + i * 0.15f, 2.48f}, {0.85f, 0.05f, 0.03f});
  // Cab: lower body, pillars, roof, fenders over the rear wheels, step.
  b.colour(kTractorRed).box({0, 1.45f, -0.75f}, {1.5f, 0.8f, 1.7f});
  for (float x : {-0.72f, 0.72f})
    for (float z : {-1.55f, 0.05f}) b.colour(kDarkMetal).box({x, 2.4f, z}, {0.1f, 1.3f, 0.1f});
  b.colour(kTractorRed).tapered_box({0, 3.12f, -0.75f}, {1.75f, 0.16f, 1.9f}, 0.05f);
  b.colour(kWhite).box({0, 3.22f, -0.75f}, {1.3f, 0.05f, 1.3f});
  // The fenders stand over the wheels the tractor rolls on, clear of their tread.
  const AxleSpec& front = kTractorSpec.axles[0];
  const AxleSpec& rear = kTractorSpec.axles[1];
  const float rear_top = rear.radius_m * 2 + 0.25f, front_top = front.radius_m * 2 + 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (rear.half_track_m + 0.03f);
    b.colour(kTractorRed).box({x, rear_top, rear.z_m}, {0.66f, 0.1f, 1.75f});
    b.colour(kTractorRed)
        .box({x, (rear_top + 1.05f) / 2, rear.z_m + rear.radius_m + 0.13f},
             {0.66f, rear_top - 1.05f, 0.1f});
    b.colour(kTractorRed)
        .box({side * (front.half_track_m - 0.15f), front_top, front.z_m}, {0.7f, 0.08f, 1.0f});
  }
  // The axles under the bonnet and the cab.
  b.colour(kDarkMetal).box({0, front.radius_m, front.z_m}, {front.half_track_m * 2, 0.16f, 0.16f});
  b.colour(kDarkMetal).box({0, rear.radius_m, rear.z_m}, {rear.half_track_m * 2, 0.22f, 0.22f});
  b.colour(kDarkMetal).box({-0.85f, 0.75f, -0.2f}, {0.3f, 0.06f, 0.4f});
  // Exhaust with its rain cap, and the lamp housings on the grille's sides.
  const Vec3 top = kExhaustTop;
  b.colour(kDarkMetal).cylinder({top.x, top.y - 1.1f, top.z}, 0.07f, 2.1f, Axis::y, 8);
  b.colour(kSteel).cylinder({top.x, top.y - 0.03f, top.z}, 0.09f, 0.06f, Axis::y, 8);
  for (float x : {-0.45f, 0.45f}) b.colour(kDarkMetal).box({x, 1.72f, 2.4f}, {0.3f, 0.2f, 0.12f});
  // Rear hitch.
  b.colour(kDarkMetal).box({0, 0.7f, -1.95f}, {0.25f, 0.2f, 0.5f});
  return b.build();
}

MeshData tractor_glass() {
  MeshBuilder b;
  b.textured(false).colour({0.55f, 0.70f, 0.75f});
  b.box({0, 2.4f, -0.75f}, {1.42f, 1.28f, 1.58f});
  return b.build();
}

MeshData wheel(float r, float w, Colour rim) {
  MeshBuilder b;
  b.textured(false);
  b.colour(kTyre).cylinder({0, 0, 0}, r * 0.93f, w, Axis::x, 16);
  // Tread lugs, so that rolling shows.
  const int lugs = 14;
  for (int i = 0; i < lugs; ++i) {
    const float a = 2 * kPi * i / lugs;
    b.frame({0, std::sin(a) * r * 0.95f, std::cos(a) * r * 0.95f},
            Quat::angle_axis(-a * 180 / kPi, {1, 0, 0}))
        .colour(kTyre)
        .box({0, 0, 0}, {w * 1.02f, r * 0.16f, r * 0.14f});
  }
  b.frame({});
  b.colour(rim).cylinder({0, 0, 0}, r * 0.58f, w * 1.04f, Axis::x, 12);
  b.colour(kSteel).cylinder({0, 0, 0}, r * 0.2f, w * 1.12f, Axis::x, 8);
  // A spoke mark on each side of the rim to catch the eye as it turns.
  b.colour(kDarkMetal).box({0, r * 0.35f, 0}, {w * 1.08f, r * 0.22f, r * 0.08f});
  return b.build();
}

MeshData distant_wheel(float r, float w, Colour rim) {
  MeshBuilder b;
  b.textured(false);
  b.colour(kTyre).cylinder({0, 0, 0}, r, w, Axis::x, 10);
  b.colour(rim).cylinder({0, 0, 0}, r * 0.58f, w * 1.04f, Axis::x, 6);
  return b.build();
}

MeshData headlamp_glow() {
  MeshBuilder b;
  b.textured(false).colour({1.0f, 0.95f, 0.8f});
  for (float x : {-0.45f, 0.45f}) b.box({x, 0.22f, -0.08f}, {0.24f, 0.15f, 0.04f});
  return b.build();
}

// As wide as the swath the implement harvests, so the cut rows line up with the cutter bar.
MeshData harvester_header() {
  MeshBuilder b;
  b.textured(false);
  constexpr float kWidth = 6.0f;
  // Two arms from the hinge, the cutter bar with its reel, and dividers at the ends.
  for (float x : {-0.5f, 0.5f}) b.colour(kDarkMetal).box({x, -0.2f, 0.6f}, {0.12f, 0.12f, 1.3f});
  b.colour(kRimYellow).box({0, -0.45f, 1.4f}, {kWidth, 0.5f, 0.6f});
  b.colour(kRimYellow).box({0, -0.15f, 1.15f}, {kWidth, 0.12f, 0.1f});
  b.colour(kSteel).box({0, -0.72f, 1.72f}, {kWidth, 0.06f, 0.3f});
  constexpr int kFingers = 26;
  for (int i = 0; i < kFingers; ++i)
    b.colour(kSteel).box(
        {(i - (kFingers - 1) / 2.0f) * (kWidth - 0.2f) / (kFingers - 1), -0.72f, 1.92f},
        {0.05f, 0.04f, 0.16f});
  b.colour(kTractorRed).cylinder({0, 0.0f, 1.55f}, 0.32f, kWidth - 0.2f, Axis::x, 6);
  for (float x : {-kWidth / 2 - 0.03f, kWidth / 2 + 0.03f})
    b.colour(kRimYellow).box({x, -0.45f, 1.75f}, {0.06f, 0.7f, 0.9f});
  return b.build();
}

MeshData plough_folded() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kDarkMetal).box({0, 0.9f, 1.3f}, {0.2f, 0.2f, 1.2f});
  b.colour({0.1f, 0.25f, 0.6f}).box({0, 0.95f, 0}, {2.0f, 0.2f, 0.3f});
  for (int i = 0; i < 3; ++i) {
    const float x = -0.7f + i * 0.7f;
    b.colour({0.1f, 0.25f, 0.6f}).box({x, 0.75f, -0.2f}, {0.12f, 0.5f, 0.12f});
    b.colour(kSteel).tapered_box({x, 0.45f, -0.3f}, {0.35f, 0.25f, 0.6f}, 0.3f);
  }
  return b.build();
}

// Six metres of plough, the width the implement sweeps in the level scene: nine bottoms.
MeshData plough_working() {
  MeshBuilder b;
  b.textured(false);
  // The three-point linkage: two lower links and the top link reach forward to the tractor's
  // rear, which stands 1.6 m ahead of the plough's frame.
  for (float x : {-0.5f, 0.5f}) rod(b, {x * 1.8f, 0.75f, 0.15f}, {x, 0.6f, 1.75f}, 0.12f);
  for (float x : {-0.9f, 0.9f}) rod(b, {x, 0.85f, 0.05f}, {0, 1.45f, 0.25f}, 0.1f);
  rod(b, {0, 1.45f, 0.25f}, {0, 1.35f, 1.85f}, 0.1f);
  b.colour({0.1f, 0.25f, 0.6f}).box({0, 0.75f, 0}, {6.0f, 0.22f, 0.35f});
  b.colour({0.1f, 0.25f, 0.6f}).box({0, 0.75f, -1.0f}, {6.0f, 0.22f, 0.3f});
  for (int i = 0; i < 9; ++i) {
    const float x = -2.8f + i * 0.7f;
    b.colour({0.1f, 0.25f, 0.6f}).box({x, 0.45f, -0.5f}, {0.12f, 0.6f, 1.1f});
    b.colour(kSteel).tapered_box({x, 0.12f, -0.6f}, {0.4f, 0.25f, 0.8f}, 0.3f);
  }
  return b.build();
}

MeshData drawbar() {
  MeshBuilder b;
  b.textured(false).colour(kDarkMetal);
  b.box({0, 0.7f, 1.5f}, {0.18f, 0.15f, 3.0f});
  return b.build();
}

MeshData trolley(int number) {
  MeshBuilder b;
  b.textured(false);
  const VehicleSpec& wheels = kTrolleySpecs[static_cast<std::size_t>(number - 1)];
  // Every trolley has a tongue forward to the hitch and a chassis on its axles.
  b.colour(kDarkMetal).box({0, 0.75f, 3.2f}, {0.16f, 0.14f, 1.6f});
  switch (number) {
    case 2: {  // a tipper: deep steel tub, blue, flaring upward
      const Colour blue{0.05f, 0.18f, 0.55f};
      b.colour(kDarkMetal).box({0, 0.85f, 0}, {1.6f, 0.3f, 5.0f});
      b.colour(blue).tapered_box({0, 1.95f, 0}, {2.3f, 1.9f, 5.2f}, -0.06f);
      b.colour({0.03f, 0.08f, 0.25f}).box({0, 2.87f, 0}, {2.2f, 0.06f, 5.1f});
      b.colour(kDarkMetal).cylinder({0, 1.3f, 2.45f}, 0.12f, 1.2f, Axis::y, 6);
      break;
    }
    case 3: {  // a hay wagon: wooden deck and racks, a stack of bales (the loose top is apart)
      b.colour(kWood).box({0, 1.1f, 0}, {2.6f, 0.2f, 6.4f});
      for (float z : {-3.1f, 3.1f}) b.colour(kWood).box({0, 2.1f, z}, {2.6f, 1.8f, 0.12f});
      for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < 5; ++i)
          for (float x : {-0.62f, 0.62f})
            b.colour(layer ? Colour{0.85f, 0.7f, 0.32f} : kStraw)
                .box({x, 1.55f + layer * 0.72f, -2.4f + i * 1.2f}, {1.18f, 0.68f, 1.12f});
      break;
    }
    case 4: {  // a tanker: silver barrel on one big axle
      b.colour(kDarkMetal).box({0, 0.95f, 0}, {1.2f, 0.25f, 5.0f});
      b.colour({0.6f, 0.62f, 0.65f}).cylinder({0, 1.95f, 0}, 1.05f, 5.0f, Axis::z, 14);
      for (float z : {-1.5f, 0.0f, 1.5f})
        b.colour(kDarkMetal).cylinder({0, 1.95f, z}, 1.08f, 0.12f, Axis::z, 14);
      b.colour(kDarkMetal).cylinder({0, 3.05f, 1.0f}, 0.35f, 0.2f, Axis::y, 10);
      break;
    }
    case 5: {  // a timber trailer: a long steel deck on bolsters with stakes (its logs apart)
      const Colour orange{0.85f, 0.32f, 0.04f};
      b.colour(kDarkMetal).box({0, 0.75f, 0}, {1.2f, 0.2f, 7.0f});
      b.colour(orange).box({0, 0.97f, 0}, {3.0f, 0.16f, 7.0f});
      for (float z : {-2.9f, 0.0f, 2.9f}) {
        b.colour(orange).box({0, 1.1f, z}, {3.0f, 0.12f, 0.3f});
        for (float x : {-1.45f, 1.45f}) b.colour(kDarkMetal).box({x, 1.6f, z}, {0.1f, 1.1f, 0.12f});
      }
      b.colour(orange).box({0, 1.7f, 3.45f}, {3.0f, 1.4f, 0.1f});
      break;
    }
    default: {  // a small flatbed, green, with low drop sides
      const Colour green{0.08f, 0.38f, 0.08f};
      b.colour(kDarkMetal).box({0, 0.8f, 0}, {1.2f, 0.2f, 4.6f});
      b.colour(green).box({0, 1.02f, 0}, {2.3f, 0.22f, 4.8f});
      for (float x : {-1.12f, 1.12f}) b.colour(green).box({x, 1.35f, 0}, {0.08f, 0.45f, 4.8f});
      for (float z : {-2.36f, 2.36f}) b.colour(green).box({0, 1.35f, z}, {2.3f, 0.45f, 0.08f});
      break;
    }
  }
  for (int i = 0; i < wheels.axle_count; ++i) {
    const AxleSpec& a = wheels.axles[static_cast<std::size_t>(i)];
    b.colour(kDarkMetal).box({0, a.radius_m, a.z_m}, {a.half_track_m * 2, 0.14f, 0.14f});
  }
  return b.build();
}

MeshData driver_torso() {
  MeshBuilder b;
  b.textured(false);
  const Colour overalls{0.08f, 0.18f, 0.45f}, shirt{0.7f, 0.12f, 0.08f}, skin{0.75f, 0.5f, 0.35f};
  b.colour(overalls).box({0, 0.98f, 0}, {0.44f, 0.3f, 0.26f});
  b.colour(shirt).tapered_box({0, 1.32f, 0}, {0.5f, 0.42f, 0.28f}, -0.1f);
  b.colour(overalls).box({0, 1.25f, 0.13f}, {0.34f, 0.3f, 0.04f});
  b.colour(skin).box({0, 1.6f, 0}, {0.1f, 0.1f, 0.1f});
  b.colour(skin).sphere({0, 1.78f, 0}, 0.15f, 4, 8);
  b.colour(kStraw).cylinder({0, 1.9f, 0}, 0.28f, 0.03f, Axis::y, 10);
  b.colour(kStraw).cylinder({0, 1.96f, 0}, 0.15f, 0.14f, Axis::y, 10);
  return b.build();
}

MeshData driver_limb(float length, float t, Colour colour) {
  MeshBuilder b;
  b.textured(false).colour(colour).box({0, -length / 2, 0}, {t, length, t});
  b.colour(kDarkMetal).box({0, -length + 0.04f, 0.04f}, {t * 1.1f, 0.08f, t * 1.5f});
  return b.build();
}

MeshData crate() {
  MeshBuilder b;
  b.textured(false);
  // Light boards framed by dark battens along every edge, so that its outline reads against the
  // driver's shirt, the grass and the road alike.
  const Vec3 size = kCrateSize;
  const Colour boards{0.93f, 0.68f, 0.3f}, battens{0.3f, 0.17f, 0.07f};
  constexpr float t = 0.05f;
  b.colour(boards).box({0, 0, 0}, {size.x - t, size.y - t, size.z - t});
  const Vec3 h{size.x / 2 - t / 2, size.y / 2 - t / 2, size.z / 2 - t / 2};
  for (float u : {-1.0f, 1.0f})
    for (float v : {-1.0f, 1.0f}) {
      b.colour(battens).box({0, u * h.y, v * h.z}, {size.x, t, t});
      b.colour(battens).box({u * h.x, 0, v * h.z}, {t, size.y, t});
      b.colour(battens).box({u * h.x, v * h.y, 0}, {t, t, size.z});
    }
  return b.build();
}

MeshData farmhouse() {
  MeshBuilder b;
  b.textured(false);
  const Colour wall{0.8f, 0.72f, 0.55f};
  house_walls(b, 9, 12, 5, wall, kRoofRed, 3.2f);
  b.colour(kWood).box({4.52f, 1.1f, 0}, {0.08f, 2.2f, 1.2f});
  for (float z : {-3.5f, 3.5f})
    for (float y : {1.6f, 3.6f})
      b.colour({0.15f, 0.2f, 0.28f}).box({4.52f, y, z}, {0.06f, 1.0f, 1.2f});
  for (float z : {-3.5f, 0.0f, 3.5f})
    b.colour({0.15f, 0.2f, 0.28f}).box({-4.52f, 3.6f, z}, {0.06f, 1.0f, 1.2f});
  b.colour({0.45f, 0.2f, 0.15f}).box({-2, 7.5f, 3}, {0.8f, 2.0f, 0.8f});
  // A porch on posts over the door.
  b.colour(kWood).box({5.6f, 2.6f, 0}, {2.2f, 0.15f, 4.0f});
  for (float z : {-1.8f, 1.8f}) b.colour(kWood).box({6.5f, 1.3f, z}, {0.15f, 2.6f, 0.15f});
  return b.build();
}

MeshData shed(float w, float d, float h) {
  MeshBuilder b;
  const float wall_h = std::max(h * 0.7f, 1.0f);
  b.textured(true);
  house_walls(b, w, d, wall_h, {0.75f, 0.2f, 0.12f}, {0.32f, 0.33f, 0.35f},
              std::max(h - wall_h, 0.5f));
  b.textured(false);
  // Big doors on the long sides and white trim at the corners.
  for (float x : {-w / 2 - 0.02f, w / 2 + 0.02f}) {
    b.colour({0.4f, 0.08f, 0.05f}).box({x, wall_h * 0.4f, 0}, {0.04f, wall_h * 0.8f, d * 0.35f});
    b.colour(kWhite).box({x, wall_h * 0.4f, 0}, {0.05f, 0.12f, d * 0.35f});
  }
  for (float x : {-w / 2, w / 2})
    for (float z : {-d / 2, d / 2}) b.colour(kWhite).box({x, wall_h / 2, z}, {0.2f, wall_h, 0.2f});
  return b.build();
}

MeshData fence(float w, float d, float h) {
  MeshBuilder b;
  b.textured(false);
  const bool along_z = d >= w;
  const float length = along_z ? d : w;
  const int posts = std::max(2, static_cast<int>(length / 3.0f) + 1);
  const float post_h = std::max(h, 1.0f);
  for (int i = 0; i < posts; ++i) {
    const float t = -length / 2 + length * i / (posts - 1);
    const Vec3 at = along_z ? Vec3{0, post_h / 2, t} : Vec3{t, post_h / 2, 0};
    b.colour(kWood).box(at, {0.16f, post_h, 0.16f});
  }
  for (float y : {post_h * 0.45f, post_h * 0.85f}) {
    const Vec3 size = along_z ? Vec3{0.07f, 0.14f, length} : Vec3{length, 0.14f, 0.07f};
    b.colour({0.55f, 0.38f, 0.2f}).box({0, y, 0}, size);
  }
  return b.build();
}

MeshData pond_water(float radius) {
  MeshData out;
  constexpr int kSides = 28;
  Vertex centre;
  centre.normal = {0, 1, 0};
  centre.u = -1;  // no texture: the water's own colour
  out.vertices.push_back(centre);
  for (int i = 0; i < kSides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSides;
    // A little uneven, as a real pond's edge is.
    const float r = radius * (0.94f + 0.06f * wobble(i, 5));
    Vertex v = centre;
    v.position = {std::sin(a) * r, 0, std::cos(a) * r};
    out.vertices.push_back(v);
  }
  for (std::uint32_t i = 0; i < kSides; ++i)
    out.indices.insert(out.indices.end(), {0, 1 + i, 1 + (i + 1) % kSides});
  out.compute_bounds();
  return out;
}

MeshData reeds(float w, float d, float h) {
  MeshBuilder b;
  b.textured(false);
  // Stems of two greens leaning a little, some with a brown head.
  for (int i = 0; i < 14; ++i) {
    const float x = (wobble(i, 11) - 0.5f) * w * 0.9f, z = (wobble(i, 23) - 0.5f) * d * 0.9f;
    const float tall = h * (0.7f + 0.3f * wobble(i, 31));
    const Colour green = i % 2 ? Colour{0.3f, 0.45f, 0.18f} : Colour{0.42f, 0.52f, 0.22f};
    b.colour(green).cone({x, 0, z}, 0.07f, tall, 4, false);
    if (i % 3 == 0) b.colour({0.4f, 0.26f, 0.14f}).box({x, tall * 0.82f, z}, {0.07f, 0.2f, 0.07f});
  }
  return b.build();
}

MeshData bridge_deck(float w, float l) {
  MeshBuilder b;
  // Planks across, a finger's gap between them, so the deck reads as wood from the cab.
  const int planks = std::max(2, static_cast<int>(l / 0.35f));
  const float pitch = l / planks;
  for (int i = 0; i < planks; ++i) {
    const float shade = 0.8f + 0.2f * wobble(i * 17, 3);
    b.colour({shade, shade * 0.95f, shade * 0.9f})
        .box({0, -0.06f, -l / 2 + pitch * (i + 0.5f)}, {w, 0.12f, pitch * 0.9f});
  }
  b.textured(false).colour({0.3f, 0.22f, 0.14f});
  for (float x : {-w * 0.35f, 0.0f, w * 0.35f}) b.box({x, -0.3f, 0}, {0.4f, 0.36f, l});
  return b.build();
}

MeshData water_strip(const std::vector<WaterPoint>& line) {
  MeshData out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Vec3 a = line[i == 0 ? 0 : i - 1].at, c = line[i + 1 < line.size() ? i + 1 : i].at;
    const float dx = c.x - a.x, dz = c.z - a.z, len = std::max(std::hypot(dx, dz), 1e-3f);
    // Left of the way is (-dz, dx).
    const Vec3 left{-dz / len, 0, dx / len};
    for (const float reach : {line[i].left, -line[i].right}) {
      Vertex v;
      v.position = line[i].at + left * reach;
      v.normal = {0, 1, 0};
      v.colour = {1, 1, 1};
      v.u = -1;  // no texture: the water's own colour
      out.vertices.push_back(v);
    }
    if (i > 0) {
      const auto k = static_cast<std::uint32_t>(2 * i);
      out.indices.insert(out.indices.end(), {k - 2, k, k - 1, k - 1, k, k + 1});
    }
  }
  out.compute_bounds();
  return out;
}

MeshData cargo(CargoKind kind, float w, float d, float h) {
  MeshBuilder b;
  b.textured(false);
  switch (kind) {
    case CargoKind::sack: {  // a full hessian sack, bulging, tied at one end
      const Colour hessian{0.55f, 0.42f, 0.24f};
      b.colour(hessian).tapered_box({0, h * 0.45f, 0}, {w, h * 0.9f, d * 0.92f}, -0.12f);
      b.colour({0.48f, 0.36f, 0.2f})
          .box({0, h * 0.5f, d * 0.47f}, {w * 0.35f, h * 0.35f, d * 0.08f});
      break;
    }
    case CargoKind::crate: {  // slatted wooden crate
      const Colour pale{0.72f, 0.56f, 0.34f};
      b.colour(pale).box({0, h / 2, 0}, {w * 0.96f, h * 0.96f, d * 0.96f});
      for (float y : {0.2f, 0.8f}) b.colour(kWood).box({0, h * y, 0}, {w, h * 0.1f, d});
      for (float x : {-0.46f, 0.46f}) b.colour(kWood).box({w * x, h / 2, 0}, {w * 0.08f, h, d});
      break;
    }
    case CargoKind::bale: {  // a square bale bound with two strings
      b.colour(kStraw).box({0, h / 2, 0}, {w * 0.98f, h * 0.96f, d * 0.98f});
      for (float z : {-0.25f, 0.25f})
        b.colour({0.25f, 0.3f, 0.55f}).box({0, h / 2, d * z}, {w, h * 0.98f, d * 0.03f});
      break;
    }
    case CargoKind::log: {  // a trunk, bark round it and pale cut ends
      const float r = std::min(w, h) / 2;
      b.colour({0.3f, 0.2f, 0.12f}).cylinder({0, r, 0}, r, d * 0.98f, Axis::z, 8);
      for (float z : {-0.495f, 0.495f})
        b.colour({0.8f, 0.66f, 0.45f}).cylinder({0, r, d * z}, r * 0.86f, d * 0.012f, Axis::z, 8);
      break;
    }
    case CargoKind::water:  // in the tanker's barrel, unseen
      break;
  }
  return b.build();
}

MeshData hay_stack(float w, float d, float h) {
  MeshBuilder b;
  // Round-cornered bales in a stack that fills the block.
  const int nx = std::max(1, static_cast<int>(w / 1.3f)),
            nz = std::max(1, static_cast<int>(d / 1.3f));
  const int ny = std::max(1, static_cast<int>(h / 0.9f));
  const float bw = w / nx, bd = d / nz, bh = h / ny;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x)
      for (int z = 0; z < nz; ++z) {
        const float shade = 0.85f + 0.15f * wobble(x * 31 + z * 7 + y * 131, 3);
        b.colour({kStraw.r * shade, kStraw.g * shade, kStraw.b * shade})
            .box({-w / 2 + bw * (x + 0.5f), bh * (y + 0.5f), -d / 2 + bd * (z + 0.5f)},
                 {bw * 0.96f, bh * 0.94f, bd * 0.96f});
      }
  return b.build();
}

namespace {

/// A tree of `variant`, its round parts made of `sides` faces about.
/// A tree of `sides` a round; `far` for its stand-in, seen from afar and above: a trunk
/// tapering into the crown and no faces underneath.
MeshData tree_of(int variant, int sides, int rings, bool far) {
  MeshBuilder b;
  b.textured(false);
  const float s = 0.8f + 0.5f * wobble(variant, 9);
  const Colour bark{0.25f, 0.15f, 0.07f};
  if (far)
    b.colour(bark).cone({0, 0, 0}, 0.3f * s, 4.0f * s, 3, false);
  else
    b.colour(bark).cylinder({0, 1.5f * s, 0}, 0.25f * s, 3.0f * s, Axis::y, sides - 1);
  if (variant % 2 == 0) {
    // A pine: three stacked cones.
    const Colour pine{0.05f, 0.2f, 0.07f};
    for (int i = 0; i < 3; ++i)
      b.colour({pine.r, pine.g + i * 0.03f, pine.b})
          .cone({0, (2.0f + i * 1.6f) * s, 0}, (2.4f - i * 0.6f) * s, 2.8f * s, sides, !far);
  } else {
    // A broadleaf: a few leafy balls.
    for (int i = 0; i < 3; ++i) {
      const float a = i * 2.1f + variant;
      b.colour({kLeaf.r + 0.04f * i, kLeaf.g + 0.05f * i, kLeaf.b})
          .sphere({std::cos(a) * 0.9f * s, (3.8f + 0.5f * i) * s, std::sin(a) * 0.9f * s},
                  (1.9f - 0.2f * i) * s, rings, sides);
    }
  }
  return b.build();
}

}  // namespace

MeshData tree(int variant) {
  return tree_of(variant, 7, 3, false);
}

MeshData distant_tree(int variant) {
  return tree_of(variant, 4, 2, true);
}

MeshData windmill() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kWhite).tapered_box({0, 4, 0}, {3, 8, 3}, 0.4f);
  b.colour(kRoofRed).cone({0, 8, 0}, 1.4f, 1.6f, 8);
  b.frame({0, 7.5f, 1.2f});
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 2 * i + 0.4f;
    b.frame({0, 7.5f, 1.3f}, Quat::angle_axis(a * 180 / kPi, {0, 0, 1}))
        .colour(kWood)
        .box({0, 2.5f, 0}, {0.7f, 5.0f, 0.08f});
  }
  b.frame({});
  return b.build();
}

MeshData farm_gate() {
  MeshBuilder b;
  b.textured(false);
  for (float x : {-4.2f, 4.2f}) b.colour(kWood).box({x, 1.0f, 0}, {0.3f, 2.0f, 0.3f});
  for (float y : {0.5f, 1.0f, 1.5f}) b.colour(kWhite).box({0, y, 0}, {8.2f, 0.15f, 0.08f});
  for (int i = 0; i < 2; ++i)
    b.colour(kWhite).box({-2.05f + i * 4.1f, 1.0f, 0}, {0.12f, 1.2f, 0.08f});
  return b.build();
}

MeshData arrow_sign() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kWood).box({0, 0.6f, 0}, {0.15f, 1.7f, 0.15f});
  const Colour y{0.95f, 0.7f, 0.02f};
  const float t = 0.1f;
  b.colour(y).box({0, 1.5f, -0.3f}, {t, 0.5f, 1.2f});
  b.colour(y).triangle({t / 2, 1.1f, 0.3f}, {t / 2, 1.9f, 0.3f}, {t / 2, 1.5f, 1.0f});
  b.colour(y).triangle({-t / 2, 1.5f, 1.0f}, {-t / 2, 1.9f, 0.3f}, {-t / 2, 1.1f, 0.3f});
  return b.build();
}

MeshData arrow_gate(float width) {
  MeshBuilder b;
  b.textured(false);
  const Colour post{0.9f, 0.55f, 0.02f}, arrow{1.0f, 0.85f, 0.05f};
  const float hw = width / 2;
  for (float x : {-hw, hw}) b.colour(post).box({x, 2.0f, 0}, {0.3f, 4.0f, 0.3f});
  b.colour(post).box({0, 4.0f, 0}, {width + 0.3f, 0.3f, 0.3f});
  // A chevron lying flat on the ground, pointing ahead, and a raised one under the bar.
  for (float y : {0.04f, 3.0f}) {
    const float s = y < 1 ? 1.0f : 0.6f;
    const Vec3 tip{0, y, 1.6f * s}, l{-hw * 0.7f * s, y, -0.6f * s}, r{hw * 0.7f * s, y, -0.6f * s};
    const Vec3 li{-hw * 0.7f * s, y, -1.6f * s}, ri{hw * 0.7f * s, y, -1.6f * s},
        ti{0, y, 0.4f * s};
    if (y < 1) {
      b.colour(arrow).quad(li, l, tip, ti).quad(ti, tip, r, ri);
    } else {
      b.colour(arrow).quad(l, tip, ti, li).quad(ri, ti, tip, r);
      b.colour(arrow).quad(li, ti, tip, l).quad(r, tip, ti, ri);
    }
  }
  return b.build();
}

MeshData checkpoint_gate(float width) {
  MeshBuilder b;
  b.textured(false);
  const float hw = width / 2;
  const Colour cyan{0.02f, 0.55f, 0.75f};
  for (float x : {-hw, hw}) {
    b.colour(kWhite).box({x, 1.75f, 0}, {0.35f, 3.5f, 0.35f});
    b.colour(cyan).box({x, 3.7f, 0}, {0.5f, 0.4f, 0.5f});
  }
  // A chequered banner across the top.
  const int squares = 10;
  for (int i = 0; i < squares; ++i)
    for (int row = 0; row < 2; ++row)
      b.colour((i + row) % 2 ? kWhite : cyan)
          .box({-hw + width * (i + 0.5f) / squares, 3.3f + row * 0.35f, 0},
               {width / squares, 0.35f, 0.08f});
  return b.build();
}

MeshData finish_zone(float w, float d) {
  MeshBuilder b;
  b.textured(false);
  const int nx = std::max(2, static_cast<int>(w / 2)), nz = std::max(2, static_cast<int>(d / 2));
  for (int x = 0; x < nx; ++x)
    for (int z = 0; z < nz; ++z) {
      const float x0 = -w / 2 + w * x / nx, x1 = -w / 2 + w * (x + 1) / nx;
      const float z0 = -d / 2 + d * z / nz, z1 = -d / 2 + d * (z + 1) / nz;
      // Above the road's ribbons and the stretches and concrete laid on them (a few centimetres
      // each over the land), or the road would hide it.
      const float y = 0.12f;
      b.colour((x + z) % 2 ? kWhite : Colour{0.03f, 0.03f, 0.03f})
          .quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }
  for (float x : {-w / 2, w / 2})
    for (float z : {-d / 2, d / 2}) {
      b.colour(kWhite).box({x, 2.5f, z}, {0.2f, 5.0f, 0.2f});
      b.colour({0.9f, 0.1f, 0.1f}).box({x + (x < 0 ? 0.7f : -0.7f), 4.4f, z}, {1.4f, 0.9f, 0.05f});
    }
  return b.build();
}

MeshData plough_zone(float w, float d) {
  MeshBuilder b;
  b.textured(false);
  const int stripes = std::max(3, static_cast<int>(w / 1.2f));
  for (int i = 0; i < stripes; ++i) {
    const float x0 = -w / 2 + w * i / stripes, x1 = -w / 2 + w * (i + 1) / stripes;
    b.colour(i % 2 ? Colour{0.95f, 0.7f, 0.02f} : Colour{0.05f, 0.05f, 0.05f})
        .quad({x0, 0.05f, -d / 2}, {x0, 0.05f, d / 2}, {x1, 0.05f, d / 2}, {x1, 0.05f, -d / 2});
  }
  for (float x : {-w / 2 - 0.3f, w / 2 + 0.3f}) {
    b.colour({0.95f, 0.7f, 0.02f}).box({x, 1.0f, 0}, {0.25f, 2.0f, 0.25f});
    b.colour({0.95f, 0.7f, 0.02f}).box({x, 2.2f, 0}, {0.5f, 0.5f, 0.5f});
  }
  return b.build();
}

namespace {

/// A standing crop's stalks: their height, and their colour at the foot and at the tips.
struct Stalks {
  float height;
  Colour base, tip;
};

Stalks stalks_of(PatchLook look) {
  switch (look) {
    case PatchLook::rice:
      return {0.7f, {0.12f, 0.35f, 0.06f}, {0.35f, 0.55f, 0.12f}};
    case PatchLook::green_wheat:
      return {0.9f, {0.1f, 0.32f, 0.05f}, {0.25f, 0.55f, 0.1f}};
    case PatchLook::grice:
      return {0.95f, {0.35f, 0.42f, 0.08f}, {0.72f, 0.68f, 0.18f}};
    default:
      return {1.0f, {0.55f, 0.4f, 0.1f}, {0.9f, 0.7f, 0.2f}};
  }
}

}  // namespace

namespace {

/// A round leafy bush standing at `at`, `r` across each way, with white bolls bursting from its
/// top; `rings` 3 up close, 2 from afar, with fewer sides and one boll.
void cotton_bush(MeshBuilder& b, Vec3 at, float r, int rings) {
  const Vec3 middle = at + Vec3{0, r * 1.05f, 0};
  const bool near = rings >= 3;
  b.colour(kCottonLeaf).sphere(middle, r, rings, near ? 5 : 4);
  const int bolls = near ? 5 : 1;
  for (int k = 0; k < bolls; ++k) {
    const float a = 2 * kPi * k / bolls + 0.6f;
    const float out = !near ? 0 : k % 2 ? 0.62f : 0.4f;
    const Vec3 on{std::cos(a) * r * out, r * (k % 2 ? 0.66f : 0.82f), std::sin(a) * r * out};
    b.colour(kCottonBoll).cone(middle + on, r * 0.3f, r * 0.34f, 3, false);
  }
}

/// Bushes and ridges of turned soil keep their shape in a patch of any size; stalks stand as
/// tall in a small patch as in a big one.
MeshData patch_mesh(MeshBuilder& b, PatchLook look) {
  MeshData mesh = b.build();
  mesh.grows_with_patch = look == PatchLook::cotton || look == PatchLook::furrows;
  return mesh;
}

/// The soil picture's colour on average, worked out once.
const Colour& soil_mean() {
  static const Colour mean = mean_colour(Texture::soil);
  return mean;
}

bool stands_tall(PatchLook look) {
  switch (look) {
    case PatchLook::cotton:
    case PatchLook::rice:
    case PatchLook::green_wheat:
    case PatchLook::wheat:
    case PatchLook::grice:
      return true;
    default:
      return false;
  }
}

}  // namespace

MeshData patch(PatchLook look) {
  MeshBuilder b;
  const Colour soil{1, 1, 1}, dry_soil{1.45f, 1.3f, 1.05f};
  // The soil goes in last: what stands on it is drawn first and hides it from the depth test.
  Colour ground = dry_soil;
  switch (look) {
    case PatchLook::soil:
      b.textured(false);
      // Weeds: a few low pyramids, four faces each, since a field shows thousands of them.
      for (int i = 0; i < 3; ++i) {
        const Vec3 c{-0.6f + wobble(i, 1) * 1.2f, 0, -0.6f + wobble(i, 2) * 1.2f};
        const Vec3 top = c + Vec3{0, 0.16f, 0};
        const Vec3 x{0.16f, 0, 0}, z{0, 0, 0.16f};
        b.colour({0.22f, 0.35f, 0.08f})
            .triangle(c - x - z, top, c + x - z)
            .triangle(c + x - z, top, c + x + z)
            .triangle(c + x + z, top, c - x + z)
            .triangle(c - x + z, top, c - x - z);
      }
      break;
    case PatchLook::furrows:
      ground = {0.55f, 0.5f, 0.45f};
      // Ridges along the lanes the tractor drives, both slopes of one turned soil: the sun
      // shades them apart, the same way in every patch, whichever way the patch is turned.
      for (int i = 0; i < 4; ++i) {
        const float x = -0.75f + i * 0.5f;
        b.colour({0.7f, 0.61f, 0.52f})
            .quad({x - 0.25f, 0.02f, -1}, {x - 0.25f, 0.02f, 1}, {x, 0.2f, 1}, {x, 0.2f, -1}, 0.3f,
                  2)
            .quad({x, 0.2f, -1}, {x, 0.2f, 1}, {x + 0.25f, 0.02f, 1}, {x + 0.25f, 0.02f, -1}, 0.3f,
                  2);
      }
      break;
    case PatchLook::cotton:
      ground = soil;
      b.textured(false);
      cotton_bush(b, {0, 0, 0}, 0.9f, 3);
      break;
    case PatchLook::rice:
    case PatchLook::green_wheat:
    case PatchLook::wheat:
    case PatchLook::grice: {
      // Rice stands in water.
      ground = look == PatchLook::rice ? Colour{0.7f, 0.75f, 0.8f} : soil;
      const Stalks s = stalks_of(look);
      for (int i = 0; i < 3; ++i) stalk_row(b, -0.65f + i * 0.65f, s.height, 5, s.base, s.tip);
      break;
    }
    case PatchLook::stubble:
    case PatchLook::green_stubble:
    case PatchLook::cotton_stalks: {
      // Cut stalks, pale straw for wheat and grice, yellowing green for green wheat and rice,
      // standing apart on the soil: not teeth, which read as furrows.
      const Colour c = look == PatchLook::stubble         ? Colour{1.0f, 0.82f, 0.42f}
                       : look == PatchLook::green_stubble ? Colour{0.62f, 0.66f, 0.26f}
                                                          : Colour{0.3f, 0.2f, 0.1f};
      const Colour tip{c.r * 1.15f, c.g * 1.15f, c.b * 1.1f};
      const Colour foot{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f};
      for (int i = 0; i < 3; ++i) stalk_row(b, -0.65f + i * 0.65f, 0.16f, 6, foot, tip, 0.45f);
      break;
    }
  }
  // Under a standing crop the soil shows only in glimpses between the stalks: plain there, in
  // its picture's colour, so that the crop's patch is lit at its corners, not at each pixel.
  if (stands_tall(look)) {
    const Colour& mean = soil_mean();
    b.textured(false);
    soil_base(b, {ground.r * mean.r, ground.g * mean.g, ground.b * mean.b});
  } else {
    b.textured(true);
    soil_base(b, ground);
  }
  return patch_mesh(b, look);
}

MeshData distant_patch(PatchLook look) {
  // One of the stand's rows where the near patch has three, and no soil under it: from a
  // little way off the rows behind it and the field's square fill in the rest.
  MeshBuilder b;
  switch (look) {
    case PatchLook::cotton:
      b.textured(false);
      cotton_bush(b, {0, 0, 0}, 0.9f, 2);
      break;
    case PatchLook::rice:
    case PatchLook::green_wheat:
    case PatchLook::wheat:
    case PatchLook::grice: {
      const Stalks s = stalks_of(look);
      stalk_row(b, 0, s.height, 3, s.base, s.tip);
      break;
    }
    case PatchLook::soil:
    case PatchLook::furrows:
    case PatchLook::stubble:
    case PatchLook::green_stubble:
    case PatchLook::cotton_stalks:
      break;
  }
  return patch_mesh(b, look);
}

MeshData far_cotton_bush() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kCottonLeaf).cone({0, 0, 0}, 0.8f, 1.6f, 3, false);
  b.colour(kCottonBoll).cone({0, 1.25f, 0}, 0.3f, 0.4f, 3, false);
  return patch_mesh(b, PatchLook::cotton);
}

Colour far_colour(PatchLook look) {
  switch (look) {
    case PatchLook::furrows:
      return {0.36f, 0.28f, 0.22f};
    case PatchLook::cotton:
      return {0.75f, 0.95f, 0.65f};
    case PatchLook::rice:
      return {0.45f, 1.0f, 0.2f};
    case PatchLook::green_wheat:
      return {0.35f, 0.95f, 0.18f};
    case PatchLook::wheat:
      return {1.9f, 1.4f, 0.35f};
    case PatchLook::grice:
      return {1.4f, 1.4f, 0.32f};
    case PatchLook::stubble:
    case PatchLook::green_stubble:
    case PatchLook::cotton_stalks:
      return {1.5f, 1.25f, 0.8f};
    case PatchLook::soil:
      break;
  }
  return {1.45f, 1.3f, 1.05f};
}

MeshData map_arrow() {
  MeshBuilder b;
  b.textured(false).colour({1.0f, 0.9f, 0.1f});
  b.triangle({0, 0.3f, 6}, {4, 0.3f, -4}, {0, 0.3f, -1.5f});
  b.triangle({0, 0.3f, 6}, {0, 0.3f, -1.5f}, {-4, 0.3f, -4});
  return b.build();
}

namespace {

/// A flat chequered square of `cells` x `cells` in two colours, `half` across each way, in a
/// dark rim.
MeshData map_square(int cells, float half, Colour a, Colour b) {
  MeshBuilder m;
  m.textured(false).colour({0.05f, 0.05f, 0.05f});
  const float rim = half + 0.8f;
  m.quad({-rim, 0.2f, -rim}, {-rim, 0.2f, rim}, {rim, 0.2f, rim}, {rim, 0.2f, -rim});
  const float step = 2 * half / cells;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const bool first = (i + j) % 2 == 0;
      const float x = -half + i * step, z = -half + j * step;
      m.colour(first ? a : b)
          .quad({x, 0.3f, z}, {x, 0.3f, z + step}, {x + step, 0.3f, z + step}, {x + step, 0.3f, z});
    }
  return m.build();
}

}  // namespace

MeshData map_finish() {
  return map_square(4, 4, {0.95f, 0.95f, 0.95f}, {0.05f, 0.05f, 0.05f});
}

MeshData map_work_zone() {
  MeshBuilder m;
  m.textured(false).colour({0.05f, 0.05f, 0.05f});
  m.quad({-4.8f, 0.2f, -4.8f}, {-4.8f, 0.2f, 4.8f}, {4.8f, 0.2f, 4.8f}, {4.8f, 0.2f, -4.8f});
  // Yellow and black stripes, as the zone's own paint.
  for (int i = 0; i < 5; ++i) {
    const float x = -4 + i * 1.6f;
    m.colour(i % 2 ? Colour{0.05f, 0.05f, 0.05f} : Colour{1.0f, 0.8f, 0.05f})
        .quad({x, 0.3f, -4}, {x, 0.3f, 4}, {x + 1.6f, 0.3f, 4}, {x + 1.6f, 0.3f, -4});
  }
  return m.build();
}

MeshData map_gate() {
  MeshBuilder m;
  m.textured(false);
  constexpr int kSides = 16;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
    auto at = [](float a, float r, float y) { return Vec3{std::sin(a) * r, y, std::cos(a) * r}; };
    m.colour({0.05f, 0.05f, 0.05f})
        .quad(at(a1, 2.2f, 0.2f), at(a0, 2.2f, 0.2f), at(a0, 5, 0.2f), at(a1, 5, 0.2f));
    m.colour({0.1f, 0.85f, 1.0f})
        .quad(at(a1, 2.8f, 0.3f), at(a0, 2.8f, 0.3f), at(a0, 4.3f, 0.3f), at(a1, 4.3f, 0.3f));
  }
  return m.build();
}

}  // namespace furrow::looks
