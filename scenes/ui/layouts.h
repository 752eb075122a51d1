#pragma once
// The look and place of every screen's UI, one file per scene, applied by its builder once the
// scene's objects exist.

namespace furrow {
class mainmanu;
class gameplay;
class GameObject;
class character;
class hints;
}  // namespace furrow

namespace furrow::scenes {

void lay_out_splash(GameObject& splash);
void lay_out_mainmanu(mainmanu& menu);
/// `foot_canvas` holds the driver's own controls, under the walking character.
void lay_out_hud(gameplay& g, character& driver, GameObject& foot_canvas);
/// The goal, its bar and the hint card sit this far left of the middle, in the band between the
/// pause button (and the speedometer under it) and the minimap, so that a 4:3 screen still has
/// them clear of both; the hint card, beside the speedometer, is this wide, which leaves it a
/// finger's breadth from each on a 4:3 screen.
inline constexpr float kTopBandX = -44;
inline constexpr float kTopCardWidth = 500;
/// The gold ring a hint pulses round the control it names stands this far out round it and grows
/// by up to this factor; what shows under a ringed control makes room for the ring at its largest.
inline constexpr float kHintRingOutset = 8;
inline constexpr float kHintRingMostBeat = 1.15f;
/// After lay_out_hud, whose controls the hints point at.
void lay_out_hints(hints& h, GameObject& foot_canvas);

}  // namespace furrow::scenes
