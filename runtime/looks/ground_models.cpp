#include "runtime/looks/ground_models.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace furrow::looks {

namespace {

// A far piece's skirt hangs this far below its edges.
constexpr float kSkirt = 1.5f;

/// The samples a piece uses along one axis: every stride-th from `first`, and the last.
std::vector<int> picks(int first, int last, int stride) {
  std::vector<int> out;
  for (int i = first; i < last; i += stride) out.push_back(i);
  out.push_back(last);
  return out;
}

}  // namespace

MeshData ground_piece(const HeightField& f, int i0, int j0, int stride) {
  MeshData out;
  const std::vector<int> is = picks(i0, std::min(i0 + kGroundPieceSquares, f.cols - 1), stride);
  const std::vector<int> js = picks(j0, std::min(j0 + kGroundPieceSquares, f.rows - 1), stride);
  auto vertex = [&](int i, int j, float drop) {
    const Vec3 n = f.normal_at(i, j);
    // Steep banks read as such: their grass darker and drier.
    const float steep = std::clamp((1 - n.y) * 12, 0.0f, 1.0f);
    Vertex v;
    v.position = {f.x0 + static_cast<float>(i) * f.step, f.sample(i, j) - drop,
                  f.z0 + static_cast<float>(j) * f.step};
    v.normal = n;
    v.colour = {1 - 0.12f * steep, 1 - 0.2f * steep, 1 - 0.3f * steep};
    out.vertices.push_back(v);
    return static_cast<std::uint32_t>(out.vertices.size() - 1);
  };
  const auto across = static_cast<std::uint32_t>(is.size());
  for (int j : js)
    for (int i : is) vertex(i, j, 0);
  for (std::uint32_t j = 0; j + 1 < js.size(); ++j)
    for (std::uint32_t i = 0; i + 1 < across; ++i) {
      const std::uint32_t a = j * across + i, b = a + 1, c = a + across, d = c + 1;
      // Cut along the diagonal a-d, as the driven land is; each face upward.
      out.indices.insert(out.indices.end(), {a, c, d, a, d, b});
    }
  if (stride > 1) {
    // Round the edge, each top corner with its dropped twin, both faces of each strip.
    std::vector<std::pair<int, int>> rim;
    for (int i : is) rim.push_back({i, js.front()});
    for (std::size_t k = 1; k < js.size(); ++k) rim.push_back({is.back(), js[k]});
    for (std::size_t k = is.size() - 1; k-- > 0;) rim.push_back({is[k], js.back()});
    for (std::size_t k = js.size() - 1; k-- > 0;) rim.push_back({is.front(), js[k]});
    for (std::size_t k = 1; k < rim.size(); ++k) {
      const std::uint32_t a = vertex(rim[k - 1].first, rim[k - 1].second, 0);
      const std::uint32_t b = vertex(rim[k].first, rim[k].second, 0);
      const std::uint32_t c = vertex(rim[k - 1].first, rim[k - 1].second, kSkirt);
      const std::uint32_t d = vertex(rim[k].first, rim[k].second, kSkirt);
      out.indices.insert(out.indices.end(), {a, c, d, a, d, b, a, d, c, a, b, d});
    }
  }
  out.compute_bounds();
  return out;
}

MeshData ground_surround(const HeightField& f, float reach) {
  MeshBuilder b;
  const float x0 = f.x0, x1 = f.x1(), z0 = f.z0, z1 = f.z1();
  const float g = reach;
  // Four strips round the grid, each facing up.
  b.colour({1, 1, 1})
      .quad({-g, 0, -g}, {-g, 0, z0}, {g, 0, z0}, {g, 0, -g})
      .quad({-g, 0, z1}, {-g, 0, g}, {g, 0, g}, {g, 0, z1})
      .quad({-g, 0, z0}, {-g, 0, z1}, {x0, 0, z1}, {x0, 0, z0})
      .quad({x1, 0, z0}, {x1, 0, z1}, {g, 0, z1}, {g, 0, z0});
  return b.build();
}

}  // namespace furrow::looks
