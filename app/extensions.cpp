#include "app/extensions.h"

namespace furrow::app {

// One line per module that has scenario commands, e.g. `adsim::register_scenario(runner);`,
// with that module's library linked in app/CMakeLists.txt.
void register_extensions(scenario::Runner&) {}

}  // namespace furrow::app
