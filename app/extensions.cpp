#include "app/extensions.h"

#include "app/record_subjects.h"
#include "runtime/scenario/ads_scenario.h"
#include "runtime/scenario/autopilot_scenario.h"
#include "runtime/scenario/drive_scenario.h"

namespace furrow::app {

// One line per module that has scenario commands, e.g. `adsim::register_scenario(runner);`,
// with that module's library linked in app/CMakeLists.txt.
std::shared_ptr<scenario::DriveSession> register_extensions(scenario::Runner& runner) {
  adsim::register_scenario(runner);
  auto driving = scenario::register_driving(runner);
  scenario::register_autopilot(runner, driving);
  register_record_subjects(runner);
  return driving;
}

}  // namespace furrow::app
