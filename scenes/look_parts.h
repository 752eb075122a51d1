#pragma once
// What the scene builders' look files share: putting a model on an object, a part on a child,
// a trolley with its wheels, the sun and the ground.

#include <string>

#include "platform/engine.h"
#include "platform/look_kit.h"
#include "platform/looks.h"
#include "platform/vehicle.h"
#include "platform/vehicle_layout.h"

namespace furrow::scenes {

/// Gives `o` a mesh renderer (its own, or a new one) showing `mesh` in `material` (plain paint
/// by default).
MeshRenderer& show(GameObject& o, MeshId mesh, MaterialId material = {});
/// A new child at `at` showing `mesh`.
GameObject& part(GameObject& parent, std::string name, Vec3 at, MeshId mesh,
                 MaterialId material = {});
/// The pair of wheels of `axle`, rolling with `carrier`; they turn with `vehicle`'s steering when
/// `steers`.
void wheels(GameObject& carrier, const VehicleController* vehicle, MeshId mesh,
            const AxleSpec& axle, bool steers);
/// The tractor's four wheels on `tractor`, the front ones steered by `vehicle` when it is given.
void tractor_wheels(GameObject& tractor, const VehicleController* vehicle);
/// Trolley `number` (1 to 5) on `o`, with its wheels.
void dress_trolley(GameObject& o, int number);
/// The sun high over the farm, and the grass to the horizon.
void dress_sky_and_ground();

}  // namespace furrow::scenes
