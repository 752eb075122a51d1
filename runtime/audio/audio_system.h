#pragma once
// The game's sound: keeps what every AudioSource of the scenes asks for in step with what is heard.
//
// Once a frame, at the presentation step (update):
//   - a source with a cue starts from the beginning each time its cue fires (a component coming
//     on, an animator's move, a counter's number growing);
//   - a source with a cue count starts each time the count grows;
//   - a followed source plays while what it follows is heard, at that level and pitch;
//   - an engine's source plays while its engine runs, after the starting sound, with a pitch and
//     loudness that follow the vehicle's speed and the load of speeding up;
//   - a clip that is not looped stops its source when it has played to its end (in real time,
//     scaled by pitch), so `is_playing` reads as a player hears it;
//   - the voices heard now (playing, enabled, on an object active in the hierarchy, at a master
//     volume above 0) go to the mixer, each at its volume times the master volume.
// Headless runs have no mixer and keep the same state, so a scenario can ask what plays.
// Main thread only.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/sound_library.h"
#include "runtime/core/runtime.h"

namespace furrow::runtime::audio {

class AudioSystem {
 public:
  /// With a null mixer nothing is heard but every rule still holds.
  explicit AudioSystem(Runtime& rt, Mixer* mixer = nullptr);
  /// Takes its clips back from the mixer before they are freed: the speakers may still be
  /// pulling from it on their own thread.
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void update();
  /// The names of the sources heard now, in name order.
  std::vector<std::string> audible() const;
  /// A sound of the library that belongs to no source, e.g. a button's click.
  void play_once(std::string_view clip, float volume);

 private:
  struct Track {
    unsigned start = 0;
    double seconds = 0;
    bool cue_was_on = false;
    /// An animator's count of moves, or the number a counter shows.
    long long cue_mark = 0;
    float speed_kmh = 0;
    float load = 0;
    /// The share of the engine's pull a working implement takes.
    float labour = 0;
    /// What a followed source heard this frame.
    AudioSource::Heard heard;
    bool seen = false;
  };
  /// Whether the source's cue fired since the last frame.
  static bool cue_fired(const Component& cue, Track& track, bool first_look);
  static bool count_grew(long long mark, Track& track, bool first_look);
  void follow_engine(AudioSource& source, Track& track, float dt);
  float engine_gain(const Track& track) const;
  float engine_pitch(const AudioSource& source, const Track& track) const;

  Runtime& rt_;
  Mixer* mixer_;
  SoundLibrary library_;
  std::unordered_map<unsigned long long, Track> tracks_;
  std::vector<VoiceRequest> voices_;
  std::vector<std::string> missing_clips_;
};

}  // namespace furrow::runtime::audio
