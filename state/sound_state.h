#pragma once
// The sound state travels between menu and level as an integer: 0 = sound on (master volume 1),
// 1 = sound off (master volume 0). Any other value is ignored wherever it is applied, and only
// 0 and 1 are ever written. It is not saved: every app start begins with sound on.

namespace furrow::state {

/// Sets the master volume for sound state `s`; false, changing nothing, for any value but 0 or 1.
bool apply_sound_state(int s);

/// The menu's start: takes back the state the level was sent off with.
void take_sound_state_from_level();
/// The menu's sound button: switches between on and off.
void toggle_sound_state();
/// The level's start and resume: applies the menu's state and keeps the level's copy of it.
void apply_sound_state_in_level();
/// The driver on foot's resume: applies the menu's state, without touching the level's copy.
void apply_sound_state_on_foot();

}  // namespace furrow::state
