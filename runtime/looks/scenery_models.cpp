#include "runtime/looks/scenery_models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math.h"

namespace furrow::looks {

namespace {

// Linear RGB.
constexpr Colour kGateWood{0.78f, 0.77f, 0.72f};
constexpr Colour kPostWood{0.24f, 0.15f, 0.08f};
constexpr Colour kWindow{0.1f, 0.14f, 0.2f};
constexpr Colour kFrame{0.8f, 0.8f, 0.76f};
constexpr Colour kTyre{0.03f, 0.03f, 0.03f};
constexpr Colour kChassis{0.08f, 0.08f, 0.09f};
constexpr Colour kStone{0.42f, 0.4f, 0.36f};
constexpr Colour kBark{0.22f, 0.14f, 0.07f};

/// A box from `from` to `to`, `thick` square in section: a rail, a brace, a ladder's side.
void bar(MeshBuilder& b, Vec3 from, Vec3 to, float thick) {
  const Vec3 d = to - from;
  const float length = d.length();
  const float yaw = std::atan2(d.x, d.z) * kDegrees;
  const float pitch = -std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) * kDegrees;
  b.frame((from + to) * 0.5f,
          Quat::angle_axis(yaw, {0, 1, 0}) * Quat::angle_axis(pitch, {1, 0, 0}));
  b.box({}, {thick, thick, length});
  b.frame({});
}

/// A roof over walls `w` (x) by `d` (z) from `eaves` to `ridge`, its ridge along x, with the
/// gables filled in `gable`; drawn from both sides, so its overhang reads from below too.
void gable_roof(MeshBuilder& b, float w, float d, float eaves, float ridge, Colour roof,
                Colour gable, float overhang) {
  const float ow = w / 2 + overhang, od = d / 2 + overhang;
  const Vec3 f0{-ow, eaves, od}, f1{ow, eaves, od}, k0{-ow, eaves, -od}, k1{ow, eaves, -od};
  const Vec3 t0{-ow, ridge, 0}, t1{ow, ridge, 0};
  b.colour(roof).quad(f0, f1, t1, t0).quad(t0, t1, f1, f0);
  b.colour(roof).quad(k1, k0, t0, t1).quad(t1, t0, k0, k1);
  const float hw = w / 2, hd = d / 2;
  b.colour(gable)
      .triangle({hw, eaves, hd}, {hw, eaves, -hd}, {hw, ridge, 0})
      .triangle({-hw, eaves, -hd}, {-hw, eaves, hd}, {-hw, ridge, 0});
}

struct HousePaint {
  Colour wall, roof, door;
};
constexpr HousePaint kHousePaints[] = {
    {{0.82f, 0.8f, 0.72f}, {0.16f, 0.16f, 0.19f}, {0.1f, 0.22f, 0.12f}},
    {{0.5f, 0.22f, 0.14f}, {0.3f, 0.09f, 0.05f}, {0.85f, 0.85f, 0.8f}},
    {{0.62f, 0.56f, 0.45f}, {0.42f, 0.12f, 0.06f}, {0.28f, 0.12f, 0.06f}},
    {{0.85f, 0.74f, 0.45f}, {0.22f, 0.2f, 0.2f}, {0.12f, 0.16f, 0.35f}},
};

/// A house's window: the middle of its pane, its size, and which way it looks (+z the front,
/// -z the back, +x and -x the gable ends).
struct Pane {
  Vec3 at, size;
};

float house_eaves(float height) {
  return height >= 7 ? height - 2.6f : height - 2.8f;
}

/// Every pane of a house, each standing a little proud of its wall.
std::vector<Pane> house_panes(float length, float depth, float height) {
  const float eaves = house_eaves(height), front = depth / 2 + 0.05f, back = -depth / 2 - 0.05f;
  std::vector<Pane> out;
  for (float x : {-length * 0.33f, length * 0.33f})
    out.push_back({{x, 1.5f, front}, {1.1f, 1.0f, 0.06f}});
  if (height >= 7)
    for (float x : {-length * 0.33f, 0.0f, length * 0.33f})
      out.push_back({{x, eaves - 1.1f, front}, {1.0f, 0.9f, 0.06f}});
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * (length / 2 + 0.05f);
    out.push_back({{x, eaves + 0.9f, 0}, {0.06f, 0.84f, 0.74f}});
    out.push_back({{x, 1.6f, -depth * 0.2f}, {0.06f, 0.9f, 0.9f}});
  }
  for (float x : {-length * 0.25f, length * 0.25f})
    out.push_back({{x, 1.6f, back}, {0.9f, 0.84f, 0.06f}});
  return out;
}

