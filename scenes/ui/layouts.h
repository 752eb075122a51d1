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
/// After lay_out_hud, whose controls the hints point at.
void lay_out_hints(hints& h, GameObject& foot_canvas);

}  // namespace furrow::scenes
