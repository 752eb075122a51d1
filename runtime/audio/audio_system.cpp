#include "runtime/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>

#include "platform/implement.h"
#include "platform/vehicle.h"
#include "runtime/core/audio_sources.h"

namespace furrow::runtime::audio {
namespace {

bool is_on(const Component& c) {
  const GameObject& o = c.game_object();
  return c.enabled() && o.active_in_hierarchy() && !o.pending_destroy();
}

bool heard(const AudioSource& s, float master) {
  return s.is_playing() && master > 0 && is_on(s);
}

// A tractor's engine: idle at rest, about two and a half times as fast at top speed.
constexpr float kTopSpeedKmh = 35;
constexpr float kPitchAtTopSpeed = 1.3f;
constexpr float kPitchUnderLoad = 0.25f;
// Speeding up by this many km/h a second is full load.
constexpr float kFullLoadKmhPerS = 6;
// An implement that takes all the engine's pull holds it at full load and drags its note down by
// this share: the engine labours, slower and louder.
constexpr float kLabourPitchDrop = 0.3f;

}  // namespace

AudioSystem::AudioSystem(Runtime& rt, Mixer* mixer) : rt_(rt), mixer_(mixer) {}

AudioSystem::~AudioSystem() {
  if (mixer_) mixer_->clear();
}

void AudioSystem::update() {
  const float dt = rt_.last_real_dt();
  const float master = rt_.master_volume();
  for (auto& [id, track] : tracks_) track.seen = false;
  voices_.clear();
  for (AudioSource* source : live_audio_sources()) {
    const bool first_look = !tracks_.contains(source->id());
    Track& track = tracks_[source->id()];
    track.seen = true;
    if (const Component* cue = source->cue(); cue && cue_fired(*cue, track, first_look))
      source->play();
    if (const auto& count = source->cue_count(); count && count_grew(count(), track, first_look))
      source->play();
    if (source->engine()) follow_engine(*source, track, dt);
    if (const auto& follow = source->followed()) {
      track.heard = follow(rt_.last_game_dt());
      const bool on = track.heard.level > 0;
      if (on && !source->is_playing()) source->play();
      if (!on && source->is_playing()) source->stop();
    }
    if (track.start != source->starts()) {
      track.start = source->starts();
      track.seconds = 0;
    } else if (source->is_playing()) {
      track.seconds += dt * source->pitch();
    }
    if (!source->is_playing() || source->clip().empty()) continue;
    if (!SoundLibrary::has(source->clip())) {
      // A scene named a sound the library cannot make: say so once, and play on without it.
      if (std::find(missing_clips_.begin(), missing_clips_.end(), source->clip()) ==
          missing_clips_.end()) {
        missing_clips_.push_back(source->clip());
        rt_.log_error("audio: no sound named " + source->clip());
      }
      continue;
    }
    // Without a mixer a loop is never made: only the length of a clip that ends matters.
    const Clip* clip = mixer_ || !source->loop() ? library_.find(source->clip()) : nullptr;
    if (clip && !source->loop() && track.seconds >= clip->seconds()) {
      source->stop();
      continue;
    }
    if (mixer_ && heard(*source, master)) {
      float gain = source->volume() * master, pitch = source->pitch();
      if (source->engine()) {
        gain *= engine_gain(track);
        pitch = engine_pitch(*source, track);
      } else if (source->followed()) {
        gain *= std::min(1.0f, track.heard.level);
        pitch *= track.heard.pitch;
      }
      voices_.push_back({source->id(), source->starts(), clip, gain, pitch, source->loop()});
    }
  }
  std::erase_if(tracks_, [](const auto& entry) { return !entry.second.seen; });
  if (mixer_) mixer_->set_voices(voices_);
}

bool AudioSystem::cue_fired(const Component& cue, Track& track, bool first_look) {
  long long mark = 0;
  if (const auto* animator = dynamic_cast<const Animator*>(&cue)) {
    mark = animator->sets();
  } else if (const auto* counter = dynamic_cast<const Text*>(&cue)) {
    mark = std::strtoll(counter->text().c_str(), nullptr, 10);
  } else {
    const bool on = is_on(cue);
    const bool fired = on && !track.cue_was_on;
    track.cue_was_on = on;
    return fired;
  }
  return count_grew(mark, track, first_look);
}

bool AudioSystem::count_grew(long long mark, Track& track, bool first_look) {
  // What the cue showed when the source was first seen is where it starts, not a change.
  const bool fired = !first_look && mark > track.cue_mark;
  track.cue_mark = mark;
  return fired;
}

void AudioSystem::follow_engine(AudioSource& source, Track& track, float dt) {
  const VehicleController& vehicle = *source.engine();
  const AudioSource* starter = source.starter();
  const bool starting = starter && starter->is_playing();
  const bool running = vehicle.engine_running() && !starting;
  if (running && !source.is_playing()) source.play();
  if (!running && source.is_playing()) source.stop();

  const float speed = vehicle.current_speed();
  const auto* draught = vehicle.game_object().get_component<ImplementDraught>();
  const float labour = draught ? draught->labour() : 0.0f;
  if (dt > 0) {
    const float accel = (speed - track.speed_kmh) / dt;
    const float want = std::max(std::clamp(0.25f + accel / kFullLoadKmhPerS, 0.0f, 1.0f), labour);
    // The governor takes a moment to answer, as a real engine's note does.
    track.load += (want - track.load) * std::min(1.0f, dt * 5);
    track.labour += (labour - track.labour) * std::min(1.0f, dt * 5);
  }
  track.speed_kmh = speed;
}

float AudioSystem::engine_gain(const Track& track) const {
  return 0.6f + 0.4f * track.load;
}

float AudioSystem::engine_pitch(const AudioSource& source, const Track& track) const {
  const float pace = std::clamp(track.speed_kmh / kTopSpeedKmh, 0.0f, 1.0f);
  return source.pitch() * (1 + kPitchAtTopSpeed * pace + kPitchUnderLoad * track.load) *
         (1 - kLabourPitchDrop * track.labour);
}

std::vector<std::string> AudioSystem::audible() const {
  std::vector<std::string> names;
  const float master = rt_.master_volume();
  for (const AudioSource* source : live_audio_sources())
    if (heard(*source, master)) names.push_back(source->game_object().name());
  std::sort(names.begin(), names.end());
  return names;
}

void AudioSystem::play_once(std::string_view clip, float volume) {
  if (mixer_ && rt_.master_volume() > 0)
    mixer_->play_once(library_.find(clip), volume * rt_.master_volume());
}

}  // namespace furrow::runtime::audio