void wheel(MeshBuilder& b, Vec3 at, float radius, float width, Colour rim) {
  b.colour(kTyre).cylinder(at, radius, width, Axis::x, 10);
  const float side = at.x > 0 ? 1.0f : -1.0f;
  b.colour(rim).cylinder(at + Vec3{side * width * 0.05f, 0, 0}, radius * 0.55f, width * 1.02f,
                         Axis::x, 8);
}

MeshData parked_tractor(float w, float l, float h) {
  MeshBuilder b;
  b.textured(false);
  const Colour paint{0.06f, 0.2f, 0.5f}, rim{0.8f, 0.8f, 0.78f};
  const float rear_r = 0.78f, front_r = 0.48f;
  const float rear_z = -l / 2 + 1.0f, front_z = l / 2 - 0.8f;
  b.colour(kChassis).box({0, 0.75f, 0}, {0.9f, 0.45f, l - 0.8f});
  // Bonnet ahead, the cab over the rear axle.
  b.colour(paint).tapered_box({0, 1.25f, l / 4}, {0.95f, 0.9f, l / 2 - 0.1f}, 0.08f);
  b.colour({0.7f, 0.7f, 0.7f}).box({0, 1.2f, l / 2 - 0.03f}, {0.8f, 0.5f, 0.06f});
  b.colour(paint).box({0, 1.35f, rear_z + 0.2f}, {w * 0.62f, 0.9f, 1.6f});
  b.colour(kWindow).box({0, 2.25f, rear_z + 0.2f}, {w * 0.6f, 0.95f, 1.5f});
  for (float x : {-1, 1})
    for (float z : {-1, 1})
      b.colour(paint).box({x * w * 0.3f, 2.25f, rear_z + 0.2f + z * 0.72f}, {0.07f, 0.95f, 0.07f});
  b.colour(paint).box({0, h - 0.1f, rear_z + 0.2f}, {w * 0.66f, 0.12f, 1.7f});
  b.colour(kChassis).cylinder({0.3f, 2.0f, l / 4 + 0.3f}, 0.06f, 1.2f, Axis::y, 6);
  for (float x : {-1.0f, 1.0f}) {
    wheel(b, {x * (w / 2 - 0.25f), rear_r, rear_z}, rear_r, 0.5f, rim);
    wheel(b, {x * (w / 2 - 0.45f), front_r, front_z}, front_r, 0.32f, rim);
    b.colour(paint).box({x * (w / 2 - 0.25f), 2 * rear_r + 0.04f, rear_z}, {0.55f, 0.07f, 1.5f});
  }
  return b.build();
}

