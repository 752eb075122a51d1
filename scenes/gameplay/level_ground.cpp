#include "scenes/gameplay/level_ground.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/look_kit.h"

#include "platform/math.h"

namespace furrow::scenes {

namespace {

// Trees stand this far round a level's content (level_looks.cpp), and the land shows this much
// further, flattening out towards its edge.
constexpr float kTreeReach = 70;
constexpr float kMargin = 45;
// Over this much, inwards from the grid's edge, the land eases down to the far grass.
constexpr float kEdgeFade = 55;
// The farmyard, the same in every level: flat round the parking place, the house and the mill.
constexpr float kYardX = 48, kYardNear = -62, kYardFar = 28, kYardFade = 30;
// A road is level across to this far past its fences, and eases into the land over this.
constexpr float kShoulder = 1.5f;
constexpr float kRoadFade = 14;
// Its climbs and dips are eased over this much road either way, metres.
constexpr float kRoadEase = 14;
// No road climbs steeper than this (rise per metre): a heavy trolley still goes up in a low
// gear. Where the land is steeper, the road runs in a cutting or on a bank.
constexpr float kSteepestRoad = 0.11f;
// Cross fall in the bends: per unit of curvature (1/m), and at most.
constexpr float kBankPerCurvature = 1.2f;
constexpr float kMostBank = 0.07f;
// A field with its headlands and fence is graded level; it eases into the land over this.
constexpr float kFieldFade = 24;
constexpr float kHeadlandBefore = 24, kHeadlandBeyond = 23, kHeadlandBeside = 9;
// Samples of the road's profile along it, metres apart.
constexpr float kProfileStep = 2;
// Metres between the grid's samples, and the most samples along a side.
constexpr float kGridStep = 4;
constexpr int kMostSamples = 400;
// The rolling ground's wavelength, metres: long swells, and smaller ones on them.
constexpr float kSwell = 140;

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

std::uint32_t hash(std::int32_t i, std::int32_t j, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(j) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

/// Smooth value noise from -1 to 1, one unit per lattice square.
float noise(float x, float z, std::uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto i = static_cast<std::int32_t>(fx), j = static_cast<std::int32_t>(fz);
  const float tx = x - fx, tz = z - fz;
  const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
  auto v = [&](std::int32_t a, std::int32_t b) {
    return static_cast<float>(hash(a, b, seed) & 0xffff) / 32767.5f - 1;
  };
  const float a = v(i, j) + (v(i + 1, j) - v(i, j)) * sx;
  const float b = v(i, j + 1) + (v(i + 1, j + 1) - v(i, j + 1)) * sx;
  return a + (b - a) * sz;
}

/// The length of (dx, dz) as std::hypot gives it (the sum in double precision, then its root),
/// without the library call: the land is sampled some hundred thousand times a level build.
float length_of(float dx, float dz) {
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dz) * dz));
}

/// Distance from (x, z) to the box's rectangle, 0 inside.
float outside(float x, float z, float x0, float z0, float x1, float z1) {
  const float dx = std::max({x0 - x, 0.0f, x - x1}), dz = std::max({z0 - z, 0.0f, z - z1});
  return length_of(dx, dz);
}

}  // namespace

