#pragma once
// The controller of the level scene, on the tractor. It lays the chosen level out when the scene
// starts, offers the tractor's own controls (engine, arm, cameras, headlights, control mode,
// horn), keeps two HUD elements in step with the tractor every frame, and ends a trolley level
// in its finish zone. Pause, resume, restart, next level and the way back to the menu are its
// button operations too.

#include <array>

#include "level/camrotation.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "state/level_kinds.h"
#include "state/progress.h"
#include "state/statics.h"

namespace furrow {

class gameplay : public Script, public gameplay_statics {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  // Root objects of the twenty levels' content; all start inactive.
  GameObject* levelno1 = nullptr;
  GameObject* levelno2 = nullptr;
  GameObject* levelno3 = nullptr;
  GameObject* levelno4 = nullptr;
  GameObject* levelno5 = nullptr;
  GameObject* levelno6 = nullptr;
  GameObject* levelno7 = nullptr;
  GameObject* levelno8 = nullptr;
  GameObject* levelno9 = nullptr;
  GameObject* levelno10 = nullptr;
  GameObject* levelno11 = nullptr;
  GameObject* levelno12 = nullptr;
  GameObject* levelno13 = nullptr;
  GameObject* levelno14 = nullptr;
  GameObject* levelno15 = nullptr;
  GameObject* levelno16 = nullptr;
  GameObject* levelno17 = nullptr;
  GameObject* levelno18 = nullptr;
  GameObject* levelno19 = nullptr;
  GameObject* levelno20 = nullptr;
  GameObject* engine_start_btn = nullptr;
  /// The implement as hitched at the start, until the tractor reaches the "Plow" zone.
  GameObject* kara1 = nullptr;
  /// The implement once the "Plow" zone is reached.
  GameObject* kara2 = nullptr;
  VehicleController* eng = nullptr;
  /// Carries the mobile driving buttons.
  GameObject* cangroup = nullptr;
  GameObject* incamera = nullptr;
  GameObject* outcamera = nullptr;
  /// 0 = outside camera, 1 = inside camera.
  std::int32_t cameracount = 0;
  GameObject* pasuse_pnl = nullptr;
  /// Never shown: a level has no failure outcome.
  GameObject* fail_pnl = nullptr;
  GameObject* complete_pnl = nullptr;
  GameObject* drive_canvas = nullptr;
  GameObject* rc_canvas = nullptr;
  AudioSource* bushorn = nullptr;
  GameObject* headlight = nullptr;
  VehicleCamera* chase_cam = nullptr;
  VehicleCameraSettings* Rc = nullptr;
  GameObject* girag = nullptr;
  GameObject* door = nullptr;

 private:
  /// 0 = off, 1 = on.
  std::int32_t headlight_count = 0;

 public:
  VehicleCamera* rc = nullptr;
  VehicleController* spd = nullptr;
  /// The enter/exit control of the driver on foot.
  GameObject* entring_button = nullptr;
  Animator* craw_ani = nullptr;
  GameObject* crawbutton = nullptr;
  GameObject* cutton = nullptr;
  GameObject* whetes = nullptr;
  GameObject* rice = nullptr;
  GameObject* craw = nullptr;
  GameObject* arrow2 = nullptr;
  GameObject* animation = nullptr;
  GameObject* troli1 = nullptr;
  GameObject* troli2 = nullptr;
  GameObject* troli3 = nullptr;
  GameObject* troli4 = nullptr;
  GameObject* troli5 = nullptr;
  GameObject* main_troli = nullptr;
  GameObject* minimap = nullptr;
  AudioSource* startenginesound = nullptr;
  GameObject* end_partical = nullptr;
  camrotation* cam_rotation = nullptr;
  GameObject* slider_dirt = nullptr;
  GameObject* slider_cutton = nullptr;
  GameObject* slider_rice = nullptr;
  GameObject* slider_wheets = nullptr;
  GameObject* slider_greenwheets = nullptr;
  GameObject* slider_griceg = nullptr;
  GameObject* dust = nullptr;
  GameObject* slincer = nullptr;
  GameObject* simple_canvus = nullptr;

  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;

  /// Lays out the level `mainmanu.levelno` with trolley `mainmanu.tralinum`.
  void levels();

  void start_engine();
  void craw_button();
  void camerain_out();
  void headlightt();
  void controlchange();
  void hornbtn_down();
  void hornbtn_up();

  void pause_btn();
  void resume();
  void restart_btn();
  void gameplaytomainmanu();
  void next_level();

  /// The finish zone's end view: 3 s of orbit camera, then the frozen level-complete panel.
  Sequence loadparkingend();
};

/// The roots of the levels' content, level 1 first.
inline constexpr std::array<GameObject * gameplay::*, state::kLevelCount> kLevelRoots = {
    &gameplay::levelno1,  &gameplay::levelno2,  &gameplay::levelno3,  &gameplay::levelno4,
    &gameplay::levelno5,  &gameplay::levelno6,  &gameplay::levelno7,  &gameplay::levelno8,
    &gameplay::levelno9,  &gameplay::levelno10, &gameplay::levelno11, &gameplay::levelno12,
    &gameplay::levelno13, &gameplay::levelno14, &gameplay::levelno15, &gameplay::levelno16,
    &gameplay::levelno17, &gameplay::levelno18, &gameplay::levelno19, &gameplay::levelno20};

/// The trolleys behind the tractor, trolley 1 first.
inline constexpr std::array<GameObject * gameplay::*, state::kTrolleyCount> kTrolleyObjects = {
    &gameplay::troli1, &gameplay::troli2, &gameplay::troli3, &gameplay::troli4, &gameplay::troli5};

}  // namespace furrow
