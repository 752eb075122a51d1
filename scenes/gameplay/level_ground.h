#pragma once
// The land of a level, worked out from its layout: rolling ground from its seed and relief with
// its hills on top, flat in the farmyard and out at the edges (where the farm's far grass goes
// on to the horizon), each field and its headlands graded level, and the road graded into the
// slope: level across, its climbs and dips eased along it, and banked in the bends, the outside
// higher.
//
// `height_on_grid` is the land at any point as it is drawn and driven, worked out from the three
// samples round it, for standing things on it while the scene is built; `level_ground` gives it
// sampled on the grid that is both driven and drawn, made
// only when the level is played (a level scene holds all twenty levels) and kept for the run,
// so that a restart reuses it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/ground.h"
#include "platform/look_kit.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

class LevelLand {
 public:
  explicit LevelLand(const LevelLayout& layout);

  /// The land's height at world (x, z), metres.
  float height(float x, float z) const;
  /// The same as drawn and driven: across the grid's triangle that holds (x, z), from its
  /// corners.
  float height_on_grid(float x, float z) const;
  /// The land with its road, before any stream's channel is cut: where a bridge's deck lies.
  float surface(float x, float z) const;
  /// How deep a stream's channel is cut below the land round it, and how deep its water runs.
  static constexpr float kChannelDepth = 1.7f;
  static constexpr float kWaterDepth = 0.6f;
  /// A ford's channel is shallower, its water this far below the land round it; where the road
  /// crosses it, the road dips this far into it over ramps this long, so that a tractor wades
  /// through a hand's depth of water.
  static constexpr float kFordDepth = 0.9f;
  static constexpr float kFordWaterDrop = 0.35f;
  static constexpr float kFordDip = 0.6f;
  static constexpr float kFordRamp = 12;
  /// On the road the ford's water reaches this far up each ramp past the stream's width.
  static constexpr float kFordWet = 5.3f;
  /// The water of stream `index`: its middle line every few metres at its surface, and how far
  /// it reaches to each side there: as far as the drawn land lies below it, a little under the
  /// banks, and no wider than its channel (a ford's, on the road, its dip).
  std::vector<looks::WaterPoint> water_line(std::size_t index) const;
  /// A pond's water lies this far below the land round it, and its hollow this deep.
  static constexpr float kPondDrop = 0.9f;
  static constexpr float kPondDepth = 2.5f;
  /// How far (x, z) lies from the nearest stream's or pond's bank top (below 0 inside); with
  /// `fords` false, fords are left out.
  float from_channel(float x, float z, bool fords = true) const;

  /// The grid the land is sampled on, without its samples: the level's content and the trees
  /// round it, and a margin.
  HeightField frame() const;
  /// Whether the land is flat everywhere (no relief, no hills).
  bool flat() const { return flat_; }

 private:
  struct RoadPoint {
    float x, z;
    /// The road's height on its middle line, and its cross fall: metres of rise per metre
    /// to the left of travel.
    float height, bank;
  };
  struct Grade {
    float x0, z0, x1, z1, height;
  };
  float natural(float x, float z) const;
  /// The nearest point of the road's middle line to (x, z), if any lies within `reach`: how far,
  /// and the road's height there with its bank.
  struct RoadHit {
    float distance, height;
  };
  RoadHit road_at(float x, float z, float reach) const;
  float channel(float x, float z) const;
  HeightField make_frame() const;
  void file_road();
  float graded(float x, float z) const;

  GroundSpec spec_;
  float lo_x_ = 0, hi_x_ = 0, lo_z_ = 0, hi_z_ = 0;
  std::vector<Grade> grades_;
  std::vector<RoadPoint> road_;
  std::vector<Stream> streams_;
  std::vector<Pond> ponds_;
  float road_half_ = 0;
  /// The road's pieces near each square of a coarse grid over the land, so that a point looks
  /// only at those: the first piece of each square's list in `near_first_`, then the list.
  float cell_ = 16;
  int cells_x_ = 0, cells_z_ = 0;
  std::vector<std::uint32_t> near_first_, near_;
  bool flat_ = true;
  HeightField frame_;
};

/// How far (x, z) lies from the line through `line`'s points.
float to_line(const std::vector<GroundPoint>& line, float x, float z);

/// A level's land, worked out and on its grid: the same for the same layout all run long.
struct LevelGround {
  std::shared_ptr<const LevelLand> shape;
  std::shared_ptr<const LazyHeightField> land;
  float height(float x, float z) const { return shape->height_on_grid(x, z); }
  /// The water of each of the level's streams, for its look.
  std::vector<MeshId> waters;
};
LevelGround level_ground(const LevelLayout& layout);

/// Where a block standing on `ground` has its foot: a little below the lowest of the land under
/// its corners and middle, so that a slope shows no gap under it.
float block_footing(const LevelGround& ground, const Block& b);

}  // namespace furrow::scenes
