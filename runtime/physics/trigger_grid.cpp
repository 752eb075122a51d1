#include "runtime/physics/trigger_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow::runtime {

namespace {
// Keeps the grid's memory bounded however far apart or however large the boxes are, whatever a
// level file says: the grid spans at most kReach metres each way (boxes beyond it are filed
// under the edge cells), and the cell grows until the grid has at most kMaxCells cells and the
// boxes at most kMaxEntries filings (or one each, once every box fits one cell).
constexpr float kReach = 1e6f;
constexpr double kMaxCells = 1 << 20;
constexpr double kMaxEntries = 1 << 23;
}  // namespace

void TriggerGrid::build(const std::vector<Bounds>& boxes, float cell) {
  bounds_ = boxes;
  seen_.assign(boxes.size(), 0);
  stamp_ = 0;
  cell_ = cell > 0 && std::isfinite(cell) ? cell : 4.0f;
  if (boxes.empty()) {
    cols_ = rows_ = 0;
    starts_.assign(1, 0);
    entries_.clear();
    return;
  }
  // fmin and fmax pass over a coordinate that is not a number.
  float min_x = std::numeric_limits<float>::infinity(), min_z = min_x;
  float max_x = -min_x, max_z = -min_x;
  for (const Bounds& b : boxes) {
    min_x = std::fmin(min_x, b.min.x);
    min_z = std::fmin(min_z, b.min.z);
    max_x = std::fmax(max_x, b.max.x);
    max_z = std::fmax(max_z, b.max.z);
  }
  min_x = std::clamp(min_x, -kReach, kReach);
  min_z = std::clamp(min_z, -kReach, kReach);
  max_x = std::clamp(max_x, min_x, kReach);
  max_z = std::clamp(max_z, min_z, kReach);
  origin_x_ = min_x;
  origin_z_ = min_z;
  const double span_x = static_cast<double>(max_x) - min_x;
  const double span_z = static_cast<double>(max_z) - min_z;
  cell_ = static_cast<float>(
      std::max({static_cast<double>(cell_), std::sqrt(span_x * span_z / kMaxCells),
                span_x / kMaxCells, span_z / kMaxCells}));
  const double entry_budget = std::max(kMaxEntries, 4.0 * static_cast<double>(boxes.size()));
  for (;;) {
    cols_ = static_cast<int>(span_x / cell_) + 1;
    rows_ = static_cast<int>(span_z / cell_) + 1;
    double filings = 0;
    for (const Bounds& b : boxes)
      filings +=
          (col_of(b.max.x) - col_of(b.min.x) + 1.0) * (row_of(b.max.z) - row_of(b.min.z) + 1.0);
    if (static_cast<double>(cols_) * rows_ <= kMaxCells && filings <= entry_budget) break;
    cell_ *= 2;
  }

  // Two passes, counting then filling, so every cell's list is one slice of a flat array.
  const std::size_t cells = static_cast<std::size_t>(cols_) * rows_;
  starts_.assign(cells + 1, 0);
  auto each_cell = [&](const Bounds& b, auto&& fn) {
    for (int r = row_of(b.min.z); r <= row_of(b.max.z); ++r)
      for (int c = col_of(b.min.x); c <= col_of(b.max.x); ++c)
        fn(static_cast<std::size_t>(r) * cols_ + c);
  };
  for (const Bounds& b : boxes) each_cell(b, [&](std::size_t c) { ++starts_[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
  entries_.resize(starts_[cells]);
  std::vector<std::uint32_t> fill(starts_.begin(), starts_.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    each_cell(boxes[i],
              [&](std::size_t c) { entries_[fill[c]++] = static_cast<std::uint32_t>(i); });
}

namespace {
// Clamped before the conversion: a box far off the grid, or at no number at all, reads as the
// nearest edge cell instead of an out-of-range integer.
int cell_index(float offset, float cell, int count) {
  const float f = std::floor(offset / cell);
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int>(f);
}
}  // namespace

int TriggerGrid::col_of(float x) const {
  return cell_index(x - origin_x_, cell_, cols_);
}

int TriggerGrid::row_of(float z) const {
  return cell_index(z - origin_z_, cell_, rows_);
}

void TriggerGrid::query(const Bounds& query, std::vector<std::size_t>& out) const {
  out.clear();
  if (cols_ == 0) return;
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  for (int r = row_of(query.min.z); r <= row_of(query.max.z); ++r)
    for (int c = col_of(query.min.x); c <= col_of(query.max.x); ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
      for (std::uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k) {
        const std::uint32_t i = entries_[k];
        if (seen_[i] == stamp_) continue;
        seen_[i] = stamp_;
        if (overlap(bounds_[i], query)) out.push_back(i);
      }
    }
  std::sort(out.begin(), out.end());
}

}  // namespace furrow::runtime
