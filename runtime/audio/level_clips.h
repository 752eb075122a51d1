#pragma once
// The sounds of a level beyond the engine, made for the sound library (sound_library.h names
// them). Loops close on themselves: their noise runs through filters twice round, their beats
// and swells repeat a whole number of times in the loop.

#include "runtime/audio/clip.h"

namespace furrow::runtime::audio {

// -- at work and on the move (work_clips.cpp)
// ------------------------------------------------------
/// Soil torn and turned by the plough: a low rumble with clods breaking, a 2 s loop.
Clip plough();
/// The header's knife chattering and the reel swishing through the crop, a 1 s loop.
Clip cutter();
/// Brake shoes squealing on their drums, a 1 s loop.
Clip brake_squeal();
/// The reversing beeper: half a second on, half off, a 1 s loop.
Clip reverse_beep();
/// A gear engaging: the clutch's thump and the selector's clack.
Clip gear_change();
/// The cab door: the latch, then the door shutting against its frame.
Clip cab_door();
/// Two footsteps on a farm track, a 1 s loop at walking pace.
Clip footsteps();

// -- the tyres on what they roll over (tyre_clips.cpp); loops to pitch up with speed
// -----------------------------------------------------------------
/// Stones crunching under the tyres, a 2 s loop.
Clip tyres_gravel();
/// Tyres brushing through grass, a 2 s loop.
Clip tyres_grass();
/// The rubber's hiss and the lugs' hum on tarmac, a 2 s loop.
Clip tyres_tarmac();
/// A packed earth track's soft rumble, a 2 s loop.
Clip tyres_dirt();
/// The tread squelching through mud, a 2 s loop.
Clip tyres_mud();
/// A wooden bridge's planks drumming, a 1 s loop.
Clip tyres_planks();
/// Wading through a ford, a 2 s loop.
Clip tyres_water();
/// The wheels hitting a ford's water.
Clip splash();
/// A cattle grid's bars clanging under the tyres, a 1 s loop.
Clip cattle_grid();

// -- signals and music (music_clips.cpp)
// -----------------------------------------------------------
/// A bright rising chime as a gate is passed.
Clip checkpoint();
/// Brass calling the finish: a pickup of three and a held chord.
Clip finish_fanfare();
/// A trolley level's tune: a country two-step in G, 15 s loop.
Clip music_trolley();
/// A field level's tune: a calm pad and flute in F, 16 s loop.
Clip music_field();

}  // namespace furrow::runtime::audio