MeshData parked_combine(float w, float l, float h) {
  MeshBuilder b;
  b.textured(false);
  const Colour paint{0.16f, 0.36f, 0.05f}, dark{0.07f, 0.16f, 0.03f}, trim{0.85f, 0.72f, 0.1f},
      rim{0.85f, 0.72f, 0.1f}, grey{0.25f, 0.25f, 0.26f};
  // The header across the front, low, with its reel; the feeder up to the body behind it.
  const float header_d = 1.7f, front = l / 2;
  b.colour(dark).box({0, 0.45f, front - header_d / 2}, {w, 0.35f, header_d});
  b.colour(dark).box({0, 0.9f, front - header_d + 0.15f}, {w, 0.9f, 0.3f});
  for (float x : {-1.0f, 1.0f})
    b.colour(paint).box({x * (w / 2 - 0.05f), 0.75f, front - header_d / 2}, {0.1f, 0.9f, header_d});
  b.colour(trim).cylinder({0, 1.3f, front - 0.55f}, 0.42f, w - 0.3f, Axis::x, 8);
  const float body_front = front - header_d - 0.4f, body_back = -front + 0.3f;
  const float body_l = body_front - body_back, body_mid = (body_front + body_back) / 2;
  b.colour(dark).box({0, 1.1f, body_front + 0.2f}, {1.2f, 0.8f, 0.8f});
  // The body: a darker skirt, a stripe, the engine's grille aft and the chopper's hood.
  const float bw = w * 0.62f;
  b.colour(dark).box({0, 1.0f, body_mid}, {bw, 0.8f, body_l});
  b.colour(paint).box({0, 2.05f, body_mid}, {bw, 1.3f, body_l});
  b.colour(trim).box({0, 1.45f, body_mid}, {bw + 0.02f, 0.12f, body_l + 0.02f});
  b.colour(kChassis).tapered_box({0, 1.2f, body_back - 0.25f}, {bw * 0.7f, 0.8f, 0.6f}, 0.25f);
  for (float x : {-1.0f, 1.0f})
    b.colour(grey).box({x * (bw / 2 + 0.01f), 2.3f, body_back + 1.0f}, {0.03f, 0.6f, 1.2f});
  // The grain tank on top, the cab forward over the header, its exhaust and the auger.
  b.colour(paint).tapered_box({0, 3.05f, body_mid - 0.5f}, {bw * 1.05f, 0.7f, body_l * 0.55f},
                              0.12f);
  const float cab_z = body_front - 0.75f;
  b.colour(paint).box({0, 2.85f, cab_z}, {bw * 0.8f, 0.3f, 1.5f});
  b.colour(kWindow).tapered_box({0, 3.45f, cab_z + 0.05f}, {bw * 0.78f, 0.9f, 1.4f}, 0.04f);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      b.colour(dark).box({x * bw * 0.38f, 3.45f, cab_z + z * 0.68f}, {0.07f, 0.9f, 0.07f});
  b.colour(paint).box({0, h - 0.06f, cab_z}, {bw * 0.86f, 0.12f, 1.6f});
  b.colour(dark).cylinder({bw * 0.3f, 3.6f, body_back + 1.6f}, 0.08f, 1.0f, Axis::y, 6);
  bar(b.colour(trim), {-bw / 2 - 0.15f, 3.1f, body_back + 0.8f},
      {-bw / 2 - 0.15f, 3.25f, cab_z - 0.4f}, 0.26f);
  // A ladder up to the cab's door on its left.
  for (float y = 0.5f; y < 2.7f; y += 0.45f)
    b.colour(grey).box({-bw / 2 - 0.2f, y, cab_z - 0.9f}, {0.35f, 0.05f, 0.05f});
  for (float x : {-1.0f, 1.0f}) {
    wheel(b, {x * (w * 0.36f), 0.85f, body_front - 1.1f}, 0.85f, 0.6f, rim);
    wheel(b, {x * (w * 0.3f), 0.5f, body_back + 1.1f}, 0.5f, 0.35f, rim);
  }
  return b.build();
}

MeshData parked_trailer(float w, float l, float h) {
  MeshBuilder b;
  b.textured(false);
  const Colour paint{0.62f, 0.18f, 0.04f}, rim{0.6f, 0.6f, 0.6f};
  const float bed = 1.1f, body_l = l - 1.4f, body_z = -0.7f;
  b.colour(kChassis).box({0, 0.8f, body_z}, {1.1f, 0.3f, body_l});
  bar(b.colour(kChassis), {0, 0.7f, body_z + body_l / 2}, {0, 0.5f, l / 2 - 0.05f}, 0.14f);
  b.colour(paint).box({0, bed + 0.06f, body_z}, {w, 0.12f, body_l});
  // Sides and ends of the tipping body, a hand's breadth apart from the floor.
  const float side_h = h - bed - 0.1f;
  for (float x : {-1.0f, 1.0f})
    b.colour(paint).box({x * (w / 2 - 0.04f), bed + side_h / 2 + 0.1f, body_z},
                        {0.08f, side_h, body_l});
  for (float z : {-1.0f, 1.0f})
    b.colour(paint).box({0, bed + side_h / 2 + 0.1f, body_z + z * (body_l / 2 - 0.04f)},
                        {w, side_h, 0.08f});
  b.colour({0.45f, 0.12f, 0.03f})
      .box({0, bed + side_h * 0.55f, body_z}, {w + 0.02f, 0.08f, body_l + 0.02f});
  for (float x : {-1.0f, 1.0f})
    for (float z : {-0.55f, 0.55f})
      wheel(b, {x * (w / 2 - 0.28f), 0.5f, body_z + z * 1.1f}, 0.5f, 0.4f, rim);
  return b.build();
}

}  // namespace

