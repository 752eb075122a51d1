#include <cmath>
#include <utility>

#include "runtime/audio/level_clips.h"
#include "runtime/audio/synth.h"

namespace furrow::runtime::audio {

Clip tyres_gravel() {
  Clip c = loop_of(2.0);
  Noise noise(41);
  scatter(c.samples, noise, 900, 1.0, 0.002, 1800);
  std::vector<float> rumble = band_noise(c.samples.size(), noise, 30, 180);
  normalise(c.samples, 0.6f);
  mix_in(c.samples, std::move(rumble), 0.5f);
  normalise(c.samples, 0.6f);
  return c;
}

Clip tyres_grass() {
  Clip c = loop_of(2.0);
  Noise noise(43);
  // The tread's lugs brush the grass in waves, once a wheel turn at pace.
  c.samples = swelling_band(c.samples.size(), noise, 250, 1400, 0.7, 0.3, 1.5);
  normalise(c.samples, 0.5f);
  return c;
}

Clip tyres_tarmac() {
  Clip c = loop_of(2.0);
  Noise noise(71);
  // The rubber's hiss on a hard road over the lugs' roar, smooth beside gravel's crunch.
  c.samples = band_noise(c.samples.size(), noise, 350, 2600);
  normalise(c.samples, 0.5f);
  mix_in(c.samples, swelling_band(c.samples.size(), noise, 90, 400, 0.8, 0.2, 4), 0.35f);
  normalise(c.samples, 0.5f);
  return c;
}

Clip tyres_dirt() {
  Clip c = loop_of(2.0);
  Noise noise(73);
  // A packed earth track: a soft low rumble and now and then a crumb of grit, far fewer and
  // duller than gravel's stones.
  c.samples = band_noise(c.samples.size(), noise, 30, 240);
  normalise(c.samples, 0.6f);
  mix_in(c.samples, scattered(c.samples.size(), noise, 220, 1.0, 0.003, 500, 2400), 0.3f);
  normalise(c.samples, 0.55f);
  return c;
}

Clip tyres_mud() {
  Clip c = loop_of(2.0);
  Noise noise(79);
  // The tread sinking and sucking free: a wet, heaving rumble with squelches through it.
  c.samples = swelling_band(c.samples.size(), noise, 25, 220, 0.6, 0.4, 2);
  std::vector<float> squelch(c.samples.size());
  for (int k = 0; k < 14; ++k) {
    const int at = samples_in((k + 0.3 * (noise.next() + 1)) / 7.0);
    add_tone(squelch, at, knock(150 + 60 * noise.next(), 0.7, 0.035, 3), true);
    add_noise_burst(squelch, at, noise, 0.5, 0.03, 0.12, 0, true);
  }
  low_pass(squelch, 1100, 2);
  mix_in(c.samples, std::move(squelch), 0.55f);
  normalise(c.samples, 0.55f);
  return c;
}

Clip tyres_planks() {
  Clip c = loop_of(1.0);
  Noise noise(83);
  // A wooden bridge's deck drums under the tyres, plank after plank: a hollow knock and the
  // board's rattle, 14 a second at pace.
  for (int k = 0; k < 14; ++k) {
    const int at = samples_in((k + 0.15 * noise.next()) / 14.0 + 0.02);
    add_tone(c.samples, at, knock(150 * (1 + 0.12 * noise.next()), 0.8, 0.025, 3), true);
    add_tone(c.samples, at, knock(70, 0.35, 0.06), true);
    add_noise_burst(c.samples, at, noise, 0.4, 0.004, 0.02, 800, true);
  }
  low_pass(c.samples, 5000, 2);
  normalise(c.samples, 0.55f);
  return c;
}

Clip tyres_water() {
  Clip c = loop_of(2.0);
  Noise noise(89);
  // Wading: the bow wave rushing round the wheels in surges, and bubbles popping in it.
  c.samples = swelling_band(c.samples.size(), noise, 300, 3500, 0.6, 0.4, 1.5);
  for (int k = 0; k < 40; ++k)
    add_tone(c.samples, samples_in(1.0 + noise.next()), knock(950 + 450 * noise.next(), 0.4, 0.015),
             true);
  normalise(c.samples, 0.5f);
  return c;
}

Clip splash() {
  Clip c = one_shot(0.9);
  Noise noise(97);
  // The wheels hit the water: a burst of spray, then the drops falling back.
  add_noise_burst(c.samples, 0, noise, 1.0, 0.12, 0.6, 250);
  for (int k = 0; k < 30; ++k)
    add_noise_burst(c.samples, samples_in(0.1 + 0.35 * (noise.next() + 1)), noise,
                    0.2 * (1 + noise.next()), 0.006, 0.03, 1500);
  low_pass(c.samples, 6000);
  normalise(c.samples, 0.6f);
  fade(c.samples, 0.002, 0.1);
  return c;
}

Clip cattle_grid() {
  Clip c = loop_of(1.0);
  Noise noise(101);
  // Steel bars over a pit clanging under the tyres, 30 a second at pace, over the pit's boom.
  for (int k = 0; k < 30; ++k) {
    const int at = samples_in((k + 0.2 * noise.next()) / 30.0 + 0.01);
    const double hz = 720 * (1 + 0.05 * noise.next());
    add_tone(c.samples, at, knock(hz, 0.6, 0.012), true);
    add_tone(c.samples, at, knock(hz * 2.76, 0.25, 0.008), true);
    add_tone(c.samples, at, knock(90, 0.5, 0.02), true);
    add_noise_burst(c.samples, at, noise, 0.3, 0.003, 0.015, 2000, true);
  }
  normalise(c.samples, 0.55f);
  return c;
}

}  // namespace furrow::runtime::audio
