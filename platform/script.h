#pragma once
// The base of the game's scripts and the order in which the runtime calls them.
//
// Hooks, per script:
//   awake          once, when the object is first active in the hierarchy (for a scene's objects:
//                  after the whole scene is built, in hierarchy order)
//   on_enable      right after awake, and after every later change of the object's activity in
//                  the hierarchy or of the script's enabled flag that makes it live
//   start          once, at the next frame's update step, before any update of that frame
//   update         every frame while the script is enabled and its object active (also while the
//                  time scale is 0)
//   on_disable     when it stops being live: deactivation, disabling, destruction, scene unload
//   on_trigger_enter / on_trigger_exit   contacts of the object's collider with a trigger
//   on_application_pause(true/false)    the app goes to the background / comes back
//
// Where these hooks fall within a frame is documented with the frame loop, in
// runtime/core/runtime.h.

#include <functional>
#include <string_view>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace furrow {

class Collider;

class Script : public Component {
 public:
  /// The class's reflection table.
  virtual const ScriptInfo& script_info() const = 0;

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_application_pause(bool) {}

  /// Live: enabled, on an object active in the hierarchy that is not being destroyed.
  bool is_live() const;

 protected:
  /// Takes over a sequence that has run to its first wait; on an object that is not active
  /// the sequence is dropped.
  void start_sequence(Sequence sequence);

  /// Calls `fn` after `seconds` of game time. Pending calls survive deactivation and are
  /// dropped with the script.
  void invoke(std::string_view name, float seconds, std::function<void()> fn);
  /// Drops every pending call of this script with that name.
  void cancel_invoke(std::string_view name);

  void enabled_changed() override;

 private:
  friend class runtime::SceneGraph;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
};

}  // namespace furrow
