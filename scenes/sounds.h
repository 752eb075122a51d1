#pragma once
// Which sound each scene's sources play, and the sources that only the runtime hears: the
// running engine, the farm's ambience, the music, the level's work, tyres, brakes, beeper,
// gears, door and footsteps, its gates and its win.
//
// A level's sources follow what goes on each frame:
//   tyres_grass_sound, tyres_dirt_sound, tyres_gravel_sound, tyres_tarmac_sound,
//   tyres_mud_sound, tyres_planks_sound, tyres_water_sound, cattle_grid_sound
//                        rolling at 1 km/h or more, the one of what the tractor is on
//                        (ground_under.h: grass off the road and in a crop, a road's earth,
//                        its stretches, a bridge's planks, a ford's water, a cattle grid's
//                        bars); louder and higher with speed
//   splash_sound         the tractor rolls into a ford's water; louder the faster
//   brake_sound          braking at 0.3 or more of the brakes' force at 4 km/h or more
//   reverse_beeper       in reverse gear, rolling at 1 km/h or more
//   gear_sound           each change of gear
//   plough_sound         a ploughing level, arm lowered, above 1 km/h over the field
//   cutter_sound         a harvest level, the same with the header
//   footsteps_sound      the driver on foot, walking; paced with the walk
//   cab_door_sound       each time the driver climbs in or out
//   checkpoint_sound     each checkpoint passed
//   finish_fanfare_sound a trolley level reaches its finish
//   level_complete_sound a field level is done (the jingle)
//   music_trolley / music_field  the tune of the level's kind, all level long

#include <memory>

#include "level/character.h"
#include "level/gameplay.h"
#include "menu/mainmanu.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// `layouts` tells the road and the fields under the tractor; it may be a failed layout, and
/// then the tractor is on grass everywhere.
void add_level_sounds(gameplay& g, character& driver, std::shared_ptr<const LayoutFile> layouts);
void add_menu_sounds(mainmanu& menu);

}  // namespace furrow::scenes
