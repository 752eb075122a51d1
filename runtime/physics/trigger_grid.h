#pragma once
// The broadphase of the static trigger boxes: a uniform grid over the ground (x, z), built once
// per scene load. A query visits only the cells under the moving box, so thousands of field
// patches cost a handful of checks per mover and step, and static boxes never meet each other.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/physics/oriented_box.h"

namespace furrow::runtime {

class TriggerGrid {
 public:
  /// Files each box under every cell its bounds cover; the indices are positions in `boxes`.
  /// The cell size is `cell` metres unless that would make the grid or its filings too many:
  /// whatever the boxes, the grid stays within about a million cells and eight million
  /// filings (or one filing per box).
  void build(const std::vector<Bounds>& boxes, float cell = 4.0f);

  /// Indices of the boxes whose bounds overlap `query`, each once, in ascending order.
  void query(const Bounds& query, std::vector<std::size_t>& out) const;

  float cell_size() const { return cell_; }
  std::size_t cell_count() const { return starts_.size() - 1; }
  /// How many (cell, box) pairs the grid holds.
  std::size_t filing_count() const { return entries_.size(); }

 private:
  std::vector<Bounds> bounds_;
  float cell_ = 4.0f;
  float origin_x_ = 0, origin_z_ = 0;
  int cols_ = 0, rows_ = 0;
  /// Cell c holds entries_[starts_[c] .. starts_[c + 1]).
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> entries_;
  /// Marks boxes already reported by the current query (boxes spanning several cells).
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t stamp_ = 0;

  int col_of(float x) const;
  int row_of(float z) const;
};

}  // namespace furrow::runtime
