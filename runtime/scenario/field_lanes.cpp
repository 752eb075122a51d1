#include "runtime/scenario/field_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/math.h"

namespace furrow::scenario {

namespace {

// Steps of the search for an order of wide turns; fields have a dozen lanes or so.
constexpr int kSearchBudget = 20000;

struct Arc {
  float cx, cz, radius, from, to;
};

// Points of a turn laid in its own frame: starting at 0 0 moving along +b, ending at `d` 0
// moving along -b, with d >= 0; the first point is left out.
class Turn {
 public:
  Turn(float d, float radius, float step) : radius_(radius), step_(step) {
    const float r = radius;
    if (d >= 2 * r) {
      arc({r, 0, r, kPi, kPi / 2});
      arc({d - r, 0, r, kPi / 2, 0});
    } else {
      // Out and away first, round past the far lane, and back in: three arcs that touch.
      const float h = std::sqrt(4 * r * r - (d / 2 + r) * (d / 2 + r));
      const float phi = std::atan2(h, d / 2 + r);
      arc({-r, 0, r, 0, phi});
      arc({d / 2, h, r, phi + kPi, -phi});
      arc({d + r, 0, r, kPi - phi, kPi});
    }
  }
  const std::vector<PathPoint>& points() const { return points_; }

 private:
  void arc(const Arc& a) {
    const float sweep = a.to - a.from;
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) * radius_ / step_)));
    for (int i = 1; i <= steps; ++i) {
      const float angle = a.from + sweep * static_cast<float>(i) / static_cast<float>(steps);
      points_.push_back({a.cx + a.radius * std::cos(angle), a.cz + a.radius * std::sin(angle)});
    }
  }

  float radius_, step_;
  std::vector<PathPoint> points_;
};

class Planner {
 public:
  Planner(const FieldArea& area, const LaneTuning& tuning) : tuning_(tuning) {
    const float width = std::max(0.0f, area.max_x - area.min_x);
    const int count = std::max(1, static_cast<int>(std::ceil(width / tuning.sweep_width - 1e-4f)));
    const float centre = (area.min_x + area.max_x) / 2;
    for (int i = 0; i < count; ++i)
      lanes_.push_back(centre + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) *
                                    tuning.sweep_width);
    driven_.assign(lanes_.size(), false);
    low_ = area.min_z - tuning.lead;
    high_ = area.max_z + tuning.lead;
  }

  std::vector<PathPoint> plan(PathPoint from, bool up) {
    out_.push_back(from);
    const float entry = up ? low_ : high_;
    const bool before_field = up ? from.z <= entry : from.z >= entry;
    if (!before_field) {
      // Already over the field or past it: run on to the headland ahead and turn from there.
      out_.push_back({from.x, up ? std::max(from.z, high_) : std::min(from.z, low_)});
    }
    const std::vector<std::size_t> order = lane_order(from.x, before_field);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0 || !before_field) {
        turn(out_.back(), lanes_[order[i]], up);
        up = !up;
      }
      lane(order[i], up);
    }
    return std::move(out_);
  }

 private:
  bool wide_apart(float a, float b) const {
    return std::fabs(a - b) >= 2 * tuning_.turn_radius - 1e-3f;
  }

  // The lanes in driving order: every step a turning circle wide where such an order exists
  // (searched depth first, nearest lanes first), else nearest first. A tractor coming up to
  // the field starts on the lane nearest to it; one on a headland turns into the nearest lane
  // it can reach.
  std::vector<std::size_t> lane_order(float x, bool straight_in) const {
    std::vector<std::size_t> by_distance(lanes_.size());
    for (std::size_t i = 0; i < lanes_.size(); ++i) by_distance[i] = i;
    std::stable_sort(by_distance.begin(), by_distance.end(), [&](std::size_t a, std::size_t b) {
      return std::fabs(lanes_[a] - x) < std::fabs(lanes_[b] - x);
    });
    std::vector<std::size_t> order;
    std::vector<bool> used(lanes_.size(), false);
    int budget = kSearchBudget;
    for (std::size_t first : by_distance) {
      if (!straight_in && !wide_apart(lanes_[first], x)) continue;
      order = {first};
      used.assign(lanes_.size(), false);
      used[first] = true;
      if (search(order, used, budget)) return order;
      if (straight_in) break;
    }
    // No order with wide turns only: take the nearest lane each time.
    order.clear();
    used.assign(lanes_.size(), false);
    float at = x;
    for (std::size_t n = 0; n < lanes_.size(); ++n) {
      std::size_t best = lanes_.size();
      for (bool wide_only : {!straight_in || n > 0, false}) {
        for (std::size_t i = 0; i < lanes_.size(); ++i) {
          if (used[i] || (wide_only && !wide_apart(lanes_[i], at))) continue;
          if (best == lanes_.size() || std::fabs(lanes_[i] - at) < std::fabs(lanes_[best] - at))
            best = i;
        }
        if (best != lanes_.size()) break;
      }
      used[best] = true;
      order.push_back(best);
      at = lanes_[best];
    }
    return order;
  }

  bool search(std::vector<std::size_t>& order, std::vector<bool>& used, int& budget) const {
    if (order.size() == lanes_.size()) return true;
    if (--budget < 0) return false;
    const float at = lanes_[order.back()];
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < lanes_.size(); ++i)
      if (!used[i] && wide_apart(lanes_[i], at)) next.push_back(i);
    std::stable_sort(next.begin(), next.end(), [&](std::size_t a, std::size_t b) {
      return std::fabs(lanes_[a] - at) < std::fabs(lanes_[b] - at);
    });
    for (std::size_t i : next) {
      used[i] = true;
      order.push_back(i);
      if (search(order, used, budget)) return true;
      order.pop_back();
      used[i] = false;
    }
    return false;
  }

  // Drives lane i from the headland it starts at to the other one.
  void lane(std::size_t i, bool up) {
    driven_[i] = true;
    out_.push_back({lanes_[i], up ? low_ : high_});
    out_.push_back({lanes_[i], up ? high_ : low_});
  }

  // From `at`, heading along +z when `up`, round to x = `to` heading back.
  void turn(PathPoint at, float to, bool up) {
    const float side = to >= at.x ? 1.0f : -1.0f;
    const float ahead = up ? 1.0f : -1.0f;
    const Turn t(std::fabs(to - at.x), tuning_.turn_radius, tuning_.turn_step);
    for (const PathPoint& p : t.points()) out_.push_back({at.x + side * p.x, at.z + ahead * p.z});
  }

  LaneTuning tuning_;
  std::vector<float> lanes_;
  std::vector<bool> driven_;
  float low_ = 0, high_ = 0;
  std::vector<PathPoint> out_;
};

}  // namespace

std::vector<PathPoint> plan_lanes(const FieldArea& area, PathPoint from, bool up,
                                  const LaneTuning& tuning) {
  return Planner(area, tuning).plan(from, up);
}

float headland_reach(const LaneTuning& tuning) {
  return tuning.turn_radius;
}

}  // namespace furrow::scenario
