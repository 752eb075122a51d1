#include "runtime/core/audio_sources.h"

#include <algorithm>
#include <vector>

namespace furrow {
namespace {

// Sources are made and destroyed on the main thread only, like every scene object.
std::vector<AudioSource*>& registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}

unsigned long long next_id = 1;

}  // namespace

AudioSource::AudioSource() : id_(next_id++) {
  registry().push_back(this);
}

AudioSource::~AudioSource() {
  auto& sources = registry();
  sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

namespace runtime {

std::span<AudioSource* const> live_audio_sources() {
  return registry();
}

}  // namespace runtime
}  // namespace furrow
