#pragma once
// A tiny game for the runner's tests: a bootstrap scene with a `probe` script that records what
// it saw when it woke, a button panel, a tractor (`gameplay` + `forcrops`, named by the scene's
// level plan), a walking `character`, field patches tagged "dirt" and a car with physics,
// renderer, animator, camera and driving buttons; and a second scene "next".
//
// bootstrap (0)
//   game [probe]               children: panel (inactive), label [Text "hi"],
//                              button [Button: click probe.click_op, press probe.down,
//                              release probe.up], hidden_button (inactive) [Button: click
//                              probe.hidden_op]
//   tractor [gameplay, forcrops, BoxCollider, LevelPlan: tractor, driver walker, no levels]
//   walker [character, BoxCollider]
//   field/patch_0..4 tag dirt [BoxCollider trigger]: patch_3's collider disabled, patch_4 inactive
//   car [Rigidbody kinematic, BoxCollider, Animator up=true, VehicleCamera, VehicleCameraSettings,
//        MobileDrivingButtons mode 2], child body [MeshRenderer disabled]
//   hud/volume [Slider 0.75], hud/coin [Image "coin"], hud/horn [AudioSource playing],
//   hud/flag (inactive), its child cloth [SpriteRenderer "flag_red"]
// next (1)
//   game [probe]

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"

namespace furrow::testing {

struct probe_statics {
  static inline std::int32_t level = 0;
  static inline std::int32_t awakes = 0;
};

class probe : public Script, public probe_statics {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  void awake() override;
  void update() override {
    if (++ticks == fail_at) throw std::runtime_error("a frame went wrong");
  }

  void click_op() { ++clicks; }
  void down() { ++presses; }
  void up() { ++releases; }
  void hidden_op() {}
  void show_panel() { panel->set_active(true); }
  void quit() { application::quit(); }
  void fail() { throw std::runtime_error("the patch list is empty"); }
  void settle() {
    application::set_target_frame_rate(60);
    application::set_screen_never_sleep(true);
    application::open_url("https://example.com/rate?game=furrow");
  }
  void complain() {
    debug::log_error("first");
    debug::log_error("second line");
    debug::log("walked");
  }

  std::int32_t ticks = 0;
  std::int32_t fail_at = -1;
  std::int32_t seen_pref = -1;
  std::int32_t seen_level = -1;
  std::int32_t seen_ram = -1;
  std::int32_t seen_count = -1;
  std::int32_t count = 0;
  std::int32_t clicks = 0, presses = 0, releases = 0;
  float speed = 0;
  bool flag = false;
  std::string title;
  StringList ids;
  GameObject* panel = nullptr;
  Text* label = nullptr;
  GameObject* car = nullptr;
  VehicleCamera* cam = nullptr;
  Animator* anim = nullptr;
  MobileDrivingButtons* drive = nullptr;
  std::vector<GameObject*> patches;
};

/// Counts the trigger contacts of the object it sits on.
class Contacts : public Script {
 public:
  void on_trigger_enter(Collider&) override { ++enters; }
  void on_trigger_exit(Collider&) override { ++exits; }
  std::int32_t enters = 0, exits = 0;
};

class gameplay : public Contacts {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }
};

class forcrops : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }
};

class character : public Contacts {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }
};

/// Registers both scenes and the four script classes; resets the statics.
void register_test_game(runtime::Runtime& rt);

/// Every event the test game's hooks record, in order ("awake bootstrap" ...).
std::vector<std::string>& events();

}  // namespace furrow::testing
