#include <algorithm>
#include <cmath>

#include "runtime/looks/mesh_builder.h"
#include "runtime/looks/models.h"

namespace furrow::looks {

namespace {

// Weathered limestone, its arch's ring of dressed stones paler, and the road's grit on top.
constexpr Colour kStone{0.26f, 0.24f, 0.21f};
constexpr Colour kDressedStone{0.4f, 0.38f, 0.34f};
constexpr Colour kRoadTop{0.15f, 0.11f, 0.07f};
constexpr Colour kGridSteel{0.3f, 0.31f, 0.32f};
constexpr Colour kPit{0.03f, 0.03f, 0.03f};
constexpr Colour kKerb{0.6f, 0.6f, 0.57f};
constexpr Colour kPostWhite{0.8f, 0.8f, 0.76f};

Colour shaded(Colour c, float by) {
  return {c.r * by, c.g * by, c.b * by};
}

}  // namespace

MeshData stone_arch(float w, float l, float drop, float span) {
  MeshBuilder b;
  b.textured(false);
  constexpr float kSlab = 0.3f, kRing = 0.45f, kCrown = 0.35f;
  b.colour(kRoadTop).box({0, -kSlab / 2, 0}, {w, kSlab, l});
  // Slices along the bridge: solid stone from the arch's underside up to the slab, the arch a
  // half ellipse over the water, the abutments down to the channel's bed.
  const int slices = std::max(10, static_cast<int>(l / 0.5f));
  const float pitch = l / static_cast<float>(slices);
  const float half_span = std::min(span, l - 1) / 2, rise = drop - kSlab - kCrown;
  for (int i = 0; i < slices; ++i) {
    const float z = -l / 2 + pitch * (static_cast<float>(i) + 0.5f);
    const float u = z / half_span;
    const float under = std::fabs(u) < 1 ? -drop + rise * std::sqrt(1 - u * u) : -drop;
    const float top = -kSlab;
    const float shade = 0.85f + 0.3f * wobble(i, 41);
    b.colour(shaded(kStone, shade)).box({0, (under + top) / 2, z}, {w, top - under, pitch});
    if (std::fabs(u) < 1)
      for (const float side : {-1.0f, 1.0f})
        b.colour(shaded(kDressedStone, 0.9f + 0.2f * wobble(i, 43)))
            .box({side * (w / 2 + 0.03f), under + kRing / 2, z}, {0.08f, kRing, pitch * 0.92f});
  }
  return b.build();
}

MeshData stone_parapet(float w, float l, float h) {
  MeshBuilder b;
  b.textured(false);
  // Courses of stone, each a little uneven, under a coping that overhangs it.
  constexpr float kCourse = 0.3f, kCoping = 0.12f;
  const int courses = std::max(1, static_cast<int>((h - kCoping) / kCourse));
  const float course = (h - kCoping) / static_cast<float>(courses);
  for (int i = 0; i < courses; ++i)
    b.colour(shaded(kStone, 0.88f + 0.24f * wobble(i, 47)))
        .box({0, course * (static_cast<float>(i) + 0.5f), 0}, {w, course, l});
  b.colour(kDressedStone).box({0, h - kCoping / 2, 0}, {w + 0.1f, kCoping, l});
  return b.build();
}

MeshData cattle_grid(float w, float d) {
  MeshBuilder b;
  b.textured(false);
  constexpr float kBarPitch = 0.16f, kKerbDepth = 0.3f;
  const float inner = d - 2 * kKerbDepth;
  b.colour(kPit).box({0, -0.03f, 0}, {w, 0.1f, inner});
  const int bars = std::max(2, static_cast<int>(inner / kBarPitch));
  for (int i = 0; i < bars; ++i) {
    const float z = -inner / 2 + inner * (static_cast<float>(i) + 0.5f) / static_cast<float>(bars);
    b.colour(kGridSteel).box({0, 0.05f, z}, {w, 0.07f, 0.07f});
  }
  for (const float end : {-1.0f, 1.0f})
    b.colour(kKerb).box({0, 0.02f, end * (d - kKerbDepth) / 2}, {w, 0.12f, kKerbDepth});
  // A white post each side, where the fence across the land ends.
  for (const float side : {-1.0f, 1.0f})
    b.colour(kPostWhite).box({side * (w / 2 + 0.15f), 0.7f, 0}, {0.3f, 1.4f, 0.3f});
  return b.build();
}

}  // namespace furrow::looks
