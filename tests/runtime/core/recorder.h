#pragma once
// A script that writes every hook it receives to a shared journal, for order tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace furrow::testing {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public Script {
 public:
  static const ScriptInfo& info() {
    // Built once and shared. Button binding and settings find poke and pokes by these names; a
    // subclass that does not override script_info() goes by "Recorder" too.
    static const ScriptInfo table = ScriptInfoBuilder<Recorder>("Recorder")
                                        .op("poke", &Recorder::poke)
                                        .field("pokes", &Recorder::pokes)
                                        .build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    if (log_updates) note("update");
    if (during_update) during_update();
  }
  void on_disable() override { note("disable"); }
  void on_trigger_enter(Collider& other) override { note("enter " + other.game_object().name()); }
  void on_trigger_exit(Collider& other) override { note("exit " + other.game_object().name()); }
  void on_application_pause(bool paused) override { note(paused ? "pause" : "resume"); }

  void poke() { ++pokes; }
  /// Lets tests start sequences and delayed calls from outside.
  using Script::cancel_invoke;
  using Script::invoke;
  using Script::start_sequence;

  int pokes = 0;
  int updates = 0;
  bool log_updates = false;
  /// Runs inside each update, after it is noted.
  std::function<void()> during_update;

 private:
  void note(const std::string& what) { journal().push_back(game_object().name() + " " + what); }
};

}  // namespace furrow::testing
