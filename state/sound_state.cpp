/*
 * Carries the sound state between menu and level and sets the master volume to match. The menu's
 * sound_count is what the button toggles; a level copies it into sound_countgameplay, and the
 * menu's next start copies that back.
 */
#include "state/sound_state.h"

#include "platform/services.h"
#include "state/statics.h"

namespace furrow::state {

bool apply_sound_state(int s) {
  if (s == 0) {
    audio::set_master_volume(1.0f);
    return true;
  }
  if (s == 1) {
    audio::set_master_volume(0.0f);
    return true;
  }
  return false;
}

void take_sound_state_from_level() {
  const int s = gameplay_statics::sound_countgameplay;
  // Copied only when it was applied, so an invalid value leaves the menu's state as it was.
  if (apply_sound_state(s)) mainmanu_statics::sound_count = s;
}

void toggle_sound_state() {
  const int s = mainmanu_statics::sound_count;
  if (s == 0) {
    audio::set_master_volume(0.0f);
    mainmanu_statics::sound_count = 1;
  } else if (s == 1) {
    audio::set_master_volume(1.0f);
    mainmanu_statics::sound_count = 0;
  }
}

void apply_sound_state_in_level() {
  const int s = mainmanu_statics::sound_count;
  // Checked before the copy, so that an invalid value never reaches the level's state.
  if (s != 0 && s != 1) return;
  gameplay_statics::sound_countgameplay = s;
  apply_sound_state(s);
}

void apply_sound_state_on_foot() {
  apply_sound_state(mainmanu_statics::sound_count);
}

}  // namespace furrow::state
