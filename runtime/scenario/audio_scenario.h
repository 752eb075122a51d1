#pragma once
// The scenario language's `audio playing`: the names of the sound sources heard now, comma
// separated, in name order.

#include "runtime/audio/audio_system.h"
#include "runtime/scenario/runner.h"

namespace furrow::runtime::audio {

/// Adds the `audio` subject over `system`, which must outlive the run.
void register_scenario(scenario::Runner& runner, const AudioSystem& system);

}  // namespace furrow::runtime::audio
