#pragma once
// Harvesting, on the tractor: counts the field patches that the tractor drives over, one
// counter and progress slider per kind, and wins the level when a counter reaches its limit.
// Also hides the route's arrows and fades out its checkpoints as they are passed.

#include "level/camrotation.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace furrow {

struct CropKind;

class forcrops : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  std::int32_t dirt_count = 0;
  std::int32_t cutton_count = 0;
  std::int32_t greenwhetes_count = 0;
  std::int32_t whetes_count = 0;
  std::int32_t rice_count = 0;
  std::int32_t grice_count = 0;
  GameObject* rc_canvas = nullptr;
  GameObject* minimape = nullptr;
  VehicleCamera* rc = nullptr;
  camrotation* camroration = nullptr;
  GameObject* compelete_panel = nullptr;
  Slider* dirt_s = nullptr;
  Slider* cutton_s = nullptr;
  Slider* rice_s = nullptr;
  Slider* greenwhetes_s = nullptr;
  Slider* whetes_s = nullptr;
  Slider* grice_s = nullptr;
  GameObject* tractore = nullptr;
  GameObject* simple_canvus = nullptr;

  void on_trigger_enter(Collider& other) override;

  /// The win's end view: 3 s of orbit camera, then the frozen level-complete panel.
  Sequence loadform();

 private:
  void enter_patch(const CropKind& kind, GameObject& patch);
  void ploughing_completion();
  void harvest_completion();
};

}  // namespace furrow
