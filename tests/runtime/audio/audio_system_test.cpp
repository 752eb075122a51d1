// [Audio][AudioSystem] The scenes' sources as a player hears them, with or without speakers.

#include "runtime/audio/audio_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vehicle.h"

namespace furrow::runtime::audio {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A runtime with one empty scene and the audio system on top. The audio system refers to the
// runtime, so rt must be declared before it. A mixer passed in must outlive the scene, and without
// one the sources still play and stop as usual.
struct Scene {
  Runtime rt;
  AudioSystem audio;

  explicit Scene(Mixer* mixer = nullptr) : audio(rt, mixer) {
    rt.register_scene({0, "one", [] {}});
    rt.load_scene_now(0);
    // The audio system updates once in each frame, so cues, followed levels and clip ends take
    // effect only when a frame is stepped.
    rt.add_frame_step(Runtime::FrameStep::present, [this] { audio.update(); });
  }
  AudioSource& source(std::string name, std::string clip, bool loop = false) {
    auto& s = create_object(std::move(name)).add_component<AudioSource>();
    s.set_clip(std::move(clip));
    s.set_loop(loop);
    return s;
  }
  // Counts 60 frames to the second and drops any part of a frame: 0.1 gives 6 frames.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) rt.step_frame();
  }
};

TEST(AudioSystem, WhatIsHeardIsWhatPlaysOnAShownObjectWhileTheVolumeIsUp) {
  Scene scene;
  AudioSource& horn = scene.source("horn", "horn", true);
  AudioSource& wind = scene.source("wind", "farm_ambience", true);
  // Never played, so it must not appear among the audible sources.
  scene.source("quiet", "coin");
  horn.play();
  wind.play();
  scene.seconds(0.1);
  EXPECT_THAT(scene.audio.audible(), ElementsAre("horn", "wind"));

  // No frame is stepped between these changes and the checks: audible() looks at the objects, the
  // sources and the volume as they are when asked.
  horn.game_object().set_active(false);
  EXPECT_THAT(scene.audio.audible(), ElementsAre("wind"));
  wind.set_enabled(false);
  EXPECT_THAT(scene.audio.audible(), IsEmpty());
  wind.set_enabled(true);
  scene.rt.set_master_volume(0);
  EXPECT_THAT(scene.audio.audible(), IsEmpty()) << "pause and the end of a level are silent";
  EXPECT_TRUE(wind.is_playing()) << "and go on where they were when the sound comes back";
}

// The times pin down the replay. The coin clip lasts more than half a second and ends within one,
// so a full second after the first play it can only still be sounding if the second play restarted
// it.
TEST(AudioSystem, AClipPlayedOnceStopsItsSourceAtItsEndAndAReplayStartsItAgain) {
  Scene scene;
  AudioSource& coin = scene.source("coin", "coin");
  coin.play();
  scene.seconds(0.5);
  EXPECT_TRUE(coin.is_playing());
  coin.play();
  scene.seconds(0.5);
  EXPECT_TRUE(coin.is_playing()) << "the replay began again from the start";
  scene.seconds(0.5);
  EXPECT_FALSE(coin.is_playing());

  AudioSource& horn = scene.source("horn", "horn", true);
  horn.play();
  scene.seconds(3);
  EXPECT_TRUE(horn.is_playing()) << "a loop plays until it is stopped";
}

TEST(AudioSystem, ACuedSourcePlaysEachTimeItsCueComesOn) {
  Scene scene;
  GameObject& panel = create_object("panel");
  panel.set_active(false);
  AudioSource& jingle = scene.source("jingle", "level_complete");
  // The cue is a component on the panel, and it comes on when the panel is shown. A Rigidbody
  // serves here as a plain component with no sound rule of its own.
  jingle.set_cue(&panel.transform().game_object().add_component<Rigidbody>());
  scene.seconds(0.1);
  EXPECT_FALSE(jingle.is_playing());
  panel.set_active(true);
  scene.seconds(0.1);
  EXPECT_TRUE(jingle.is_playing());
  scene.seconds(3);
  EXPECT_FALSE(jingle.is_playing()) << "played once, not again while the cue stays on";
  panel.set_active(false);
  // The audio system has to see the cue off for at least a frame. Hidden and shown again between
  // two frames, the panel would look as if it had stayed on.
  scene.seconds(0.1);
  panel.set_active(true);
  scene.seconds(0.1);
  EXPECT_TRUE(jingle.is_playing());

  AudioSource& music = scene.source("music", "menu_music", true);
  music.set_play_on_enable();
  scene.seconds(0.1);
  EXPECT_TRUE(music.is_playing()) << "a source cued by itself starts with its scene";
}