LevelLand::LevelLand(const LevelLayout& l) : spec_(l.ground), streams_(l.streams), ponds_(l.ponds) {
  flat_ = spec_.relief <= 0 && spec_.hills.empty() && streams_.empty() && ponds_.empty();
  // How far the land reaches: the yard, the content and the trees round it.
  lo_x_ = -kYardX - kYardFade;
  hi_x_ = kYardX + kYardFade;
  lo_z_ = kYardNear - kYardFade;
  hi_z_ = kYardFar + kYardFade;
  auto grow = [&](float x, float z, float reach) {
    lo_x_ = std::min(lo_x_, x - reach);
    hi_x_ = std::max(hi_x_, x + reach);
    lo_z_ = std::min(lo_z_, z - reach);
    hi_z_ = std::max(hi_z_, z + reach);
  };
  for (const GroundPoint& p : l.route) grow(p.x, p.z, kTreeReach);
  for (const FieldGrid& f : l.fields) {
    grow(f.x, f.z, kTreeReach);
    grow(f.x + f.cols * f.step, f.z + f.rows * f.step, kTreeReach);
  }
  for (const Block& b : l.blocks) grow(b.base.x, b.base.z, std::max(b.base.width, b.base.depth));
  lo_x_ -= kMargin;
  hi_x_ += kMargin;
  lo_z_ -= kMargin;
  hi_z_ += kMargin;

  frame_ = make_frame();
  for (const FieldGrid& f : l.fields) {
    Grade g{f.x - f.step / 2 - kHeadlandBeside, f.z - f.step / 2 - kHeadlandBefore,
            f.x + f.step * (f.cols - 0.5f) + kHeadlandBeside,
            f.z + f.step * (f.rows - 0.5f) + kHeadlandBeyond, 0};
    if (l.plow) {
      g.x0 = std::min(g.x0, l.plow->x - l.plow->width / 2);
      g.z0 = std::min(g.z0, l.plow->z - l.plow->depth / 2);
    }
    // Level with the yard when it reaches it, else at the mean of the land under it, so that
    // it sits in the land, not on a shelf.
    const bool by_yard = g.x0 < kYardX + kYardFade && g.x1 > -kYardX - kYardFade &&
                         g.z0 < kYardFar + kYardFade && g.z1 > kYardNear - kYardFade;
    float sum = 0;
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j)
        sum += natural(g.x0 + (g.x1 - g.x0) * i / 4, g.z0 + (g.z1 - g.z0) * j / 4);
    g.height = by_yard ? 0 : sum / 25;
    grades_.push_back(g);
  }

  if (l.road_width && l.route.size() >= 2) {
    road_half_ = *l.road_width / 2;
    // The route, and on past the finish as far as its fences run.
    std::vector<GroundPoint> line = l.route;
    const GroundPoint a = line[line.size() - 2], b = line.back();
    const float len = std::max(std::hypot(b.x - a.x, b.z - a.z), 1e-3f);
    const float past = 2 + (l.finish ? std::max(l.finish->width, l.finish->depth) / 2 : 0) + 4;
    line.push_back({b.x + (b.x - a.x) / len * past, b.z + (b.z - a.z) / len * past});
    // Evenly along it, with the heading at each point.
    std::vector<float> heading;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const GroundPoint p = line[i - 1], q = line[i];
      const float leg = std::hypot(q.x - p.x, q.z - p.z);
      if (leg < 1e-3f) continue;
      const int n = std::max(1, static_cast<int>(std::ceil(leg / kProfileStep)));
      for (int k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / n;
        road_.push_back({p.x + (q.x - p.x) * t, p.z + (q.z - p.z) * t, 0, 0});
        heading.push_back(std::atan2(q.x - p.x, q.z - p.z));
      }
    }
    road_.push_back({line.back().x, line.back().z, 0, 0});
    heading.push_back(heading.back());
    const std::size_t n = road_.size();
    const int ease = static_cast<int>(kRoadEase / kProfileStep);
    std::vector<float> raw(n), turn(n);
    for (std::size_t i = 0; i < n; ++i) {
      raw[i] = graded(road_[i].x, road_[i].z);
      float d = i + 1 < n ? heading[i + 1] - heading[i] : 0;
      while (d > kPi) d -= 2 * kPi;
      while (d < -kPi) d += 2 * kPi;
      // Heading grows to the right: a right bend's outside is on the left, which rises.
      const float gap =
          i + 1 < n ? std::hypot(road_[i + 1].x - road_[i].x, road_[i + 1].z - road_[i].z) : 1;
      turn[i] = d / std::max(gap, 0.1f);
    }
    // Eased twice over the window: climbs and crests become smooth curves.
    auto ease_out = [&](std::vector<float> v) {
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> out(n);
        for (std::size_t i = 0; i < n; ++i) {
          float sum = 0;
          int count = 0;
          for (int k = -ease; k <= ease; ++k) {
            const auto j = static_cast<std::ptrdiff_t>(i) + k;
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(n)) continue;
            sum += v[static_cast<std::size_t>(j)];
            ++count;
          }
          out[i] = sum / static_cast<float>(count);
        }
        v = std::move(out);
      }
      return v;
    };
    for (std::size_t i = 1; i < n; ++i) {
      const float rise =
          kSteepestRoad * std::hypot(road_[i].x - road_[i - 1].x, road_[i].z - road_[i - 1].z);
      raw[i] = std::clamp(raw[i], raw[i - 1] - rise, raw[i - 1] + rise);
    }
    const std::vector<float> profile = ease_out(raw), bend = ease_out(turn);
    for (std::size_t i = 0; i < n; ++i) {
      // The road's mouth stays in the yard's level.
      const float yard = smoothstep(
          0, kYardFade, outside(road_[i].x, road_[i].z, -kYardX, kYardNear, kYardX, kYardFar));
      road_[i].height = flat_ ? 0.0f : profile[i] * yard;
      road_[i].bank =
          flat_ ? 0.0f : std::clamp(bend[i] * kBankPerCurvature, -kMostBank, kMostBank) * yard;
    }
    file_road();
  }
}

