/*
 * Puts models on scene objects: one function sets a mesh on an object, another does so on a new
 * child, and the wheel code calls that once for each side of an axle. Tractor and trolley wheels
 * take their places from the vehicle specs, so the drawn axles follow that layout.
 */
#include "scenes/look_parts.h"

namespace furrow::scenes {

using looks::look_kit;

MeshRenderer& show(GameObject& o, MeshId mesh, MaterialId material) {
  // An existing renderer is reused, so a second call swaps the mesh instead of adding another
  // renderer.
  MeshRenderer* r = o.get_component<MeshRenderer>();
  if (!r) r = &o.add_component<MeshRenderer>();
  r->set_mesh(mesh);
  r->set_material(material.index ? material : look_kit().paint);
  return *r;
}

GameObject& part(GameObject& parent, std::string name, Vec3 at, MeshId mesh, MaterialId material) {
  GameObject& o = parent.create_child(std::move(name));
  o.transform().set_local_position(at);
  show(o, mesh, material);
  return o;
}

void wheels(GameObject& carrier, const VehicleController* vehicle, MeshId mesh,
            const AxleSpec& axle, bool steers) {
  // Side is -1, then 1: a half track of 0.8 puts the wheels at x -0.8 and 0.8, their centres one
  // radius up.
  for (int side = -1; side <= 1; side += 2) {
    GameObject& w =
        part(carrier, "wheel", {side * axle.half_track_m, axle.radius_m, axle.z_m}, mesh);
    // Both sides share one mesh, so the -x wheel is turned half round to face the other way.
    if (side < 0) w.transform().set_local_rotation(Quat::angle_axis(180, {0, 1, 0}));
    auto& look = w.add_component<WheelLook>();
    look.vehicle = vehicle;
    look.carrier = &carrier;
    look.radius_m = axle.radius_m;
    look.steers = steers;
  }
}

void tractor_wheels(GameObject& tractor, const VehicleController* vehicle) {
  const auto& kit = look_kit();
  wheels(tractor, vehicle, kit.rear_wheel, kTractorSpec.axles[1], false);
  // Without a vehicle there is no steering to follow, so the front wheels stay unsteered.
  wheels(tractor, vehicle, kit.front_wheel, kTractorSpec.axles[0], vehicle != nullptr);
}

void dress_trolley(GameObject& o, int number) {
  const auto& kit = look_kit();
  // Numbers count from 1 and the tables from 0: trolley 3 reads entry 2.
  show(o, kit.trolleys[number - 1]);
  const VehicleSpec& spec = kTrolleySpecs[static_cast<std::size_t>(number - 1)];
  for (int a = 0; a < spec.axle_count; ++a)
    wheels(o, nullptr, kit.trolley_wheels[number - 1], spec.axles[static_cast<std::size_t>(a)],
           false);
}

void dress_sky_and_ground() {
  const auto& kit = look_kit();
  GameObject& sun = create_object("sun");
  // High in the south-west, behind the tractor's start, so shadows fall ahead and to the right.
  sun.transform().set_local_rotation(Quat::angle_axis(-35, {0, 1, 0}) *
                                     Quat::angle_axis(52, {1, 0, 0}));
  auto& light = sun.add_component<Light>();
  light.colour = {1.0f, 0.93f, 0.8f};
  light.intensity = 2.3f;
  show(create_object("ground"), kit.ground, kit.grass).set_casts_shadow(false);
}

}  // namespace furrow::scenes
