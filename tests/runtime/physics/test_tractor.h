#pragma once
// A tractor for the physics tests: at the origin facing +z, its engine running, its body a
// 3 x 3 x 5 m box standing on its wheels.

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace furrow::runtime {

inline GameObject& test_tractor() {
  GameObject& tractor = create_object("tractor");
  tractor.add_component<Rigidbody>();
  auto& body = tractor.add_component<BoxCollider>();
  body.set_size({3, 3, 5});
  body.set_center({0, 2.1f, 0});
  tractor.add_component<VehicleController>().set_engine_running(true);
  return tractor;
}

}  // namespace furrow::runtime
