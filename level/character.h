#pragma once
// The driver on foot, on the walking character: notes whether the character stands in the
// tractor's entry zone, swaps between walking and driving at the enter/exit control, and offers
// its own pause panel. Its start marks that a level has been played, for the menu's banners.

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "state/statics.h"

namespace furrow {

class character : public Script, public character_statics {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// The vehicle camera rig; active while driving.
  GameObject* drive_cam = nullptr;
  /// The driving controls' canvas; active while driving.
  GameObject* drive_canvus = nullptr;
  /// The walking character; active while on foot.
  GameObject* characterr = nullptr;
  /// Where the character steps out of the tractor.
  GameObject* swanpoint = nullptr;
  VehicleController* spd = nullptr;
  GameObject* entering_button = nullptr;
  /// Moved to the spawn point when the player climbs out; carries the character.
  GameObject* mola = nullptr;
  GameObject* pasuse_pnl = nullptr;
  /// 1 = in the tractor, 0 = on foot.
  std::int32_t enter_count = 0;

  void start() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  void entr_exit_btn();
  void pause_btn();
  void resume();
  void restart_btn();
  void gameplaytomainmanu();
};

}  // namespace furrow
