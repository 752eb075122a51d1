#pragma once
// Every AudioSource alive in the process, so that the sound system reads the few sources of a
// scene without walking its thousands of objects.

#include <span>

#include "platform/components.h"

namespace furrow::runtime {

/// The live sources, in the order they were made. Valid until a source is made or destroyed.
std::span<AudioSource* const> live_audio_sources();

}  // namespace furrow::runtime