MeshData road_gate_leaf(float length) {
  MeshBuilder b;
  b.textured(false);
  const float half = length / 2;
  b.colour(kGateWood);
  // Stiles at both ends, five bars, a batten every metre and a half and the brace.
  for (float x : {-half + 0.08f, half - 0.08f}) b.box({x, 0.8f, 0}, {0.14f, 1.5f, 0.1f});
  for (int i = 0; i < 5; ++i) {
    const float y = 0.2f + i * 0.3f;
    b.box({0, y, 0}, {length, i == 4 ? 0.16f : 0.11f, i == 4 ? 0.1f : 0.06f});
  }
  const int battens = std::max(1, static_cast<int>(length / 1.5f));
  for (int i = 1; i < battens; ++i)
    b.box({-half + length * i / battens, 0.8f, 0.05f}, {0.09f, 1.3f, 0.05f});
  for (int i = 0; i < battens; ++i) {
    const float x0 = -half + length * i / battens, x1 = -half + length * (i + 1) / battens;
    bar(b.colour(kGateWood), {x0 + 0.1f, 0.2f, -0.05f}, {x1 - 0.1f, 1.4f, -0.05f}, 0.08f);
  }
  return b.build();
}

MeshData gate_post() {
  MeshBuilder b;
  b.textured(false);
  b.colour(kPostWood).box({0, 0.95f, 0}, {0.32f, 1.9f, 0.32f});
  b.colour(kPostWood).tapered_box({0, 1.95f, 0}, {0.36f, 0.12f, 0.36f}, 0.6f);
  return b.build();
}

MeshData village_house(int variant, float length, float depth, float height) {
  MeshBuilder b;
  b.textured(false);
  const HousePaint& paint =
      kHousePaints[static_cast<std::size_t>(variant) % std::size(kHousePaints)];
  const float eaves = house_eaves(height);
  b.colour(paint.wall).box({0, eaves / 2, 0}, {length, eaves, depth});
  gable_roof(b, length, depth, eaves, height, paint.roof, paint.wall, 0.35f);
  b.colour({0.35f, 0.3f, 0.27f})
      .box({length * 0.28f, height - 0.2f, -depth * 0.15f}, {0.7f, 1.6f, 0.7f});
  // The front: a door off the middle, windows either side, upstairs a row of them.
  const float front = depth / 2 + 0.02f;
  const float door_x = (variant % 2 ? 1 : -1) * length * 0.12f;
  b.colour(paint.door).box({door_x, 1.05f, front}, {1.0f, 2.1f, 0.08f});
  b.colour(kFrame).box({door_x, 2.2f, front + 0.05f}, {1.3f, 0.12f, 0.3f});
  // Each window framed; the frame lies in the wall, its pane a little proud of it.
  for (const Pane& p : house_panes(length, depth, height)) {
    const bool across = p.size.z < p.size.x;
    const Vec3 frame = across ? Vec3{p.size.x + 0.16f, p.size.y + 0.16f, 0.06f}
                              : Vec3{0.06f, p.size.y + 0.16f, p.size.z + 0.16f};
    const Vec3 in =
        across ? Vec3{0, 0, p.at.z > 0 ? -0.03f : 0.03f} : Vec3{p.at.x > 0 ? -0.03f : 0.03f, 0, 0};
    b.colour(kFrame).box(p.at + in, frame);
    b.colour(kWindow).box(p.at, p.size);
  }
  return b.build();
}

