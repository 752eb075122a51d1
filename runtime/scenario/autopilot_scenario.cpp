/*
 * Parses the words at once into an action that either installs a pilot, which passes the tractor's
 * pose to a level autopilot made for that run, or clears the pilot and zeroes the controls.
 */
#include "runtime/scenario/autopilot_scenario.h"

#include "runtime/scenario/level_autopilot.h"

namespace furrow::scenario {

void register_autopilot(Runner& runner, std::shared_ptr<ScenarioDriver> driving) {
  runtime::Runtime& rt = runner.runtime();
  Extension autopilot;
  autopilot.commands.push_back(
      {"autopilot", Placement::anywhere, [&rt, driving](const Words& args) {
         if (args.size() == 1 && args[0] == "stop") {
           return Action([driving] {
             driving->set_pilot({});
             runtime::PlayerInput& in = driving->input();
             in.throttle = in.steer = in.brake = 0;
           });
         }
         if (!args.empty()) throw SyntaxError("expected autopilot or autopilot stop");
         return Action([&rt, driving] {
           auto level = std::make_shared<LevelAutopilot>(rt);
           // The driver stores this pilot, so the pilot holds a plain pointer back: a shared one
           // would make the driver keep itself alive.
           ScenarioDriver* s = driving.get();
           driving->set_pilot([&rt, s, level](runtime::PlayerInput& input) {
             const auto pose = s->world().tractor_pose();
             if (!pose) return;
             level->drive(*pose, rt.last_game_dt(), input);
           });
         });
       }});
  runner.add_extension(std::move(autopilot));
}

}  // namespace furrow::scenario
