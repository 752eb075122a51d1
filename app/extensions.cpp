#include "app/extensions.h"

#include "app/record_subjects.h"
#include "runtime/scenario/ads_scenario.h"
#include "runtime/scenario/audio_scenario.h"
#include "runtime/scenario/autopilot_scenario.h"
#include "runtime/scenario/drive_scenario.h"

namespace furrow::app {

// One line per module that has scenario commands, e.g. `adsim::register_scenario(runner, ...);`,
// with that module's library linked in app/CMakeLists.txt.
void register_extensions(scenario::Runner& runner, runtime::GameSession& session) {
  adsim::register_scenario(runner, session);
  auto driving = scenario::register_driving(runner, session.input(), session.physics());
  scenario::register_autopilot(runner, driving);
  runtime::audio::register_scenario(runner, session.audio());
  register_record_subjects(runner);
}

}  // namespace furrow::app
