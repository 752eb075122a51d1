#include "scenes/gameplay/level_obstacles.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "scenes/gameplay/road_crossings.h"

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

// A cattle grid's fence runs out this far from each side of the road.
constexpr float kGridFenceRun = 10.0f;

GroundPoint step(GroundPoint p, Dir d, float by) {
  return {p.x + d.x * by, p.z + d.z * by};
}

// The fences a road's crossings add: a narrow bridge's road closes in to its deck from either
// end; a cattle grid is where a fence across the land meets the road, and ends beside it.
void add_crossing_fences(const LevelLayout& layout, std::vector<Block>& out) {
  const float half = *layout.road_width / 2;
  for (const RoadCrossing& c : road_crossings(layout)) {
    if (c.kind != CrossingKind::narrow_bridge) continue;
    const Dir ahead{c.dx, c.dz}, left = left_of(ahead);
    const float deck = bridge_length(c) / 2;
    for (const float end : {-1.0f, 1.0f})
      for (const float side : {-1.0f, 1.0f}) {
        const GroundPoint mouth = step(c.at, ahead, end * (deck + kNarrowingRun));
        const GroundPoint bank = step(c.at, ahead, end * deck);
        add_run({step(mouth, left, side * (half - kFenceThickness / 2)),
                 step(bank, left, side * (kNarrowDeck / 2 + kFenceThickness / 2))},
                out);
      }
  }
  for (const float along : layout.cattle_grids) {
    float walked = 0;
    for (std::size_t i = 1; i < layout.route.size(); ++i) {
      const GroundPoint a = layout.route[i - 1], b = layout.route[i];
      const float leg = std::hypot(b.x - a.x, b.z - a.z);
      if (leg < 1e-4f || walked + leg < along) {
        walked += leg;
        continue;
      }
      const Dir ahead = direction(a, b), left = left_of(ahead);
      const GroundPoint at = step(a, ahead, along - walked);
      for (const float side : {-1.0f, 1.0f})
        add_run({step(at, left, side * half), step(at, left, side * (half + kGridFenceRun))}, out);
      break;
    }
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
    add_crossing_fences(layout, out);
  }
  return out;
}

}  // namespace furrow::scenes
