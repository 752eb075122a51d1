/*
 * Gives the mixer an audio output that pulls samples when it needs them. In a web build, open
 * first offers the job to the page; if that is refused, and in other builds, it opens an SDL
 * device. Either way the puller holds a raw pointer to the SdlOutput, so the destructor has to
 * stop it before the object goes.
 */
#include "runtime/audio/sdl_output.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Asks the page to play the mix through its AudioWorklet (web/page/audio.js); 1 when it will.
EM_JS(int, page_audio_start, (void* output, int rate),
      { return Module.furrowAudio ? Module.furrowAudio.start(Module, output, rate) : 0; });
EM_JS(void, page_audio_stop, (), {
  if (Module.furrowAudio) Module.furrowAudio.stop();
});

/// The page's worklet asks for the next frames of the mix; the address of them in the heap.
extern "C" EMSCRIPTEN_KEEPALIVE const float* furrow_audio_mix(void* output, int frames) {
  return static_cast<furrow::runtime::audio::SdlOutput*>(output)->mix_for_page(frames);
}
#endif

namespace furrow::runtime::audio {

const float* SdlOutput::mix_for_page(int frames) {
  // Two floats a frame. The next call overwrites them and may move the buffer, so the page must
  // read them before asking again.
  page_buffer_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.mix(page_buffer_.data(), frames);
  return page_buffer_.data();
}

std::unique_ptr<SdlOutput> SdlOutput::open(Mixer& mixer, std::string& error) {
#ifdef __EMSCRIPTEN__
  {
    std::unique_ptr<SdlOutput> page(new SdlOutput(mixer));
    if (page_audio_start(page.get(), kSampleRate)) {
      page->page_plays_ = true;
      return page;
    }
  }
#endif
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
  // Allowing no changes makes SDL convert for the device, so the callback can count on stereo
  // floats at kSampleRate.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (out->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->buffer_frames_ = got.samples;
  // SDL opens a device paused; the callback is asked for sound only from here on.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlOutput::~SdlOutput() {
  if (page_plays_) {
#ifdef __EMSCRIPTEN__
    page_audio_stop();
#endif
    return;
  }
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlOutput*>(self);
  // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace furrow::runtime::audio
