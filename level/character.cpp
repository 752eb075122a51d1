/*
 * Keeps two separate pieces of state: the static character_enter_count, set and cleared by the
 * trigger callbacks, and enter_count, flipped by entr_exit_btn as it swaps the walking objects for
 * the driving ones. The swap itself does not read the zone flag. Pausing and resuming act on the
 * global time scale and master volume, while restart and menu leave through a scene load.
 */
#include "level/character.h"

#include <string>

#include "state/scene_names.h"
#include "state/sound_state.h"

namespace furrow {

namespace {
constexpr std::string_view kEntryZoneTag = "entring";
}  // namespace

const ScriptInfo& character::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<character>("character")
          .op("entr_exit_btn", &character::entr_exit_btn)
          .op("pause_btn", &character::pause_btn)
          .op("resume", &character::resume)
          .op("restart_btn", &character::restart_btn)
          .op("gameplaytomainmanu", &character::gameplaytomainmanu)
          .field("drive_cam", &character::drive_cam)
          .field("drive_canvus", &character::drive_canvus)
          .field("characterr", &character::characterr)
          .field("swanpoint", &character::swanpoint)
          .field("spd", &character::spd)
          .field("entering_button", &character::entering_button)
          .field("mola", &character::mola)
          .field("pasuse_pnl", &character::pasuse_pnl)
          .field("enter_count", &character::enter_count)
          .static_field("ad_count", &character::ad_count)
          .static_field("character_enter_count", &character::character_enter_count)
          .build();
  return table;
}

void character::start() {
  ad_count = 1;
}

void character::on_trigger_enter(Collider& other) {
  // Colliders with another tag leave the flag as it was.
  if (other.game_object().compare_tag(kEntryZoneTag)) character_enter_count = 1;
}

void character::on_trigger_exit(Collider& other) {
  if (other.game_object().compare_tag(kEntryZoneTag)) character_enter_count = 0;
}

void character::entr_exit_btn() {
  debug::log(std::to_string(enter_count));
  if (enter_count == 1) {
    // Placed before the character is activated, so it appears at swanpoint's position of this
    // moment, not where it last stood.
    mola->transform().set_position(swanpoint->transform().position());
    characterr->set_active(true);
    drive_canvus->set_active(false);
    drive_cam->set_active(false);
    enter_count = 0;
  } else if (enter_count == 0) {
    // From the default 0, the first press lands here and starts driving.
    characterr->set_active(false);
    drive_canvus->set_active(true);
    drive_cam->set_active(true);
    enter_count = 1;
  }
}

void character::pause_btn() {
  time::set_time_scale(0.0f);
  audio::set_master_volume(0.0f);
  pasuse_pnl->set_active(true);
}

void character::resume() {
  time::set_time_scale(1.0f);
  // pause_btn zeroed the master volume; the sound state decides what to return to, rather than a
  // fixed value here.
  state::apply_sound_state_on_foot();
  pasuse_pnl->set_active(false);
}

void character::restart_btn() {
  scenes::load(scenes::active_index());
}

void character::gameplaytomainmanu() {
  scenes::load(scene_names::mainmanu);
}

}  // namespace furrow
