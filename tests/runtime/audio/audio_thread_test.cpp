// [Audio][Threads] The speakers pull from the mixer on their own thread while the game's sounds
// come and go on the main thread: run under ThreadSanitizer (scripts/test), it sees a clip read
// after it was freed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/audio/audio_system.h"

namespace furrow::runtime::audio {
namespace {

TEST(AudioThread, SoundSystemsComeAndGoWhileTheSpeakersPull) {
  Mixer mixer;
  std::atomic<bool> done = false;
  std::atomic<long> buffers = 0;
  // The audio device's thread, pulling a buffer every millisecond (a device asks every 10).
  std::thread speakers([&] {
    std::vector<float> out(2 * 512);
    while (!done) {
      mixer.mix(out.data(), 512);
      ++buffers;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  for (int round = 0; round < 12; ++round) {
    // Each round's audio system makes its own clips and frees them when it goes, with the
    // voices still sounding.
    Runtime rt;
    AudioSystem audio(rt, &mixer);
    rt.register_scene({0, "one", [] {}});
    rt.load_scene_now(0);
    rt.add_frame_step(Runtime::FrameStep::present, [&audio] { audio.update(); });
    auto& horn = create_object("horn").add_component<AudioSource>();
    horn.set_clip("horn");
    horn.set_loop(true);
    horn.play();
    for (int frame = 0; frame < 4; ++frame) {
      rt.step_frame();
      audio.play_once("click", 1);
    }
    const long before = buffers;
    // Let the speakers read the clips at least once before they go.
    while (buffers < before + 2) std::this_thread::yield();
    EXPECT_GT(mixer.voice_count(), 0u);
  }
  done = true;
  speakers.join();
  EXPECT_EQ(mixer.voice_count(), 0u) << "every system took its voices with it";
}

}  // namespace
}  // namespace furrow::runtime::audio
