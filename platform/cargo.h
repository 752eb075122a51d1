#pragma once
// A trolley's load: a few pieces resting on its bed, each a body of its own (its object's box
// collider and Rigidbody mass), a child of the trolley it rides on. Hard cornering, a knock or a
// jack-knife can throw some off; what falls stays where it fell, light enough for the tractor
// to push aside. The physics step counts the share still on the bed on the tractor's
// VehicleController.

#include "platform/object.h"

namespace furrow {

/// A water load is the tanker's tank itself: no body, but water that sloshes with the trolley's
/// starts, stops and turns and slops out of the hatch when it swings too far; its object is
/// where the hatch is, and a ParticleEmitter there (if any) splashes while it slops.
enum class CargoKind { sack, crate, bale, log, water };

class Cargo : public Component {
 public:
  CargoKind kind() const { return kind_; }
  void set_kind(CargoKind kind) { kind_ = kind; }

 private:
  CargoKind kind_ = CargoKind::sack;
};

}  // namespace furrow