void LevelLand::file_road() {
  cells_x_ = static_cast<int>(std::ceil((hi_x_ - lo_x_) / cell_)) + 1;
  cells_z_ = static_cast<int>(std::ceil((hi_z_ - lo_z_) / cell_)) + 1;
  const float reach = road_half_ + kShoulder + kRoadFade;
  std::vector<std::vector<std::uint32_t>> lists(static_cast<std::size_t>(cells_x_) *
                                                static_cast<std::size_t>(cells_z_));
  auto cell = [&](float v, float lo, int count) {
    return std::clamp(static_cast<int>(std::floor((v - lo) / cell_)), 0, count - 1);
  };
  for (std::size_t i = 1; i < road_.size(); ++i) {
    const RoadPoint &a = road_[i - 1], &b = road_[i];
    const int i0 = cell(std::min(a.x, b.x) - reach, lo_x_, cells_x_);
    const int i1 = cell(std::max(a.x, b.x) + reach, lo_x_, cells_x_);
    const int j0 = cell(std::min(a.z, b.z) - reach, lo_z_, cells_z_);
    const int j1 = cell(std::max(a.z, b.z) + reach, lo_z_, cells_z_);
    for (int j = j0; j <= j1; ++j)
      for (int k = i0; k <= i1; ++k)
        lists[static_cast<std::size_t>(j * cells_x_ + k)].push_back(static_cast<std::uint32_t>(i));
  }
  near_first_.clear();
  near_.clear();
  for (const auto& list : lists) {
    near_first_.push_back(static_cast<std::uint32_t>(near_.size()));
    near_.insert(near_.end(), list.begin(), list.end());
  }
  near_first_.push_back(static_cast<std::uint32_t>(near_.size()));
}

float LevelLand::natural(float x, float z) const {
  if (flat_) return 0;
  float h = 0;
  if (spec_.relief > 0)
    h = spec_.relief * (0.7f * noise(x / kSwell, z / kSwell, spec_.seed) +
                        0.3f * noise(x / (kSwell / 3), z / (kSwell / 3), spec_.seed + 7919u));
  for (const Hill& hill : spec_.hills) {
    const float d2 =
        ((x - hill.x) * (x - hill.x) + (z - hill.z) * (z - hill.z)) / (hill.radius * hill.radius);
    if (d2 < 1) h += hill.height * (1 - d2) * (1 - d2);
  }
  // Flat in the yard and out at the edges.
  const float yard = outside(x, z, -kYardX, kYardNear, kYardX, kYardFar);
  const float edge = std::min({x - lo_x_, hi_x_ - x, z - lo_z_, hi_z_ - z});
  return h * smoothstep(0, kYardFade, yard) * smoothstep(0, kEdgeFade, edge);
}

float LevelLand::graded(float x, float z) const {
  float h = natural(x, z);
  for (const Grade& g : grades_) {
    const float w = 1 - smoothstep(0, kFieldFade, outside(x, z, g.x0, g.z0, g.x1, g.z1));
    h += (g.height - h) * w;
  }
  return h;
}

namespace {

// A channel's banks slope down over this much either side of its water.
constexpr float kChannelBank = 2.5f;

}  // namespace

float to_line(const std::vector<GroundPoint>& line, float x, float z) {
  float best = 1e30f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const GroundPoint a = line[i - 1], b = line[i];
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    const float t =
        len2 > 1e-6f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, length_of(x - (a.x + dx * t), z - (a.z + dz * t)));
  }
  return best;
}

float LevelLand::from_channel(float x, float z, bool fords) const {
  float best = 1e30f;
  for (const Stream& s : streams_)
    if (fords || s.crossing != CrossingKind::ford)
      best = std::min(best, to_line(s.line, x, z) - s.width / 2 - kChannelBank);
  for (const Pond& p : ponds_) best = std::min(best, std::hypot(x - p.x, z - p.z) - p.radius - 2);
  return best;
}

