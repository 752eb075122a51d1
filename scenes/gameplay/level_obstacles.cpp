#include "scenes/gameplay/level_obstacles.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace furrow::scenes {

namespace {

// A mitred corner reaches at most this many half widths from the route: a hairpin's fence is
// cut short rather than thrown far out.
constexpr float kLongestMitre = 3.0f;
// Beyond the finish zone's far edge, metres, before the road is closed.
constexpr float kPastFinish = 2.0f;

struct Dir {
  float x = 0, z = 0;
};

Dir direction(GroundPoint a, GroundPoint b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len = std::hypot(dx, dz);
  if (len < 1e-4f) return {};
  return {dx / len, dz / len};
}

// The normal on the left of travel along d (the heading grows to the right, towards +x).
Dir left_of(Dir d) {
  return {-d.z, d.x};
}

void add_run(const std::vector<GroundPoint>& run, std::vector<Block>& out) {
  for (std::size_t i = 1; i < run.size(); ++i) {
    const GroundPoint a = run[i - 1], b = run[i];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    if (length < 1e-3f) continue;
    // Each length overlaps the next by the thickness, so corners are closed.
    out.push_back({{(a.x + b.x) / 2, (a.z + b.z) / 2, kFenceThickness, length + kFenceThickness},
                   kFenceHeight,
                   BlockKind::fence,
                   std::atan2(b.x - a.x, b.z - a.z) * kDegrees});
  }
}

}  // namespace

std::vector<std::vector<GroundPoint>> road_sides(const std::vector<GroundPoint>& route, float width,
                                                 float past_end) {
  std::vector<GroundPoint> line;
  for (const GroundPoint& p : route)
    if (line.empty() || std::hypot(p.x - line.back().x, p.z - line.back().z) > 1e-3f)
      line.push_back(p);
  if (line.size() < 2) return {};
  const Dir last = direction(line[line.size() - 2], line.back());
  line.push_back({line.back().x + last.x * past_end, line.back().z + last.z * past_end});

  const float half = width / 2;
  std::vector<GroundPoint> left, right;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Dir in = left_of(direction(line[i == 0 ? 0 : i - 1], line[i == 0 ? 1 : i]));
    const Dir out = left_of(
        direction(line[i + 1 < line.size() ? i : i - 1], line[i + 1 < line.size() ? i + 1 : i]));
    Dir mitre{in.x + out.x, in.z + out.z};
    const float len = std::hypot(mitre.x, mitre.z);
    mitre = len > 1e-4f ? Dir{mitre.x / len, mitre.z / len} : in;
    const float cosine = mitre.x * in.x + mitre.z * in.z;
    const float reach = std::min(half / std::max(cosine, 1e-3f), half * kLongestMitre);
    left.push_back({line[i].x + mitre.x * reach, line[i].z + mitre.z * reach});
    right.push_back({line[i].x - mitre.x * reach, line[i].z - mitre.z * reach});
  }
  return {left, right};
}

std::vector<Block> level_obstacles(const LevelLayout& layout) {
  std::vector<Block> out = layout.blocks;
  for (const auto& run : layout.fences) add_run(run, out);
  if (layout.road_width && layout.route.size() >= 2) {
    float past = kPastFinish;
    if (layout.finish) past += std::max(layout.finish->width, layout.finish->depth) / 2;
    const auto sides = road_sides(layout.route, *layout.road_width, past);
    if (sides.size() == 2) {
      add_run(sides[0], out);
      add_run(sides[1], out);
      add_run({sides[0].back(), sides[1].back()}, out);
    }
  }
  return out;
}

}  // namespace furrow::scenes
