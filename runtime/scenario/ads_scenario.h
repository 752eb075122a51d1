#pragma once
// The scenario language's ads and consent section: the set-up commands `ads` and `consent`, the
// commands `ad` and `banner` that drive the simulated services, and the subjects `ads`, `banner`
// and `consent`. Before boot it makes the session's simulated ad network and consent service anew
// with what the set-up block asked for.

#include "runtime/scenario/runner.h"
#include "runtime/session/game_session.h"

namespace furrow::adsim {

/// Adds the ads and consent commands and subjects, and the services' start-up, to `runner`;
/// `session` must outlive it.
void register_scenario(scenario::Runner& runner, runtime::GameSession& session);

}  // namespace furrow::adsim
