#pragma once
// A small kit for making low-poly models in code: boxes, cylinders, cones, spheres and quads in
// flat-shaded vertex colours, placed in a local frame that can be moved and turned between
// shapes. The game's models (models.h) are all built with it.

#include <cstdint>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace furrow::looks {

/// A corner of a face; u below 0 marks a vertex that takes no texture.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Colour colour;
  float u = 0, v = 0;
};

/// Triangles over vertices, each with the normal (b - a) x (c - a) pointing out of the shape;
/// `radius` bounds every vertex around `centre`.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  Vec3 centre;
  float radius = 0;
  /// For a field patch's model: whether it grows with the patch's size upwards too (a bush), or
  /// only across (stalks stand as tall in a small patch as in a big one).
  bool grows_with_patch = false;
  /// Recomputes centre and radius from the vertices.
  void compute_bounds();
};

enum class Axis { x, y, z };

/// A fixed pseudo-random 0..1 for piece `i` of a model: the same unevenness on every machine.
inline float wobble(int i, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i * 7919 + salt * 104729);
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

class MeshBuilder {
 public:
  /// Colour of the shapes that follow.
  MeshBuilder& colour(Colour c) {
    colour_ = c;
    return *this;
  }
  /// Whether the shapes that follow take the material's texture (else plain vertex colour).
  MeshBuilder& textured(bool on) {
    textured_ = on;
    return *this;
  }
  /// Frame of the shapes that follow: turned by `turn`, then moved to `origin`.
  MeshBuilder& frame(Vec3 origin, Quat turn = {}) {
    origin_ = origin;
    turn_ = turn;
    return *this;
  }

  /// A box of `size` centred at `centre`; uv spans each face once.
  MeshBuilder& box(Vec3 centre, Vec3 size);
  /// A box whose top is narrower by `taper` (0..1) along x and z: bonnets, roofs, hay stacks.
  MeshBuilder& tapered_box(Vec3 centre, Vec3 size, float taper);
  /// A closed cylinder of `sides` about `axis` through `centre`.
  MeshBuilder& cylinder(Vec3 centre, float radius, float length, Axis axis, int sides = 12);
  /// A cone on its base circle at `base`, pointing up `height`; `closed` gives it its base face
  /// (left out where nothing ever looks from below).
  MeshBuilder& cone(Vec3 base, float radius, float height, int sides = 8, bool closed = true);
  /// A flat-shaded sphere of a few rings.
  MeshBuilder& sphere(Vec3 centre, float radius, int rings = 4, int sides = 8);
  /// One quad a-b-c-d facing along (b - a) x (c - a); uv spans (0..u_span, 0..v_span).
  MeshBuilder& quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u_span = 1, float v_span = 1);
  /// A triangle a-b-c facing along (b - a) x (c - a).
  MeshBuilder& triangle(Vec3 a, Vec3 b, Vec3 c);
  /// A triangle from the current colour at `a` and `b` to `tip` at `c`: a blade of a crop,
  /// shaded from its foot to its tip in one face.
  MeshBuilder& blade(Vec3 a, Vec3 b, Vec3 c, Colour tip);

  MeshData build();

 private:
  Vec3 place(Vec3 local) const { return origin_ + turn_.rotate(local); }
  void face(const std::vector<Vec3>& corners, const std::vector<float>& uvs);

  MeshData mesh_;
  Colour colour_;
  bool textured_ = true;
  Vec3 origin_;
  Quat turn_;
};

}  // namespace furrow::looks
