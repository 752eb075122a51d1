#include "runtime/looks/ground_models.h"

#include <algorithm>
#include <cmath>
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

/// The widest stride (a power of two, up to `most`) whose squares over columns i0..i1 and rows
/// j0..j1 hold every sample within a centimetre: flat land (a field, the yard) needs few
/// triangles to be drawn as it is driven.
int exact_stride(const HeightField& f, int i0, int j0, int i1, int j1, int most) {
  constexpr float kExact = 0.01f;
  for (int stride = most; stride > 1; stride /= 2) {
    const std::vector<int> is = picks(i0, i1, stride), js = picks(j0, j1, stride);
    bool fits = true;
    for (std::size_t b = 1; b < js.size() && fits; ++b)
      for (std::size_t a = 1; a < is.size() && fits; ++a) {
        // A short square at the grid's edge is not cut like the grid's own.
        if (is[a] - is[a - 1] != js[b] - js[b - 1]) {
          fits = false;
          break;
        }
        HeightField coarse;
        coarse.x0 = f.x0 + static_cast<float>(is[a - 1]) * f.step;
        coarse.z0 = f.z0 + static_cast<float>(js[b - 1]) * f.step;
        coarse.step = static_cast<float>(is[a] - is[a - 1]) * f.step;
        coarse.cols = coarse.rows = 2;
        coarse.heights = {f.sample(is[a - 1], js[b - 1]), f.sample(is[a], js[b - 1]),
                          f.sample(is[a - 1], js[b]), f.sample(is[a], js[b])};
        for (int j = js[b - 1]; j <= js[b] && fits; ++j)
          for (int i = is[a - 1]; i <= is[a]; ++i)
            if (std::fabs(coarse.height_at(f.x0 + static_cast<float>(i) * f.step,
                                           f.z0 + static_cast<float>(j) * f.step) -
                          f.sample(i, j)) > kExact) {
              fits = false;
              break;
            }
      }
    if (fits) return stride;
  }
  return 1;
}

/// Columns i0..i1 and rows j0..j1 as squares of `stride` samples, with a skirt round them when
/// `seams`.
void add_squares(MeshData& out, const HeightField& f, int i0, int j0, int i1, int j1, int stride,
                 bool seams) {
  const std::vector<int> is = picks(i0, i1, stride), js = picks(j0, j1, stride);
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
  const auto first = static_cast<std::uint32_t>(out.vertices.size());
  const auto across = static_cast<std::uint32_t>(is.size());
  for (int j : js)
    for (int i : is) vertex(i, j, 0);
  for (std::uint32_t j = 0; j + 1 < js.size(); ++j)
    for (std::uint32_t i = 0; i + 1 < across; ++i) {
      const std::uint32_t a = first + j * across + i, b = a + 1, c = a + across, d = c + 1;
      // Cut along the diagonal a-d, as the driven land is; each face upward.
      out.indices.insert(out.indices.end(), {a, c, d, a, d, b});
    }
  if (!seams) return;
  // Round the edge, each top corner with its dropped twin, facing out: towards the finer
  // neighbour, nearer the eye, whose seam it hides.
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
    out.indices.insert(out.indices.end(), {a, d, c, a, b, d});
  }
}

}  // namespace

MeshData ground_piece(const HeightField& f, int i0, int j0, int stride) {
  MeshData out;
  const int i1 = std::min(i0 + kGroundPieceSquares, f.cols - 1);
  const int j1 = std::min(j0 + kGroundPieceSquares, f.rows - 1);
  if (stride > 1) {
    add_squares(out, f, i0, j0, i1, j1,
                std::max(stride, exact_stride(f, i0, j0, i1, j1, kGroundPieceSquares)), true);
  } else {
    // Near, each quarter as finely as its land asks: where a flat quarter meets a rolling one,
    // their edges part by a centimetre at most.
    const int half = kGroundPieceSquares / 2;
    for (int j = j0; j < j1; j += half)
      for (int i = i0; i < i1; i += half) {
        const int qi = std::min(i + half, i1), qj = std::min(j + half, j1);
        add_squares(out, f, i, j, qi, qj, exact_stride(f, i, j, qi, qj, half), false);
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