float LevelLand::channel(float x, float z) const {
  float cut = 0;
  for (const Pond& p : ponds_) {
    const float d = std::hypot(x - p.x, z - p.z);
    cut = std::max(cut, kPondDepth * (1 - smoothstep(p.radius * 0.6f, p.radius + 2, d)));
  }
  for (const Stream& s : streams_) {
    const float d = to_line(s.line, x, z);
    if (s.crossing != CrossingKind::ford) {
      cut = std::max(cut,
                     kChannelDepth * (1 - smoothstep(s.width / 2, s.width / 2 + kChannelBank, d)));
      continue;
    }
    if (d > s.width / 2 + std::max(kChannelBank, kFordRamp)) continue;
    // Off the road the ford's channel is a stream's; on it the bed rises to a wading depth and
    // its banks ease out into ramps the heaviest trolley climbs.
    const float off = kFordDepth * (1 - smoothstep(s.width / 2, s.width / 2 + kChannelBank, d));
    const float on = kFordDip * (1 - smoothstep(s.width / 2, s.width / 2 + kFordRamp, d));
    float road = 0;
    if (road_.size() >= 2) {
      const float edge = road_half_ + kShoulder;
      road = 1 - smoothstep(edge, edge + kChannelBank, road_at(x, z, edge + kChannelBank).distance);
    }
    cut = std::max(cut, off + (on - off) * road);
  }
  return cut;
}

std::vector<looks::WaterPoint> LevelLand::water_line(std::size_t index) const {
  std::vector<looks::WaterPoint> out;
  const Stream& s = streams_.at(index);
  const bool ford = s.crossing == CrossingKind::ford;
  const float widest = s.width / 2 + (ford ? kFordWet : kChannelBank);
  // How far from (x, z) along (ux, uz) the drawn land stays below `level`; the water's edge
  // then tucks this far under the bank, so that no gap shows between them.
  constexpr float kFeel = 0.25f, kTuck = 0.3f;
  auto reach = [&](float x, float z, float ux, float uz, float level) {
    float r = 0;
    while (r < widest && height_on_grid(x + ux * (r + kFeel), z + uz * (r + kFeel)) < level)
      r += kFeel;
    return r > 0 ? std::min(widest, r + kTuck) : 0.0f;
  };
  for (std::size_t i = 1; i < s.line.size(); ++i) {
    const GroundPoint a = s.line[i - 1], b = s.line[i];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    if (len < 1e-3f) continue;
    const float ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
    const int n = std::max(1, static_cast<int>(std::ceil(len / (kGridStep / 2))));
    for (int k = out.empty() ? 0 : 1; k <= n; ++k) {
      const float t = static_cast<float>(k) / n;
      const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
      const float level = ford ? surface(x, z) - kFordWaterDrop : height(x, z) + kWaterDepth;
      // Left of the way is (-uz, ux).
      out.push_back({{x, level, z}, reach(x, z, -uz, ux, level), reach(x, z, uz, -ux, level)});
    }
  }
  return out;
}

float LevelLand::height(float x, float z) const {
  return surface(x, z) - channel(x, z);
}

LevelLand::RoadHit LevelLand::road_at(float x, float z, float reach) const {
  RoadHit hit{reach, 0};
  const int cx = static_cast<int>(std::floor((x - lo_x_) / cell_));
  const int cz = static_cast<int>(std::floor((z - lo_z_) / cell_));
  if (cx < 0 || cz < 0 || cx >= cells_x_ || cz >= cells_z_) return hit;
  const auto square = static_cast<std::size_t>(cz * cells_x_ + cx);
  for (std::uint32_t k = near_first_[square]; k < near_first_[square + 1]; ++k) {
    const RoadPoint& a = road_[near_[k] - 1];
    const RoadPoint& b = road_[near_[k]];
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    if (len2 < 1e-6f) continue;
    const float t = std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f);
    const float ex = x - (a.x + dx * t), ez = z - (a.z + dz * t);
    const float d = length_of(ex, ez);
    if (d >= hit.distance) continue;
    hit.distance = d;
    // Left of travel along (dx, dz) is (-dz, dx); ahead is +z, right +x.
    const float left = (ex * -dz + ez * dx) / std::sqrt(len2);
    hit.height = a.height + (b.height - a.height) * t + (a.bank + (b.bank - a.bank) * t) * left;
  }
  return hit;
}

float LevelLand::surface(float x, float z) const {
  float h = graded(x, z);
  if (road_.size() < 2 || flat_) return h;
  // The nearest point of the road's middle line, and which side of it (x, z) lies; beyond the
  // road's fade the land is its own.
  const RoadHit road = road_at(x, z, road_half_ + kShoulder + kRoadFade);
  const float w =
      1 - smoothstep(road_half_ + kShoulder, road_half_ + kShoulder + kRoadFade, road.distance);
  return h + (road.height - h) * w;
}

