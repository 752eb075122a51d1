#pragma once
// The solid obstacles of a level as boxes standing on the ground: its blocks, sheds and hay
// stacks as written, its fence runs cut into straight lengths, and the fences of its road.
//
// A road is fenced on both sides of the route at half its width, with mitred corners so the
// fence has no gap, from the route's first point, which is the road's open mouth, to past the
// finish zone, where a fence across closes it: the finish is reached only along the road. A
// narrow bridge's road closes in to it, and a fence across the land ends at each side of a
// cattle grid.

#include <vector>

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// Fence lengths: 1.2 m high, 0.3 m thick.
constexpr float kFenceHeight = 1.2f;
constexpr float kFenceThickness = 0.3f;

std::vector<Block> level_obstacles(const LevelLayout& layout);

/// The two fence lines of a road along `route`, `width` apart, run on `past_end` metres beyond
/// the route's last point: left first, then right, as seen driving the route.
std::vector<std::vector<GroundPoint>> road_sides(const std::vector<GroundPoint>& route, float width,
                                                 float past_end);

}  // namespace furrow::scenes
