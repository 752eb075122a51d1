#pragma once
// The look and place of every screen's UI, one file per scene, applied by its builder once the
// scene's objects exist.

namespace furrow {
class mainmanu;
class gameplay;
class GameObject;
}  // namespace furrow

namespace furrow::scenes {

void lay_out_splash(GameObject& splash);
void lay_out_mainmanu(mainmanu& menu);

}  // namespace furrow::scenes
