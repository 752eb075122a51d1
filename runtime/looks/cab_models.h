#pragma once
// The tractor's cab as the driver sees it from the seat: the seat, the dashboard with its speed
// dial, and the two parts that move with the drive, the dial's needle and the steering wheel.
// In the tractor's frame (models.h), except the moving parts, which turn about their own z axis
// at their hub.

#include "platform/look_kit.h"
#include "runtime/looks/mesh_builder.h"

namespace furrow::looks {

/// Seat, dashboard with the dial's face, and the steering column.
MeshData cab_interior();
/// The needle, pointing up its local y from the hub.
MeshData dial_needle();
/// Rim, spokes and hub in the local xy plane, facing the driver along -z.
MeshData steering_wheel();

}  // namespace furrow::looks
