#pragma once
// The scenario language's ads and consent section: the set-up commands `ads` and `consent`, the
// commands `ad` and `banner` that drive the simulated services, and the subjects `ads`, `banner`
// and `consent`. Before boot it makes the simulated ad network and consent service with what the
// set-up block asked for; they live until the runner goes.

#include "runtime/scenario/runner.h"

namespace furrow::adsim {

/// Adds the ads and consent commands and subjects, and the services' start-up, to `runner`.
void register_scenario(scenario::Runner& runner);

}  // namespace furrow::adsim