MeshData house_lights(float length, float depth, float height) {
  MeshBuilder b;
  b.textured(false);
  // Warm lamplight, a shade apart from pane to pane.
  int i = 0;
  for (const Pane& p : house_panes(length, depth, height)) {
    const float warm = 0.85f + 0.15f * static_cast<float>(i++ % 3) / 2;
    // Over the dark pane: as wide, and thicker, so that no face of the two lies in one plane.
    const Vec3 size =
        p.size.z < p.size.x ? Vec3{p.size.x, p.size.y, 0.1f} : Vec3{0.1f, p.size.y, p.size.z};
    b.colour({warm, 0.62f * warm, 0.3f * warm}).box(p.at, size);
  }
  return b.build();
}

MeshData garden_wall(float length, float thickness, float height) {
  MeshBuilder b;
  b.textured(false);
  // Courses of stones, each a shade of its own, and a capping of stones on edge.
  const int courses = 3;
  const float course = (height - 0.12f) / courses;
  for (int c = 0; c < courses; ++c) {
    const float stone = 0.7f + 0.15f * (c % 2);
    const int n = std::max(1, static_cast<int>(length / stone));
    const float sl = length / n;
    for (int i = 0; i < n; ++i) {
      const float shade =
          0.85f + 0.3f * std::fmod(std::sin(i * 12.9898f + c * 78.233f) * 43758.5f, 1.0f);
      const float s = std::clamp(std::fabs(shade), 0.75f, 1.15f);
      b.colour({kStone.r * s, kStone.g * s, kStone.b * s})
          .box({-length / 2 + sl * (i + 0.5f), course * (c + 0.5f), 0},
               {sl * 0.97f, course * 0.94f, thickness});
    }
  }
  b.colour({kStone.r * 0.8f, kStone.g * 0.8f, kStone.b * 0.8f})
      .box({0, height - 0.06f, 0}, {length, 0.12f, thickness + 0.08f});
  return b.build();
}

MeshData parked_machine(int kind, float width, float length, float height) {
  if (kind == 1) return parked_combine(width, length, height);
  if (kind == 2) return parked_trailer(width, length, height);
  return parked_tractor(width, length, height);
}

MeshData fruit_tree(int variant, bool far) {
  MeshBuilder b;
  b.textured(false);
  const int sides = far ? 4 : 7;
  const float lean = 0.1f * (variant % 3);
  b.colour(kBark).cylinder({0, 0.8f, 0}, 0.16f, 1.6f, Axis::y, sides - 1);
  const Colour leaves[] = {{0.12f, 0.32f, 0.06f}, {0.16f, 0.34f, 0.08f}, {0.1f, 0.27f, 0.09f}};
  const Colour fruit[] = {{0.7f, 0.05f, 0.03f}, {0.75f, 0.7f, 0.15f}, {0.3f, 0.06f, 0.3f}};
  const Colour leaf = leaves[variant % 3];
  // A low, wide crown of a few balls, as pruned fruit trees grow.
  const Vec3 balls[] = {
      {0, 2.4f, 0}, {0.9f, 2.1f, 0.3f}, {-0.7f, 2.2f, -0.5f}, {0.1f, 2.9f, -0.2f}};
  const float radii[] = {1.4f, 1.0f, 1.05f, 0.9f};
  for (int i = 0; i < (far ? 2 : 4); ++i)
    b.colour({leaf.r + 0.02f * i, leaf.g + 0.03f * i, leaf.b})
        .sphere(balls[i] + Vec3{lean, 0, 0}, radii[i], far ? 2 : 3, sides);
  if (!far)
    for (int i = 0; i < 14; ++i) {
      const float a = i * 2.39996f, up = std::fmod(i * 0.618f, 1.0f);
      const float r = 1.35f + 0.1f * (i % 2);
      b.colour(fruit[variant % 3])
          .sphere({std::cos(a) * r * 0.9f + lean, 1.7f + up * 1.4f, std::sin(a) * r * 0.9f}, 0.13f,
                  2, 4);
    }
  return b.build();
}

