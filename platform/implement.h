#pragma once
// The implement a tractor works a field with, as the physics step feels it: while lowered (its
// animator's `lower` parameter set last), a plough or a header drags through the crop with a
// draught that grows with speed, so that at full throttle the tractor tops out near
// `top_kmh`. The scene builders put one on the tractor; the physics step writes back how hard
// the engine labours and whether the implement is working a patch now.

#include <string>

#include "platform/components.h"
#include "platform/looks.h"
#include "platform/object.h"

namespace furrow {

class ImplementDraught : public Component {
 public:
  const Animator* animator = nullptr;
  std::string lower = "down";
  /// The object whose box sweeps the patches.
  const GameObject* implement = nullptr;
  /// Full-throttle speed with the implement lowered, km/h.
  float top_kmh = 12;
  /// Soil or chaff thrown up behind it, at `spray_rate` particles a second while it works a
  /// patch and at none otherwise.
  ParticleEmitter* spray = nullptr;
  float spray_rate = 30;

  bool lowered() const { return animator && animator->last_raised() == lower; }
  /// Written by the physics step: the share of the engine's pull the draught takes (0..1), and
  /// whether the implement took a patch a moment ago.
  float labour() const { return labour_; }
  void set_labour(float share) { labour_ = share; }
  bool working() const { return working_; }
  void set_working(bool working) { working_ = working; }

 private:
  float labour_ = 0;
  bool working_ = false;
};

}  // namespace furrow
