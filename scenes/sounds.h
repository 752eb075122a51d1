#pragma once
// Which sound each scene's sources play, and the sources that only the runtime hears (the
// running engine, the farm's ambience, the menu's music, the level-complete jingle).

#include "level/gameplay.h"
#include "menu/mainmanu.h"

namespace furrow::scenes {

void add_level_sounds(gameplay& g);
void add_menu_sounds(mainmanu& menu);

}  // namespace furrow::scenes
