/*
 * Builds simple shapes out of flat-shaded triangles. Shapes end in quad() or triangle(), which
 * pass their corners to face(); that places them in the current frame and appends them to mesh_.
 * Colour, texture switch and frame are read as each face is added, so set them before the shape
 * they are for. build() comes last and hands over the gathered mesh with its bounds.
 */
#include "runtime/looks/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace furrow::looks {

namespace {

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A face without area has a zero cross product; it gets an upward normal instead of a division by
// zero.
Vec3 unit(Vec3 v) {
  const float l = v.length();
  return l > 1e-9f ? v * (1.0f / l) : Vec3{0, 1, 0};
}

/// A point on the circle about `axis` at `angle`, `radius` out, `along` the axis.
Vec3 on_axis(Axis axis, float angle, float radius, float along) {
  // Growing angles turn the same way about each axis (x towards z about y, z towards y about x),
  // so one corner order in cylinder() faces outwards on all three.
  const float c = std::cos(angle) * radius, s = std::sin(angle) * radius;
  switch (axis) {
    case Axis::x:
      return {along, s, c};
    case Axis::y:
      return {c, along, s};
    case Axis::z:
      break;
  }
  return {s, c, along};
}

}  // namespace

void MeshData::compute_bounds() {
  if (vertices.empty()) {
    centre = {};
    radius = 0;
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  // The middle of the bounding box, not the vertices' mean; it must be settled before distances
  // are measured from it.
  centre = (lo + hi) * 0.5f;
  radius = 0;
  for (const Vertex& v : vertices) radius = std::max(radius, (v.position - centre).length());
}

// Corners in the builder's local frame; the face's normal is (b - a) x (c - a), and the
// renderer takes the faces whose normal points at the viewer as the front.
void MeshBuilder::face(const std::vector<Vec3>& corners, const std::vector<float>& uvs) {
  // Needs at least three corners, flat and convex: the normal comes from the first three, once
  // placed, so it follows the frame's turn.
  std::vector<Vec3> world;
  world.reserve(corners.size());
  for (Vec3 c : corners) world.push_back(place(c));
  const Vec3 n = unit(cross(world[1] - world[0], world[2] - world[0]));
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (std::size_t i = 0; i < world.size(); ++i)
    mesh_.vertices.push_back(
        {world[i], n, colour_, textured_ ? uvs[2 * i] : -1.0f, textured_ ? uvs[2 * i + 1] : -1.0f});
  // A fan from the first corner: a quad with base 8 gives 8, 9, 10 and 8, 10, 11.
  for (std::uint32_t i = 1; i + 1 < world.size(); ++i)
    mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
}

MeshBuilder& MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float us, float vs) {
  face({a, b, c, d}, {0, 0, us, 0, us, vs, 0, vs});
  return *this;
}

MeshBuilder& MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
  face({a, b, c}, {0, 0, 1, 0, 0.5f, 1});
  return *this;
}

MeshBuilder& MeshBuilder::blade(Vec3 a, Vec3 b, Vec3 c, Colour tip) {
  triangle(a, b, c);
  // triangle() adds c last and faces share no vertices, so only this corner changes colour.
  mesh_.vertices.back().colour = tip;
  return *this;
}

MeshBuilder& MeshBuilder::box(Vec3 centre, Vec3 size) {
  return tapered_box(centre, size, 0);
}

MeshBuilder& MeshBuilder::tapered_box(Vec3 c, Vec3 size, float taper) {
  const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  // Half-widths of the top; a negative taper flares it: width 2 with taper -0.1 gives tx 1.1.
  const float tx = hx * (1 - taper), tz = hz * (1 - taper);
  auto lo = [&](float sx, float sz) { return Vec3{c.x + sx * hx, c.y - hy, c.z + sz * hz}; };
  auto hi = [&](float sx, float sz) { return Vec3{c.x + sx * tx, c.y + hy, c.z + sz * tz}; };
  quad(hi(-1, -1), hi(-1, 1), hi(1, 1), hi(1, -1), size.x, size.z);    // top
  quad(lo(-1, -1), lo(1, -1), lo(1, 1), lo(-1, 1), size.x, size.z);    // bottom
  quad(lo(-1, -1), hi(-1, -1), hi(1, -1), lo(1, -1), size.x, size.y);  // back (-z)
  quad(lo(1, 1), hi(1, 1), hi(-1, 1), lo(-1, 1), size.x, size.y);      // front (+z)
  quad(lo(-1, 1), hi(-1, 1), hi(-1, -1), lo(-1, -1), size.z, size.y);  // left (-x)
  quad(lo(1, -1), hi(1, -1), hi(1, 1), lo(1, 1), size.z, size.y);      // right (+x)
  return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vec3 c, float r, float length, Axis axis, int sides) {
  sides = std::max(sides, 3);
  const float h = length / 2;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 p0 = c + on_axis(axis, a0, r, -h), p1 = c + on_axis(axis, a1, r, -h);
    const Vec3 q0 = c + on_axis(axis, a0, r, h), q1 = c + on_axis(axis, a1, r, h);
    quad(p0, q0, q1, p1);
    // The caps wind in opposite orders so that both face outwards.
    triangle(c + on_axis(axis, 0, 0, h), q1, q0);
    triangle(c + on_axis(axis, 0, 0, -h), p0, p1);
  }
  return *this;
}

MeshBuilder& MeshBuilder::cone(Vec3 base, float r, float height, int sides, bool closed) {
  sides = std::max(sides, 3);
  const Vec3 tip = base + Vec3{0, height, 0};
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 p0 = base + on_axis(Axis::y, a0, r, 0), p1 = base + on_axis(Axis::y, a1, r, 0);
    // p1 comes before p0 to face the slope outwards; the base takes them the other way to face
    // down.
    triangle(p1, p0, tip);
    if (closed) triangle(base, p0, p1);
  }
  return *this;
}

MeshBuilder& MeshBuilder::sphere(Vec3 c, float r, int rings, int sides) {
  rings = std::max(rings, 2);
  sides = std::max(sides, 3);
  auto at = [&](int ring, int side) {
    const float t = kPi * ring / rings, a = 2 * kPi * side / sides;
    return c + Vec3{std::sin(t) * std::cos(a) * r, std::cos(t) * r, std::sin(t) * std::sin(a) * r};
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int side = 0; side < sides; ++side) {
      const Vec3 a = at(ring, side), b = at(ring, side + 1), cc = at(ring + 1, side + 1),
                 d = at(ring + 1, side);
      // In the top ring a and b are both the pole, so a quad's normal would come from a zero edge;
      // in the last ring cc and d meet at the other pole.
      if (ring == 0)
        triangle(a, cc, d);
      else if (ring == rings - 1)
        triangle(a, b, d);
      else
        quad(a, b, cc, d);
    }
  return *this;
}

MeshData MeshBuilder::build() {
  MeshData out = std::move(mesh_);
  // Empties the mesh for the next model; colour, texture switch and frame carry over.
  mesh_ = {};
  // Kept for the run: without the slack that growing them left.
  out.vertices.shrink_to_fit();
  out.indices.shrink_to_fit();
  out.compute_bounds();
  return out;
}

}  // namespace furrow::looks
