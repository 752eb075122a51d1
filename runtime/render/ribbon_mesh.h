#pragma once
// A route ribbon's strip as a mesh: a road or a track lying on the ground. On a land it is cut
// along every edge of the land's triangles, so that each piece lies in one of them and the strip
// follows the drawn ground exactly, a lift above it: a strip cut only along itself would span a
// stream's bank or a crest as a chord, and the grass would show through it.

#include <cstdint>
#include <vector>

#include "platform/ground.h"
#include "platform/math.h"

namespace furrow::render {

struct RibbonMesh {
  /// Per vertex: position, normal, colour (white), texture u (across) and v (along).
  static constexpr int kFloats = 11;
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
};

/// The strip along `points` (their heights unused), `start_width` wide at the first and
/// `end_width` at the last, mitred at the bends (capped so that a hairpin throws no spike) and
/// reaching half a width past both ends; its texture repeats every `texture_length` metres along.
/// On `land` it lies `lift` above it; without, flat at `lift`.
RibbonMesh ribbon_mesh(const std::vector<Vec3>& points, float start_width, float end_width,
                       float texture_length, const HeightField* land, float lift);

}  // namespace furrow::render