MeshData barn(float width, float depth, float height) {
  MeshBuilder b;
  b.textured(false);
  const Colour red{0.5f, 0.08f, 0.05f}, white{0.85f, 0.84f, 0.8f}, roof{0.25f, 0.26f, 0.28f};
  const float eaves = height * 0.55f;
  b.colour(red).box({0, eaves / 2, 0}, {width, eaves, depth});
  // The ridge runs back from the front, its gable over the doors.
  MeshBuilder& r = b;
  const float ow = width / 2 + 0.5f, od = depth / 2 + 0.5f;
  const Vec3 l0{-ow, eaves, od}, l1{-ow, eaves, -od}, r0{ow, eaves, od}, r1{ow, eaves, -od};
  const Vec3 t0{0, height, od}, t1{0, height, -od};
  r.colour(roof).quad(l1, l0, t0, t1).quad(t1, t0, l0, l1);
  r.colour(roof).quad(r0, r1, t1, t0).quad(t0, t1, r1, r0);
  const float hw = width / 2, hd = depth / 2;
  b.colour(red).triangle({-hw, eaves, hd}, {hw, eaves, hd}, {0, height, hd});
  b.colour(red).triangle({hw, eaves, -hd}, {-hw, eaves, -hd}, {0, height, -hd});
  // Big doors with white braces, a loft door over them, white trim at the corners.
  const float door_w = std::min(width * 0.4f, 8.0f), door_h = eaves * 0.85f, front = hd + 0.03f;
  b.colour({0.38f, 0.06f, 0.04f}).box({0, door_h / 2, front}, {door_w, door_h, 0.08f});
  b.colour(white).box({0, door_h + 0.08f, front + 0.02f}, {door_w + 0.3f, 0.16f, 0.1f});
  b.colour(white).box({0, door_h / 2, front + 0.02f}, {0.14f, door_h, 0.1f});
  for (float x : {-1.0f, 1.0f}) {
    b.colour(white).box({x * door_w / 2, door_h / 2, front + 0.02f}, {0.16f, door_h, 0.1f});
    bar(b.colour(white), {x * 0.1f, 0.15f, front + 0.05f},
        {x * (door_w / 2 - 0.1f), door_h - 0.15f, front + 0.05f}, 0.12f);
    bar(b.colour(white), {x * (door_w / 2 - 0.1f), 0.15f, front + 0.05f},
        {x * 0.1f, door_h - 0.15f, front + 0.05f}, 0.12f);
  }
  b.colour({0.38f, 0.06f, 0.04f}).box({0, eaves + 1.1f, front}, {1.6f, 1.4f, 0.08f});
  for (float x : {-hw, hw})
    for (float z : {-hd, hd}) b.colour(white).box({x, eaves / 2, z}, {0.25f, eaves, 0.25f});
  return b.build();
}

MeshData silo(float radius, float height) {
  MeshBuilder b;
  b.textured(false);
  const Colour steel{0.6f, 0.62f, 0.63f}, band{0.4f, 0.41f, 0.43f};
  const float wall = height - radius * 0.6f;
  b.colour({0.45f, 0.44f, 0.42f}).cylinder({0, 0.25f, 0}, radius + 0.25f, 0.5f, Axis::y, 14);
  b.colour(steel).cylinder({0, wall / 2, 0}, radius, wall, Axis::y, 14);
  for (int i = 1; i < 5; ++i)
    b.colour(band).cylinder({0, wall * i / 5, 0}, radius + 0.04f, 0.18f, Axis::y, 14);
  b.colour(steel).cone({0, wall, 0}, radius + 0.15f, radius * 0.6f, 14, false);
  // A caged ladder up its side facing +z.
  for (float x : {-0.25f, 0.25f})
    bar(b.colour(band), {x, 0.5f, radius + 0.25f}, {x, wall, radius + 0.25f}, 0.06f);
  for (float y = 1.0f; y < wall; y += 0.9f)
    b.colour(band).box({0, y, radius + 0.25f}, {0.5f, 0.05f, 0.05f});
  return b.build();
}

}  // namespace furrow::looks
