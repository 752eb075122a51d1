#pragma once
// The models of the things on the way: a road gate's leaf and its post, village houses and
// garden walls, parked machines, fruit trees, the yard's barn and silos. Built with MeshBuilder
// like the farm's other models (models.h): each stands on y = 0 and faces +z.

#include "runtime/looks/mesh_builder.h"

namespace furrow::looks {

/// A wooden five-bar gate leaf `length` long along x, centred on the origin.
MeshData road_gate_leaf(float length);
MeshData gate_post();
/// A house `length` wide (along x, its front to +z), `depth` deep, `height` to its ridge, in
/// the paint of look `variant`.
MeshData village_house(int variant, float length, float depth, float height);
/// The panes of that house's windows, to be drawn lit over it after dark.
MeshData house_lights(float length, float depth, float height);
/// A dry-stone garden wall `length` long along x.
MeshData garden_wall(float length, float thickness, float height);
/// A parked tractor, combine or trailer (0, 1, 2) filling a box of `width` x `length` x
/// `height`, its nose to +z.
MeshData parked_machine(int kind, float width, float length, float height);
/// A fruit tree of look `variant` (apple, pear, plum); `far` leaves the fruit and the finer
/// faces off.
MeshData fruit_tree(int variant, bool far);
/// A barn `width` across its front (to +z), `depth` deep and `height` to its ridge.
MeshData barn(float width, float depth, float height);
MeshData silo(float radius, float height);

}  // namespace furrow::looks
