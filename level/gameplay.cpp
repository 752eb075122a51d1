/*
 * Runs a level from its layout to its end view. When the scene starts, the chosen level's objects
 * are activated and the chase camera is set; after that, update derives what to show from speed,
 * arm and driver state, while buttons flip small 0/1 states and trigger zones swap the implement
 * or finish a haul. The level and trolley numbers are static, so restart_btn and next_level can
 * reload the scene and have start read them again. Pausing and the end view set the time scale and
 * master volume to 0, and start or resume brings them back.
 */
#include "level/gameplay.h"

#include <array>
#include <string>

#include "level/crop_slots.h"
#include "state/level_kinds.h"
#include "state/level_play.h"
#include "state/progress_keys.h"
#include "state/scene_names.h"
#include "state/sound_state.h"

namespace furrow {

namespace {

using Ref = GameObject* gameplay::*;

// The chase camera for hauling each trolley; the camera settings take the same distance and
// height. The same for every trolley level.
struct TrolleyView {
  float distance;
  float height;
  float pitch;
};
// Row t - 1 belongs to trolley t, the same order as kTrolleyObjects; levels uses one index for
// both, so the two arrays must be reordered together.
constexpr std::array<TrolleyView, state::kTrolleyCount> kTrolleyViews = {{
    {27.74f, 9.8f, 30.0f},
    {32.2f, 10.4f, 25.0f},
    {29.3f, 9.3f, 24.24f},
    {28.5f, 10.34f, 35.26f},
    {28.0f, 7.73f, 26.56f},
}};

// The close chase view over a field. The settings' distance differs from the camera's.
constexpr float kFieldSettingsDistance = 13.96f;
constexpr float kFieldSettingsHeight = 3.88f;
constexpr float kFieldCameraDistance = 11.33f;
constexpr float kFieldCameraHeight = 3.88f;
constexpr float kFieldCameraPitch = 17.48f;

// Below this speed the tractor counts as standing; above it the lowered arm raises dust.
constexpr float kStandingSpeed = 1.0f;
constexpr float kEndViewSeconds = 3.0f;

}  // namespace

const ScriptInfo& gameplay::info() {
  // The lambda runs once, at the first call, and lets the level roots and trolleys be added in
  // loops. Index 0 becomes "levelno1" and "troli1", so the names count from 1 while the arrays
  // count from 0.
  static const ScriptInfo table = [] {
    ScriptInfoBuilder<gameplay> b("gameplay");
    b.op("levels", &gameplay::levels)
        .op("start_engine", &gameplay::start_engine)
        .op("craw_button", &gameplay::craw_button)
        .op("camerain_out", &gameplay::camerain_out)
        .op("headlightt", &gameplay::headlightt)
        .op("controlchange", &gameplay::controlchange)
        .op("hornbtn_down", &gameplay::hornbtn_down)
        .op("hornbtn_up", &gameplay::hornbtn_up)
        .op("pause_btn", &gameplay::pause_btn)
        .op("resume", &gameplay::resume)
        .op("restart_btn", &gameplay::restart_btn)
        .op("gameplaytomainmanu", &gameplay::gameplaytomainmanu)
        .op("next_level", &gameplay::next_level)
        .computed_op("loadparkingend", [](gameplay& g) { g.start_sequence(g.loadparkingend()); });
    for (std::size_t i = 0; i < kLevelRoots.size(); ++i)
      b.field("levelno" + std::to_string(i + 1), kLevelRoots[i]);
    b.field("engine_start_btn", &gameplay::engine_start_btn)
        .field("kara1", &gameplay::kara1)
        .field("kara2", &gameplay::kara2)
        .field("eng", &gameplay::eng)
        .field("cangroup", &gameplay::cangroup)
        .field("incamera", &gameplay::incamera)
        .field("outcamera", &gameplay::outcamera)
        .field("cameracount", &gameplay::cameracount)
        .field("pasuse_pnl", &gameplay::pasuse_pnl)
        .field("fail_pnl", &gameplay::fail_pnl)
        .field("complete_pnl", &gameplay::complete_pnl)
        .field("drive_canvas", &gameplay::drive_canvas)
        .field("rc_canvas", &gameplay::rc_canvas)
        .field("bushorn", &gameplay::bushorn)
        .field("headlight", &gameplay::headlight)
        .field("chase_cam", &gameplay::chase_cam)
        .field("Rc", &gameplay::Rc)
        .field("girag", &gameplay::girag)
        .field("door", &gameplay::door)
        .field("headlight_count", &gameplay::headlight_count)
        .field("rc", &gameplay::rc)
        .field("spd", &gameplay::spd)
        .field("entring_button", &gameplay::entring_button)
        .field("craw_ani", &gameplay::craw_ani)
        .field("crawbutton", &gameplay::crawbutton)
        .field("cutton", &gameplay::cutton)
        .field("whetes", &gameplay::whetes)
        .field("rice", &gameplay::rice)
        .field("craw", &gameplay::craw)
        .field("arrow2", &gameplay::arrow2)
        .field("animation", &gameplay::animation);
    for (std::size_t i = 0; i < kTrolleyObjects.size(); ++i)
      b.field("troli" + std::to_string(i + 1), kTrolleyObjects[i]);
    b.field("main_troli", &gameplay::main_troli)
        .field("minimap", &gameplay::minimap)
        .field("startenginesound", &gameplay::startenginesound)
        .field("end_partical", &gameplay::end_partical)
        .field("cam_rotation", &gameplay::cam_rotation)
        .field("slider_dirt", &gameplay::slider_dirt)
        .field("slider_cutton", &gameplay::slider_cutton)
        .field("slider_rice", &gameplay::slider_rice)
        .field("slider_wheets", &gameplay::slider_wheets)
        .field("slider_greenwheets", &gameplay::slider_greenwheets)
        .field("slider_griceg", &gameplay::slider_griceg)
        .field("dust", &gameplay::dust)
        .field("slincer", &gameplay::slincer)
        .field("simple_canvus", &gameplay::simple_canvus)
        .static_field("sound_countgameplay", &gameplay::sound_countgameplay)
        .static_field("craw_count", &gameplay::craw_count);
    return b.build();
  }();
  return table;
}

void gameplay::start() {
  state::start_level_play();
  levels();
  // restart_btn and next_level can reload the scene while the time scale is still 0 from the pause
  // panel or the end view; without this line the new level would stand still.
  time::set_time_scale(1.0f);
  state::apply_sound_state_in_level();
}

// Relies on a freshly loaded scene, where the level roots are inactive. It does not hide another
// level's content, so a second call with a different level number in the same scene would leave
// both showing.
void gameplay::levels() {
  const int level = mainmanu_statics::levelno;
  if (state::is_field_level(level)) {
    Rc->set_distance(kFieldSettingsDistance);
    Rc->set_height(kFieldSettingsHeight);
    chase_cam->set_distance(kFieldCameraDistance);
    chase_cam->set_height(kFieldCameraHeight);
    chase_cam->set_pitch(kFieldCameraPitch);
    // Needs a crop kind for every level that is_field_level accepts, since the result is
    // dereferenced here.
    const CropSlot& slot = crop_slot(*crop_kind_of_level(level));
    // For the dirt kind the four entries show girag, slider_dirt, kara1 and then the level's root.
    // The other kinds use three, and shown_count keeps their unused fourth entry, which is null as
    // well, from being read as the root.
    for (int i = 0; i < slot.shown_count; ++i)
      (slot.shown[i] ? this->*slot.shown[i] : this->*kLevelRoots[level - 1])->set_active(true);
    return;
  }
  if (!state::is_trolley_level(level)) return;
  door->set_active(false);
  kara1->set_active(false);
  main_troli->set_active(true);
  const int t = mainmanu_statics::tralinum;
  // Trolley 2 takes row 1: distance 32.2, height 10.4, pitch 25. With a number outside the range
  // no trolley appears and the camera keeps its settings, but the rest of the level is still laid
  // out.
  if (t >= 1 && t <= state::kTrolleyCount) {
    const TrolleyView& row = kTrolleyViews[t - 1];
    chase_cam->set_distance(row.distance);
    chase_cam->set_height(row.height);
    chase_cam->set_pitch(row.pitch);
    Rc->set_distance(row.distance);
    Rc->set_height(row.height);
    (this->*kTrolleyObjects[t - 1])->set_active(true);
  }
  if (level == 1) {
    // The first level teaches the route: the field crews and crops make way for a guide arrow.
    animation->set_active(false);
    whetes->set_active(false);
    cutton->set_active(false);
    arrow2->set_active(true);
  }
  (this->*kLevelRoots[level - 1])->set_active(true);
}

void gameplay::update() {
  // A won level keeps its driver in the cab: its end view begins by freezing the tractor, and
  // the driver must not climb out under the orbit camera or the level-complete panel.
  const bool won = game_object().get_component<Rigidbody>()->is_kinematic();
  // Both speed tests are strict, so at exactly 1.0 neither the enter/exit control nor the dust
  // shows. The control also needs character_enter_count to be 1.
  entring_button->set_active(!won && spd->current_speed() < kStandingSpeed &&
                             character_statics::character_enter_count == 1);
  dust->set_active(craw_count == 1 && eng->current_speed() > kStandingSpeed);
}

void gameplay::start_engine() {
  engine_start_btn->set_active(false);
  eng->set_engine_running(true);
  slincer->set_active(true);
  startenginesound->play();
}

// The state changes at the press, without waiting for the animation, so the dust test in update
// and the harvest test in forcrops follow the new value straight away.
void gameplay::craw_button() {
  if (craw_count == 1) {
    craw_ani->set_bool("up", true);
    craw_count = 0;
  } else if (craw_count == 0) {
    craw_ani->set_bool("down", true);
    craw_count = 1;
  }
}

// cameracount must stay in step with the active camera, because the finish zone reads it to decide
// whether the outside camera has to be brought back.
void gameplay::camerain_out() {
  if (cameracount == 1) {
    outcamera->set_active(true);
    incamera->set_active(false);
    cameracount = 0;
  } else if (cameracount == 0) {
    outcamera->set_active(false);
    incamera->set_active(true);
    cameracount = 1;
  }
}

void gameplay::headlightt() {
  if (headlight_count == 1) {
    headlight->set_active(false);
    headlight_count = 0;
  } else if (headlight_count == 0) {
    headlight->set_active(true);
    headlight_count = 1;
  }
}

void gameplay::controlchange() {
  // Mode 0 is the touch-screen buttons, mode 2 the on-screen steering wheel.
  const int v = prefs::get_int(keys::control);
  // The stored value is not the mode number. A stored 0 becomes 1 and selects mode 0; the next
  // press turns the 1 back into 0 and selects mode 2. Other stored values change nothing.
  if (v == 0) {
    prefs::set_int(keys::control, 1);
    cangroup->get_component<MobileDrivingButtons>()->set_control_mode(0);
  } else if (v == 1) {
    prefs::set_int(keys::control, 0);
    cangroup->get_component<MobileDrivingButtons>()->set_control_mode(2);
  }
}

void gameplay::hornbtn_down() {
  bushorn->play();
}

void gameplay::hornbtn_up() {
  bushorn->stop();
}

void gameplay::on_trigger_enter(Collider& other) {
  GameObject& zone = other.game_object();
  if (zone.compare_tag("Finish")) {
    state::win_level_play(eng);
    // Besides stopping the tractor, this is the flag that update reads as a won level, so it also
    // takes the enter/exit control away.
    game_object().get_component<Rigidbody>()->set_kinematic(true);
    drive_canvas->set_active(false);
    rc_canvas->set_active(false);
    end_partical->set_active(true);
    if (cameracount == 1) {
      // The end view orbits the outside camera.
      incamera->set_active(false);
      outcamera->set_active(true);
    }
    start_sequence(loadparkingend());
  } else if (zone.compare_tag("Plow")) {
    // Brings in the arm button together with the second implement. Each step sets a fixed state
    // rather than toggling, so entering the zone again ends in the same state.
    crawbutton->set_active(true);
    kara1->set_active(false);
    door->set_active(false);
    kara2->set_active(true);
  } else if (zone.compare_tag("arrow1")) {
    zone.set_active(false);
  }
}

Sequence gameplay::loadparkingend() {
  minimap->set_active(false);
  rc->set_enabled(false);
  drive_canvas->set_active(true);
  cam_rotation->set_enabled(true);
  // The time scale has to stay above 0 until this wait ends, because the orbit follows game time.
  // Only then do sound and game stop and the panel appear.
  co_await game_seconds(kEndViewSeconds);
  audio::set_master_volume(0.0f);
  time::set_time_scale(0.0f);
  simple_canvus->set_active(false);
  complete_pnl->set_active(true);
}

void gameplay::pause_btn() {
  simple_canvus->set_active(false);
  time::set_time_scale(0.0f);
  audio::set_master_volume(0.0f);
  minimap->set_active(false);
  pasuse_pnl->set_active(true);
}

void gameplay::resume() {
  time::set_time_scale(1.0f);
  // pause_btn overwrote the master volume with 0 and kept no copy, so the volume is set again from
  // the sound state.
  state::apply_sound_state_in_level();
  pasuse_pnl->set_active(false);
  simple_canvus->set_active(true);
  minimap->set_active(true);
}

// Leaves levelno and tralinum alone, so start lays out the same level with the same trolley. Time
// scale and sound need no reset here, as start sets both.
void gameplay::restart_btn() {
  scenes::load(scenes::active_index());
}

void gameplay::gameplaytomainmanu() {
  scenes::load(scene_names::mainmanu);
}

void gameplay::next_level() {
  // After the last level the way leads back to the menu.
  if (mainmanu_statics::levelno >= state::kLevelCount) {
    scenes::load(scene_names::mainmanu);
    return;
  }
  // Must come before the load, because start in the reloaded scene reads it: from level 19 it
  // becomes 20, the last level. tralinum is not changed, so a trolley level that follows uses the
  // trolley already chosen.
  mainmanu_statics::levelno += 1;
  scenes::load(scenes::active_index());
}

}  // namespace furrow
