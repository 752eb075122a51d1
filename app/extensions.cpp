#include "app/extensions.h"

#include "runtime/scenario/ads_scenario.h"
#include "runtime/scenario/autopilot_scenario.h"
#include "runtime/scenario/drive_scenario.h"

namespace furrow::app {

// One line per module that has scenario commands, e.g. `adsim::register_scenario(runner);`,
// with that module's library linked in app/CMakeLists.txt.
void register_extensions(scenario::Runner& runner) {
  adsim::register_scenario(runner);
  scenario::register_autopilot(runner, scenario::register_driving(runner));
}

}  // namespace furrow::app