TEST(AudioSystem, AnAnimatorsMoveAndACountersRiseCueTheirSounds) {
  Scene scene;
  auto& arm = create_object("arm").add_component<Animator>();
  auto& counter = create_object("coins").add_component<Text>();
  counter.set_text("1000");
  AudioSource& hydraulics = scene.source("hydraulics", "arm");
  hydraulics.set_cue(&arm);
  AudioSource& chime = scene.source("chime", "coin");
  chime.set_cue(&counter);
  // These first frames record where the animator and the counter stand, and later changes are
  // measured against that.
  scene.seconds(0.1);
  EXPECT_FALSE(hydraulics.is_playing());
  EXPECT_FALSE(chime.is_playing()) << "the balance at the start is no payment";

  arm.set_bool("down", true);
  counter.set_text("1500");
  scene.seconds(0.1);
  EXPECT_TRUE(hydraulics.is_playing());
  EXPECT_TRUE(chime.is_playing());
  // Lets the chime from the rise to 1500 play out, or it would still be sounding when the fall to
  // 500 is checked.
  scene.seconds(2);
  counter.set_text("500");
  scene.seconds(0.1);
  EXPECT_FALSE(chime.is_playing()) << "spending is the till's sound, not the chime";
}

TEST(AudioSystem, TheEngineRunsAfterItsStarterUntilTheEngineIsOff) {
  Scene scene;
  GameObject& tractor = create_object("tractor");
  auto& vehicle = tractor.add_component<VehicleController>();
  AudioSource& starter = scene.source("starter", "engine_start");
  AudioSource& engine = scene.source("engine", "engine", true);
  // The engine loop is never played by hand: it follows the vehicle and waits while the starter is
  // playing. The starter clip lasts between one and two seconds, so the checks fall on both sides
  // of its end.
  engine.follow_engine(&vehicle, &starter);
  scene.seconds(0.5);
  EXPECT_FALSE(engine.is_playing());

  vehicle.set_engine_running(true);
  starter.play();
  scene.seconds(1);
  EXPECT_FALSE(engine.is_playing()) << "the starter is still cranking";
  scene.seconds(1);
  EXPECT_FALSE(starter.is_playing());
  EXPECT_TRUE(engine.is_playing());
  vehicle.set_engine_running(false);
  // The loop stops in an update, so a frame must pass after the engine is switched off.
  scene.seconds(0.1);
  EXPECT_FALSE(engine.is_playing());
}

TEST(AudioSystem, AFollowedSourcePlaysWhileHeardAtItsLevelAndACountCuesItAsItGrows) {
  Mixer mixer;
  Scene scene(&mixer);
  float level = 0;
  AudioSource& tyres = scene.source("tyres", "tyres_grass", true);
  tyres.set_volume(0.5f);
  // The callback reads level by reference and is asked again as frames pass, so the test steers
  // the source by changing the variable. A level above zero starts the source and zero stops it,
  // with no call to play or stop.
  tyres.follow([&level](float) { return AudioSource::Heard{level, 1.2f}; });
  scene.seconds(0.2);
  EXPECT_THAT(scene.audio.audible(), IsEmpty());
  level = 0.5f;
  scene.rt.step_frame();
  EXPECT_THAT(scene.audio.audible(), ElementsAre("tyres"));
  // The mixer writes two samples for each frame asked for, so the buffer is twice the frame count.
  std::vector<float> out(2 * 48000);
  mixer.mix(out.data(), 48000);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // The clip peaks at 0.5: at half volume and half level a quarter of that.
  EXPECT_NEAR(peak, 0.125f, 0.01f);
  level = 0;
  scene.rt.step_frame();
  EXPECT_FALSE(tyres.is_playing());

  long long gears = 3;
  AudioSource& gear = scene.source("gear", "gear_change");
  // The first count seen, 3, is only the starting point. The rise to 4 cues the clip, and the fall
  // to 2 does not.
  gear.set_cue_count([&gears] { return gears; });
  scene.rt.step_frame();
  EXPECT_FALSE(gear.is_playing()) << "a count seen first is no change";
  gears = 4;
  scene.rt.step_frame();
  EXPECT_TRUE(gear.is_playing());
  // The clip must have ended before the count falls, or the last check could not tell a new cue
  // from the old sound.
  scene.seconds(0.5);
  EXPECT_FALSE(gear.is_playing()) << "played out";
  gears = 2;
  scene.rt.step_frame();
  EXPECT_FALSE(gear.is_playing()) << "a count that falls cues nothing";
}

TEST(AudioSystem, AnUnknownSoundIsReportedOnceAndPlaysOnSilently) {
  Scene scene;
  AudioSource& odd = scene.source("odd", "trumpet");
  odd.play();
  scene.seconds(1);
  EXPECT_TRUE(odd.is_playing());
  // The source plays for 60 frames, yet the log holds exactly one line, so the missing sound is
  // not reported again in each frame.
  EXPECT_THAT(scene.rt.error_log(), ElementsAre("audio: no sound named trumpet"));
}

TEST(AudioSystem, WithSpeakersTheMixerHearsTheHeardSources) {
  Mixer mixer;
  Scene scene(&mixer);
  scene.source("horn", "horn", true).play();
  // The mixer learns of the source in the frame's update, not from play itself.
  scene.rt.step_frame();
  EXPECT_EQ(mixer.voice_count(), 1u);
  std::vector<float> out(2 * 1024);
  mixer.mix(out.data(), 1024);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f);
  scene.rt.set_master_volume(0);
  scene.rt.step_frame();
  // The silence reaches the mixer in the frame above, and the voices are counted only after the
  // mixer has mixed once more.
  mixer.mix(out.data(), 1024);
  EXPECT_EQ(mixer.voice_count(), 0u);
}

}  // namespace
}  // namespace furrow::runtime::audio
