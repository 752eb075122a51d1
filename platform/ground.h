#pragma once
// The shape of a level's land: heights sampled on a square grid, the one source of what the
// tractor drives on (physics makes its height field from the samples) and of what is drawn
// (the ground's mesh is made from the same samples, cut into the same triangles), so that the
// two never part.
//
// Each grid square is cut along its diagonal from its corner at the lower x and z to the corner
// at the higher x and z, as Bullet cuts its height fields; height_at interpolates on those
// triangles, so it is the height of what is drawn and of what is driven at any point.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace furrow {

struct HeightField {
  /// World x and z of the first sample, metres between samples, samples along x and z.
  float x0 = 0, z0 = 0, step = 1;
  int cols = 0, rows = 0;
  /// Row by row: the sample at column i (along x) and row j (along z) is heights[j * cols + i].
  std::vector<float> heights;

  float sample(int i, int j) const {
    i = std::clamp(i, 0, cols - 1);
    j = std::clamp(j, 0, rows - 1);
    return heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(cols) +
                   static_cast<std::size_t>(i)];
  }
  float x1() const { return x0 + static_cast<float>(cols - 1) * step; }
  float z1() const { return z0 + static_cast<float>(rows - 1) * step; }
  bool covers(float x, float z) const {
    return cols > 1 && rows > 1 && x >= x0 && x <= x1() && z >= z0 && z <= z1();
  }

  /// The height of the land at world (x, z); beyond the grid, its nearest edge's.
  float height_at(float x, float z) const {
    if (cols < 2 || rows < 2) return heights.empty() ? 0.0f : heights.front();
    const float gx = std::clamp((x - x0) / step, 0.0f, static_cast<float>(cols - 1));
    const float gz = std::clamp((z - z0) / step, 0.0f, static_cast<float>(rows - 1));
    const int i = std::min(static_cast<int>(gx), cols - 2);
    const int j = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - static_cast<float>(i), fz = gz - static_cast<float>(j);
    const float h00 = sample(i, j), h11 = sample(i + 1, j + 1);
    // Above the diagonal (more z than x) the triangle is 00-01-11, below it 00-11-10.
    if (fz > fx) return h00 + fx * (h11 - sample(i, j + 1)) + fz * (sample(i, j + 1) - h00);
    return h00 + fx * (sample(i + 1, j) - h00) + fz * (h11 - sample(i + 1, j));
  }

  /// The land's upward normal at a sample, from its neighbours: the drawn ground's shading.
  Vec3 normal_at(int i, int j) const {
    const float dx = (sample(i + 1, j) - sample(i - 1, j)) / (2 * step);
    const float dz = (sample(i, j + 1) - sample(i, j - 1)) / (2 * step);
    const float len = std::sqrt(dx * dx + dz * dz + 1);
    return {-dx / len, 1 / len, -dz / len};
  }
};

/// A height field whose grid is known at once and whose samples are taken on first use: a
/// level scene holds the land of all twenty levels and plays one. Main thread only.
class LazyHeightField {
 public:
  /// `frame` is the grid without its heights; `height` gives the land at a world x and z.
  LazyHeightField(HeightField frame, std::function<float(float, float)> height)
      : frame_(std::move(frame)), height_(std::move(height)) {}

  /// The grid, without its samples.
  const HeightField& frame() const { return frame_; }
  /// The grid with its samples, taken now if this is the first call.
  const std::shared_ptr<const HeightField>& field() const {
    if (!field_) {
      auto f = std::make_shared<HeightField>(frame_);
      f->heights.resize(static_cast<std::size_t>(f->cols) * static_cast<std::size_t>(f->rows));
      for (int j = 0; j < f->rows; ++j)
        for (int i = 0; i < f->cols; ++i)
          f->heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(f->cols) +
                     static_cast<std::size_t>(i)] =
              height_(f->x0 + static_cast<float>(i) * f->step,
                      f->z0 + static_cast<float>(j) * f->step);
      field_ = std::move(f);
    }
    return field_;
  }

 private:
  HeightField frame_;
  std::function<float(float, float)> height_;
  mutable std::shared_ptr<const HeightField> field_;
};

/// What the wheels throw up as they roll: nothing, clods of mud, spray of water.
enum class Thrown { nothing, clods, spray };
inline constexpr std::size_t kThrownKinds = 3;

/// How a surface holds a tyre: `grip` times plain earth's most friction, and `drag`, a share of
/// the weight on the wheel that the surface holds back as it rolls (sticky mud); what the wheels
/// throw up there, and how hard it shakes the tractor at pace (0 to 1: a cattle grid's bars);
/// `wading`, more drag the faster the wheel goes, a share of its weight per (m/s)² (water pushed
/// aside: a ford slows a tractor that charges it and lets a heavy rig crawl through).
struct Grip {
  float grip = 1, drag = 0;
  Thrown throws = Thrown::nothing;
  float rumble = 0;
  float wading = 0;
};
inline constexpr float kMudGrip = 0.25f, kMudDrag = 0.05f;
inline constexpr float kGravelGrip = 0.75f, kGravelDrag = 0.01f;
inline constexpr float kTarmacGrip = 1.1f, kTarmacDrag = 0;

/// A stretch of the land whose surface grips a tyre more or less than plain earth: a band
/// `half_width` either side of the line through `line` (world x and z).
struct GroundPatch {
  struct Point {
    float x = 0, z = 0;
  };
  std::vector<Point> line;
  float half_width = 0;
  float grip = 1, drag = 0;
  Thrown throws = Thrown::nothing;
  float rumble = 0;
  float wading = 0;

  /// Whether (x, z) lies on the band.
  bool holds(float x, float z) const {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point a = line[i - 1], b = line[i];
      const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
      const float t =
          len2 > 1e-6f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
      const float ex = x - (a.x + dx * t), ez = z - (a.z + dz * t);
      if (ex * ex + ez * ez <= half_width * half_width) return true;
    }
    return false;
  }
};

/// The land of the level its object belongs to. While live (enabled, its object active in the
/// hierarchy) the first one found is the ground the physics drives on; with none, the ground is
/// the plane y = 0.
class GroundShape : public Component {
 public:
  std::shared_ptr<const LazyHeightField> land;
  /// Stretches of mud, gravel or tarmac, fords and cattle grids; where they overlap, the last
  /// one's grip holds.
  std::shared_ptr<const std::vector<GroundPatch>> patches;
  /// Rain: the wheels throw spray off every puddle, wherever nothing else is thrown.
  bool wet = false;

  /// How the land holds a tyre at (x, z): plain earth's by default.
  static Grip grip_at(const std::vector<GroundPatch>& patches, float x, float z) {
    for (auto it = patches.rbegin(); it != patches.rend(); ++it)
      if (it->holds(x, z)) return {it->grip, it->drag, it->throws, it->rumble, it->wading};
    return {};
  }
};

}  // namespace furrow
