#pragma once
// First-time hints, on the tractor: a short line at each step of a level the first time the
// player meets it, with a pulse on the control it names, gone once its step is done. A hint
// done is kept as seen in the progress store under a key of its own ("hint_walk" ...), so a
// returning player is not told twice; "Show hints again" writes 0 to every hint key.
//
// The steps, in order (each only on its kind of level), when each shows, its line, and the
// control it names:
//   hint_walk    on foot, not yet at the cab door                "Walk to the tractor"
//                                                                the stick
//   hint_board   at the door, the door button shown              "Tap the door to get in"
//                                                                the door button
//   hint_engine  in the cab, the engine not yet started          "Start the engine"
//                                                                its button
//   hint_lights  a night level, the engine running, the lights off
//                                                                "Turn on the headlights"
//                                                                their button
//   hint_arrow   a trolley level, the engine running             "Follow the arrow to the finish"
//                (done 25 m further on)                          the arrow
//   hint_zone    a field level, the arm not yet handed over      "Drive into the striped zone"
//   hint_plough  the arm handed over, raised, ploughing          "Lower the plough"
//                                                                the arm button
//   hint_header  the same on a harvest level                     "Lower the header"
//                                                                the arm button
//   hint_lanes   the implement lowered                           "Work the field in lanes, ..."
//                (done 100 patches further on)
//   hint_crop    the header raised over a crop it has not cut    "Lower the header to harvest"
//                                                                the arm button
// Each frame the first step not yet seen whose moment holds and whose action is not yet done
// is shown; a step done while it was shown is seen. A step whose moment passes unshown is
// left for another time.

#include <array>
#include <span>
#include <string_view>

#include "level/character.h"
#include "level/forcrops.h"
#include "level/gameplay.h"
#include "platform/engine.h"

namespace furrow {

class hints : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  gameplay* game = nullptr;
  character* driver = nullptr;
  forcrops* crops = nullptr;
  /// The hint's card, shown while a hint is, and its line.
  GameObject* panel = nullptr;
  Text* line = nullptr;
  /// The controls the hints name, laid out by the scene: the walking stick and the pointer to
  /// the next gate (none on a field level).
  GameObject* stick = nullptr;
  GameObject* pointer = nullptr;
  GameObject* lights = nullptr;
  /// The level is played at night, where the headlights are wanted (they are off at its start).
  bool night = false;

  /// The hint shown now: its place in the list above, from 1; 0 for none.
  std::int32_t shown = 0;
  /// Set by "Show hints again" until the next level starts.
  bool reset_done = false;

  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;

  /// "Show hints again": every hint is unseen again, in the store too.
  void show_again();

  /// The control the shown hint names, or null.
  const GameObject* target() const;

  // What the steps' moments and actions look at.
  bool on_foot() const { return driver->enter_count == 0; }
  /// Metres the tractor moved since the shown hint first came up.
  float moved_since_shown() const;
  /// Patches the field counted since the shown hint first came up.
  int counted_since_shown() const;
  bool raised_over_crop() const { return raised_over_crop_; }

 private:
  int field_count() const;

  std::array<bool, 10> seen_{};
  /// Where the tractor stood and what the field counted when the hint measured_ (a step from 1,
  /// 0 for none) first came up.
  Vec3 shown_from_;
  int count_from_ = 0;
  int measured_ = 0;
  bool raised_over_crop_ = false;
};

/// The store key of every hint, in the order of the steps.
std::span<const std::string_view> hint_keys();

}  // namespace furrow
