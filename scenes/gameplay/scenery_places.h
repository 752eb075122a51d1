#pragma once
// Where the scenery of a level stands, worked out from its layout alone (the same every time):
// the farm gates across its road, and every solid piece of the rest, each a box on the ground
// with what it is.
//
// - A gate spans the road between its fences, square across the route, its two leaves hung at
//   the fences.
// - A street's houses stand back beyond the road's fences, their fronts to the road, garden
//   walls between them; where the road bends a house that would reach the fence, a stream, a
//   pond or another house is left out, so a street never narrows the road.
// - An orchard's trees stand on their grid; those too near the road, in water or on the finish
//   are left out.
// - A barn yard's barn closes the road's end beyond the finish, its doors to it; its silos stand
//   beyond the fence on its side, beside the finish.

#include <vector>

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// The point `along` metres along `route` from its first point, and the route's direction
/// there, a unit vector on the ground; past either end, its end.
struct RoutePlace {
  float x = 0, z = 0, dx = 0, dz = 1;
};
RoutePlace route_place(const std::vector<GroundPoint>& route, float along);
float route_length(const std::vector<GroundPoint>& route);
/// Whether the route keeps one direction (within a degree) from `from` to `to` metres along it.
bool route_straight(const std::vector<GroundPoint>& route, float from, float to);

/// A farm gate: the middle of its span, the heading of the route through it (degrees, +z
/// towards +x) and the width between the fences.
struct GatePlace {
  float x = 0, z = 0, heading = 0, width = 0;
};
std::vector<GatePlace> gate_places(const LevelLayout& layout);

enum class SceneryKind { house, wall, tractor, combine, trailer, fruit_tree, barn, silo };
inline constexpr std::size_t kSceneryKinds = 8;

/// A solid piece of scenery: its box (width along its own x, depth along its own z, turned
/// `angle` degrees), what it is, and which of the kind's looks it wears.
struct SceneryPiece {
  SceneryKind kind = SceneryKind::house;
  Block box;
  int variant = 0;
  /// Pieces of one line (a street's side) share a group.
  int group = 0;
};
std::vector<SceneryPiece> scenery_pieces(const LevelLayout& layout);

/// Everything on the level a tractor can run into: its obstacles (level_obstacles.h) and the
/// solid pieces of its scenery. A farm gate opens before the tractor is there, so it is none.
std::vector<Block> level_solids(const LevelLayout& layout);

/// The ground each group of scenery takes (a street, an orchard, the yard, a machine), with a
/// margin: where the level's wild trees do not grow.
std::vector<GroundBox> scenery_areas(const LevelLayout& layout);

/// Where a yard's barn stands along its road past the route's end, metres: the fence that
/// closes the road, the barn's front; and how wide the barn is.
struct YardPlace {
  float fence = 0, barn_front = 0, barn_width = 0;
};
YardPlace yard_place(const LevelLayout& layout);

/// How far the half of a road reaches from its route to the outer face of its fence.
float road_reach(const LevelLayout& layout);

}  // namespace furrow::scenes
