/*
 * Turns the tractor's trigger contacts into harvest progress and, at a crop's limit, into the end
 * of the level. A contact is matched by its tag, enter_patch updates the counter and slider that
 * crop_slot gives for that kind, and one of two completion methods freezes the tractor and starts
 * loadform. Whether a patch counts can depend on the arm state, which gameplay::craw_button
 * changes through the shared gameplay_statics.
 */
#include "level/forcrops.h"

#include "level/crop_slots.h"
#include "state/level_play.h"
#include "state/statics.h"

namespace furrow {

namespace {

// Separate from the constant of the same name in gameplay.cpp, which times the trolley levels' end
// view; changing one leaves the other as it is.
constexpr float kEndViewSeconds = 3.0f;

bool arm_lowered() {
  return gameplay_statics::craw_count == 1;
}

template <class R>
void switch_renderer(GameObject& patch, bool on) {
  if (auto* r = patch.get_component_in_children<R>()) r->set_enabled(on);
}

}  // namespace

const ScriptInfo& forcrops::info() {
  // loadform returns a Sequence, so its operation is a lambda that hands the result to
  // start_sequence.
  static const ScriptInfo table =
      ScriptInfoBuilder<forcrops>("forcrops")
          .computed_op("loadform", [](forcrops& f) { f.start_sequence(f.loadform()); })
          .field("dirt_count", &forcrops::dirt_count)
          .field("cutton_count", &forcrops::cutton_count)
          .field("greenwhetes_count", &forcrops::greenwhetes_count)
          .field("whetes_count", &forcrops::whetes_count)
          .field("rice_count", &forcrops::rice_count)
          .field("grice_count", &forcrops::grice_count)
          .field("rc_canvas", &forcrops::rc_canvas)
          .field("minimape", &forcrops::minimape)
          .field("rc", &forcrops::rc)
          .field("camroration", &forcrops::camroration)
          .field("compelete_panel", &forcrops::compelete_panel)
          .field("dirt_s", &forcrops::dirt_s)
          .field("cutton_s", &forcrops::cutton_s)
          .field("rice_s", &forcrops::rice_s)
          .field("greenwhetes_s", &forcrops::greenwhetes_s)
          .field("whetes_s", &forcrops::whetes_s)
          .field("grice_s", &forcrops::grice_s)
          .field("tractore", &forcrops::tractore)
          .field("simple_canvus", &forcrops::simple_canvus)
          .build();
  return table;
}

void forcrops::on_trigger_enter(Collider& other) {
  GameObject& object = other.game_object();
  if (object.compare_tag("arrow1")) {
    object.set_active(false);
    return;
  }
  // The kind is bound by reference because crop_slot works out the row from its address inside
  // kCropKinds; a copy would give a wrong index.
  for (const CropKind& kind : kCropKinds)
    if (object.compare_tag(kind.tag)) {
      enter_patch(kind, object);
      return;
    }
  if (object.compare_tag("checkpoint")) switch_renderer<MeshRenderer>(object, false);
}

void forcrops::enter_patch(const CropKind& kind, GameObject& patch) {
  const CropSlot& slot = crop_slot(kind);
  std::int32_t& count = this->*slot.counter;
  const bool ploughing = !kind.needs_arm;
  auto complete = [&] { ploughing ? ploughing_completion() : harvest_completion(); };

  // Take a limit of 10: the tenth counted patch completes the level, an eleventh would still count
  // and complete again, and at a count of 11 this test stops further counting.
  if (count > kind.limit) {
    if (kind.beyond == BeyondLimit::completes_again) complete();
    return;
  }
  // For a kind that needs the arm, a raised arm leaves collider, renderer, counter and slider
  // untouched, so a later pass can still harvest the patch.
  const bool harvested = ploughing || arm_lowered();
  if (harvested) {
    // A raised arm ploughs without closing the patch, so it counts again at every pass.
    if (arm_lowered())
      if (auto* box = patch.get_component<BoxCollider>()) box->set_enabled(false);
    if (kind.renderer == PatchRenderer::mesh)
      switch_renderer<MeshRenderer>(patch, kind.switch_on);
    else
      switch_renderer<SpriteRenderer>(patch, kind.switch_on);
    count += 1;
    Slider& slider = *(this->*slot.slider);
    slider.set_value(slider.value() + 1.0f);
  }
  // Completions only follow a counted patch for the kinds that stop beyond their limit.
  if (count >= kind.limit && (harvested || kind.beyond == BeyondLimit::completes_again)) complete();
}

void forcrops::ploughing_completion() {
  state::win_level_play(tractore->get_component<VehicleController>());
  tractore->get_component<Rigidbody>()->set_kinematic(true);
  rc_canvas->set_active(false);
  // Hidden while the end view turns; loadform shows it.
  compelete_panel->set_active(false);
  start_sequence(loadform());
}

// Unlike ploughing_completion, this shows the panel at once, while the orbit view is still
// turning.
void forcrops::harvest_completion() {
  state::win_level_play(tractore->get_component<VehicleController>());
  tractore->get_component<Rigidbody>()->set_kinematic(true);
  rc_canvas->set_active(false);
  start_sequence(loadform());
  simple_canvus->set_active(false);
  compelete_panel->set_active(true);
}

Sequence forcrops::loadform() {
  minimape->set_active(false);
  rc->set_enabled(false);
  camroration->set_enabled(true);
  co_await game_seconds(kEndViewSeconds);
  // The freeze has to follow the wait: the orbit camera turns in game time and would stand still
  // at a time scale of 0.
  audio::set_master_volume(0.0f);
  time::set_time_scale(0.0f);
  simple_canvus->set_active(false);
  compelete_panel->set_active(true);
}

}  // namespace furrow