HeightField LevelLand::frame() const {
  return frame_;
}

float LevelLand::height_on_grid(float x, float z) const {
  const HeightField& f = frame_;
  const float gx = std::clamp((x - f.x0) / f.step, 0.0f, static_cast<float>(f.cols - 1));
  const float gz = std::clamp((z - f.z0) / f.step, 0.0f, static_cast<float>(f.rows - 1));
  const int i = std::min(static_cast<int>(gx), f.cols - 2);
  const int j = std::min(static_cast<int>(gz), f.rows - 2);
  // The three corners of the triangle, as HeightField::height_at cuts the square.
  HeightField corners;
  corners.x0 = f.x0 + static_cast<float>(i) * f.step;
  corners.z0 = f.z0 + static_cast<float>(j) * f.step;
  corners.step = f.step;
  corners.cols = corners.rows = 2;
  const bool upper = gz - static_cast<float>(j) > gx - static_cast<float>(i);
  const float h00 = height(corners.x0, corners.z0);
  const float h11 = height(corners.x0 + f.step, corners.z0 + f.step);
  const float h10 = upper ? 0 : height(corners.x0 + f.step, corners.z0);
  const float h01 = upper ? height(corners.x0, corners.z0 + f.step) : 0;
  corners.heights = {h00, h10, h01, h11};
  return corners.height_at(x, z);
}

HeightField LevelLand::make_frame() const {
  HeightField f;
  f.step = std::max(kGridStep, std::max(hi_x_ - lo_x_, hi_z_ - lo_z_) / (kMostSamples - 1));
  f.cols = static_cast<int>(std::ceil((hi_x_ - lo_x_) / f.step)) + 1;
  f.rows = static_cast<int>(std::ceil((hi_z_ - lo_z_) / f.step)) + 1;
  f.x0 = lo_x_;
  f.z0 = lo_z_;
  return f;
}

float block_footing(const LevelGround& ground, const Block& b) {
  // Sunk this far below the land, metres.
  constexpr float kFooting = 0.05f;
  const float c = std::cos(b.angle / kDegrees), s = std::sin(b.angle / kDegrees);
  float low = ground.height(b.base.x, b.base.z);
  for (float u : {-0.5f, 0.5f})
    for (float v : {-0.5f, 0.5f}) {
      const float x = u * b.base.width, z = v * b.base.depth;
      low = std::min(low, ground.height(b.base.x + x * c + z * s, b.base.z - x * s + z * c));
    }
  return low - kFooting;
}

LevelGround level_ground(const LevelLayout& l) {
  // What the land is made from, hashed: the same layout meets its land of the last load.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  mix(static_cast<float>(l.level));
  mix(static_cast<float>(l.ground.seed));
  mix(l.ground.relief);
  for (const Hill& hill : l.ground.hills) {
    for (float v : {hill.x, hill.z, hill.radius, hill.height}) mix(v);
  }
  mix(l.road_width.value_or(-1));
  for (const GroundPoint& p : l.route) {
    mix(p.x);
    mix(p.z);
  }
  for (const FieldGrid& f : l.fields)
    for (float v : {f.x, f.z, static_cast<float>(f.cols), static_cast<float>(f.rows), f.step})
      mix(v);
  for (const auto& box : {l.finish, l.plow})
    if (box)
      for (float v : {box->x, box->z, box->width, box->depth}) mix(v);
  for (const Block& b : l.blocks)
    for (float v : {b.base.x, b.base.z, b.base.width, b.base.depth}) mix(v);
  for (const Pond& pond : l.ponds)
    for (float v : {pond.x, pond.z, pond.radius}) mix(v);
  for (const Stream& stream : l.streams) {
    mix(stream.width);
    mix(static_cast<float>(stream.crossing));
    for (const GroundPoint& p : stream.line) {
      mix(p.x);
      mix(p.z);
    }
  }
  static std::map<std::uint64_t, LevelGround> made;
  LevelGround& ground = made[h];
  if (!ground.shape) {
    auto shape = std::make_shared<const LevelLand>(l);
    ground.shape = shape;
    ground.land = std::make_shared<const LazyHeightField>(
        shape->frame(), [shape](float x, float z) { return shape->height(x, z); });
    for (std::size_t i = 0; i < l.streams.size(); ++i)
      ground.waters.push_back(looks::water_mesh([shape, i] { return shape->water_line(i); }));
  }
  return ground;
}

}  // namespace furrow::scenes
