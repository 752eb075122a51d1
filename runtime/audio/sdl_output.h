#pragma once
// The speakers: an SDL2 audio device that pulls the mixer's output on its own thread, 48 kHz
// stereo in buffers of 512 frames (about 10 ms). In a page that has an AudioWorklet the page's
// worklet plays instead (web/page/audio.js): it asks the main thread for frames ahead of time,
// where SDL's ScriptProcessorNode would mix on the main thread at the audio's own moments.

#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/mixer.h"

namespace furrow::runtime::audio {

class SdlOutput {
 public:
  /// Opens the default output device and starts it; null with `error` set when there is none
  /// (the game then plays on silently).
  static std::unique_ptr<SdlOutput> open(Mixer& mixer, std::string& error);
  ~SdlOutput();
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

  /// Frames per buffer that the device settled on.
  int buffer_frames() const { return buffer_frames_; }

  /// The next `frames` interleaved stereo frames, for the page's worklet; valid until the next
  /// call.
  const float* mix_for_page(int frames);

 private:
  SdlOutput(Mixer& mixer) : mixer_(mixer) {}
  static void callback(void* self, unsigned char* stream, int bytes);

  Mixer& mixer_;
  unsigned device_ = 0;
  int buffer_frames_ = 0;
  /// The page's worklet plays the mix, not an SDL device.
  bool page_plays_ = false;
  std::vector<float> page_buffer_;
};

}  // namespace furrow::runtime::audio
