/*
 * Opens the default SDL audio device and lets its callback pull float stereo samples straight from
 * the mixer. Once open has started the device, SDL's own thread runs the callback until the
 * destructor closes the device. The mixer is held by reference and must outlive this object.
 */
#include "runtime/audio/sdl_output.h"

#include <SDL.h>

namespace furrow::runtime::audio {

std::unique_ptr<SdlOutput> SdlOutput::open(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlOutput> out(new SdlOutput(mixer));
  SDL_AudioSpec want{}, got{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlOutput::callback;
  want.userdata = out.get();
  // With no changes allowed, SDL converts for the hardware and the callback still sees 48 kHz
  // float stereo.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (out->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->buffer_frames_ = got.samples;
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlOutput::~SdlOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlOutput*>(self);
  // A stereo frame takes 8 bytes, so 4096 bytes are 512 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace furrow::runtime::audio
