#pragma once
// The looks of the things on the way (gates, village houses, parked machines, orchards, the
// barn yard), made by the runtime's generators on first use and kept for the run, one per look
// and size.

#include "platform/assets.h"

namespace furrow::looks {

MeshId road_gate_leaf_mesh(float length);
MeshId gate_post_mesh();
MeshId village_house_mesh(int variant, float length, float depth, float height);
/// Its windows' panes, lit; drawn in lamp_light().
MeshId house_lights_mesh(float length, float depth, float height);
/// Light of its own, as a lamp gives after dark.
MaterialId lamp_light();
MeshId garden_wall_mesh(float length, float thickness, float height);
/// 0 a tractor, 1 a combine, 2 a trailer.
MeshId parked_machine_mesh(int kind, float width, float length, float height);
MeshId fruit_tree_mesh(int variant);
MeshId barn_mesh(float width, float depth, float height);
MeshId silo_mesh(float radius, float height);
/// The barn yard's concrete, laid on the ground as a road is.
MaterialId yard_concrete();

}  // namespace furrow::looks
