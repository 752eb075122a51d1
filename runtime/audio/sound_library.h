#pragma once
// The game's sounds, synthesised in code the first time each is asked for, so a run only pays for
// what it plays. The names are what the scene builders set on their sources.
//
//   engine          diesel running at idle, a seamless 1 s loop (firing at 30 Hz; pitch it up)
//   engine_start    the starter motor cranking until the engine catches, 1.8 s
//   horn            a two-tone tractor horn, a seamless loop for as long as it is held
//   arm             the hydraulics raising or lowering the implement
//   click           a UI button
//   coin            coins paid
//   purchase        a trolley bought
//   error           not enough coins
//   unlock          a lock opens
//   level_complete  the jingle as a level is won
//   farm_ambience   wind and birds, a seamless 10 s loop
//   menu_music      a light tune for the menus, a seamless 16 s loop
//   plough          soil turned by the plough, a seamless 2 s loop
//   cutter          the header's knife and reel in the crop, a seamless 1 s loop
//   tyres_gravel    stones crunching under the tyres, a seamless 2 s loop (pitch it with speed)
//   tyres_grass     tyres brushing through grass, a seamless 2 s loop
//   tyres_tarmac    the rubber's hiss and the lugs' hum on tarmac, a seamless 2 s loop
//   tyres_dirt      a packed earth track's soft rumble, a seamless 2 s loop
//   tyres_mud       the tread squelching through mud, a seamless 2 s loop
//   tyres_planks    a wooden bridge's planks drumming, a seamless 1 s loop
//   tyres_water     wading through a ford, a seamless 2 s loop
//   splash          the wheels hitting a ford's water
//   cattle_grid     a cattle grid's bars clanging under the tyres, a seamless 1 s loop
//   brake_squeal    brakes squealing, a seamless 1 s loop
//   reverse_beep    the reversing beeper, half a second on and off, a seamless 1 s loop
//   gear_change     a gear engaging
//   cab_door        the cab door opening and shutting
//   footsteps       two steps at walking pace, a seamless 1 s loop (pitch it with the pace)
//   checkpoint      a rising chime as a gate is passed
//   finish_fanfare  brass calling the finish of a trolley level
//   music_trolley   a trolley level's country two-step, a seamless 15 s loop
//   music_field     a field level's calm pad and flute, a seamless 16 s loop
//   knock_wood      a fence rail or a trunk knocked: a hollow knock, splintering
//   knock_metal     a shed's sheet metal knocked: a ringing clang
//   knock_hay       into a hay stack: a muffled thump, straw rustling
//   knock_thud      into a plain block or a wall: a dull thud
//   hitch_clank     the trolley's drawbar snapping taut

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/audio/clip.h"

namespace furrow::runtime::audio {

class SoundLibrary {
 public:
  /// The clip of that name, made now if it was not yet; null for a name the library lacks.
  const Clip* find(std::string_view name);
  /// Every name the library can make.
  static std::span<const std::string_view> names();
  static bool has(std::string_view name);

 private:
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
};

}  // namespace furrow::runtime::audio
