#include "runtime/render/ribbon_mesh.h"

#include <algorithm>
#include <cmath>

namespace furrow::render {

namespace {

/// A point of the flat strip: where it lies on the ground and its texture coordinates.
struct Flat {
  float x, z, u, v;
};

/// `v` made a metre long; straight up when it has no length.
Vec3 unit(Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 1, 0};
}

Flat mix(const Flat& a, const Flat& b, float t) {
  return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, a.u + (b.u - a.u) * t,
          a.v + (b.v - a.v) * t};
}

/// Cuts the convex polygon `poly` by the lines side(p) = k * step + offset, for each whole k
/// across it, into pieces each between two neighbouring lines.
template <class Side>
std::vector<std::vector<Flat>> cut_by(const std::vector<Flat>& poly, Side side, float offset,
                                      float step) {
  float lo = 1e30f, hi = -1e30f;
  for (const Flat& p : poly) lo = std::min(lo, side(p)), hi = std::max(hi, side(p));
  std::vector<std::vector<Flat>> pieces;
  std::vector<Flat> rest = poly;
  for (float k = std::floor((lo - offset) / step) + 1; k * step + offset < hi; ++k) {
    const float at = k * step + offset;
    std::vector<Flat> below, above;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const Flat& a = rest[i];
      const Flat& b = rest[(i + 1) % rest.size()];
      const float da = side(a) - at, db = side(b) - at;
      if (da <= 0) below.push_back(a);
      if (da >= 0) above.push_back(a);
      if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
        const Flat c = mix(a, b, da / (da - db));
        below.push_back(c);
        above.push_back(c);
      }
    }
    if (below.size() >= 3) pieces.push_back(std::move(below));
    rest = std::move(above);
    if (rest.size() < 3) return pieces;
  }
  pieces.push_back(std::move(rest));
  return pieces;
}

}  // namespace

RibbonMesh ribbon_mesh(const std::vector<Vec3>& points, float start_width, float end_width,
                       float texture_length, const HeightField* land, float lift) {
  RibbonMesh mesh;
  const std::size_t n = points.size();
  if (n < 2) return mesh;
  // The strip's two edges at each point, and how far along its texture is there.
  struct Section {
    Flat left, right;
  };
  std::vector<Section> sections;
  float along = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[i + 1 < n ? i + 1 : n - 1];
    Vec3 dir = next - prev;
    dir.y = 0;
    dir = unit(dir);
    const Vec3 side{dir.z, 0, -dir.x};
    float miter = 1;
    if (i > 0 && i + 1 < n) {
      Vec3 in = points[i] - points[i - 1];
      in.y = 0;
      in = unit(in);
      miter = 1 / std::max(0.5f, in.x * dir.x + in.z * dir.z);
    }
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const float half = (start_width + (end_width - start_width) * t) / 2 * miter;
    Vec3 c{points[i].x, 0, points[i].z};
    if (i > 0) along += (points[i] - points[i - 1]).length();
    if (i == 0) c = c - dir * (half / miter);
    if (i + 1 == n) c = c + dir * (half / miter);
    const float v = along / std::max(texture_length, 0.1f);
    const Vec3 l = c - side * half, r = c + side * half;
    sections.push_back({{l.x, l.z, 0, v}, {r.x, r.z, 1, v}});
  }
  auto emit = [&](const std::vector<Flat>& piece) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size() / RibbonMesh::kFloats);
    for (const Flat& p : piece) {
      float y = lift;
      Vec3 normal{0, 1, 0};
      if (land) {
        y += land->height_at(p.x, p.z);
        const float dx = land->height_at(p.x + 0.5f, p.z) - land->height_at(p.x - 0.5f, p.z);
        const float dz = land->height_at(p.x, p.z + 0.5f) - land->height_at(p.x, p.z - 0.5f);
        normal = unit(Vec3{-dx, 1, -dz});
      }
      mesh.vertices.insert(mesh.vertices.end(),
                           {p.x, y, p.z, normal.x, normal.y, normal.z, 1, 1, 1, p.u, p.v});
    }
    // Each piece is convex: a fan from its first corner, wound as the strip's quads are.
    for (std::uint32_t k = 1; k + 1 < piece.size(); ++k)
      mesh.indices.insert(mesh.indices.end(), {first, first + k, first + k + 1});
  };
  for (std::size_t i = 1; i < n; ++i) {
    const Section &a = sections[i - 1], &b = sections[i];
    const std::vector<Flat> quad = {a.left, b.left, b.right, a.right};
    if (!land) {
      emit(quad);
      continue;
    }
    // Along the land's columns, its rows and its squares' diagonals (z - x constant).
    const float step = land->step;
    for (const auto& column : cut_by(
             quad, [](const Flat& p) { return p.x; }, land->x0, step))
      for (const auto& square : cut_by(
               column, [](const Flat& p) { return p.z; }, land->z0, step))
        for (const auto& piece : cut_by(
                 square, [](const Flat& p) { return p.z - p.x; }, land->z0 - land->x0, step))
          emit(piece);
  }
  return mesh;
}

}  // namespace furrow::render
