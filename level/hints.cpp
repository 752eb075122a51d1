/*
 * Picks the tutorial line to display from a table of steps tested against live game state. start
 * loads the seen flags; after that, each update first settles the step on display and then scans
 * the table, so a finished hint can give way to the next within one frame. Trigger contacts feed
 * in through a latch, and a position and patch count captured when a hint comes up let two steps
 * measure progress from there.
 */
#include "level/hints.h"

#include "state/crop_kinds.h"
#include "state/level_kinds.h"
#include "state/statics.h"

namespace furrow {
namespace {

// The groups overlap: a harvest level matches any, field and harvest.
enum class Levels { any, trolley, field, ploughing, harvest };

struct Step {
  std::string_view key;
  Levels levels;
  std::string_view words;
  /// When the hint has something to say.
  bool (*moment)(const hints&);
  /// When the player has done what it says.
  bool (*done)(const hints&);
  /// The control it names, if any.
  const GameObject* (*control)(const hints&);
};

// Following the arrow counts once the tractor is this far on its way.
constexpr float kFollowedMetres = 25;
// The field is being worked in lanes once this many patches are done.
constexpr int kWorkedPatches = 100;

bool at_door(const hints&) {
  return character::character_enter_count == 1;
}
bool engine_on(const hints& h) {
  return h.game->eng->engine_running();
}
bool arm_handed_over(const hints& h) {
  return h.game->crawbutton->active_in_hierarchy();
}
bool arm_lowered(const hints&) {
  return gameplay::craw_count == 1;
}
bool driving(const hints& h) {
  return !h.on_foot();
}
const GameObject* none(const hints&) {
  return nullptr;
}
const GameObject* arm_button(const hints& h) {
  return h.game->crawbutton;
}
bool lower_moment(const hints& h) {
  return driving(h) && arm_handed_over(h) && !arm_lowered(h);
}

// Row order is priority, and a row's index plus one is the value of shown. hint_crop needs all
// that hint_header does, so it can appear only once hint_header is seen. seen_ in the class has
// its own size of 10, which must grow with this table because the loops index it up to
// kSteps.size().
const std::array<Step, 10> kSteps = {{
    {"hint_walk", Levels::any, "Walk to the tractor",
     [](const hints& h) { return h.on_foot() && !at_door(h); },
     [](const hints& h) { return at_door(h) || !h.on_foot(); },
     [](const hints& h) -> const GameObject* { return h.stick; }},
    {"hint_board", Levels::any, "Tap the door to get in",
     [](const hints& h) { return h.on_foot() && h.game->entring_button->active_in_hierarchy(); },
     driving, [](const hints& h) -> const GameObject* { return h.game->entring_button; }},
    {"hint_engine", Levels::any, "Start the engine",
     [](const hints& h) { return driving(h) && h.game->engine_start_btn->active_in_hierarchy(); },
     engine_on, [](const hints& h) -> const GameObject* { return h.game->engine_start_btn; }},
    {"hint_lights", Levels::any, "Turn on the headlights",
     [](const hints& h) { return h.night && driving(h) && engine_on(h); },
     [](const hints& h) { return h.game->headlight->active_self(); },
     [](const hints& h) -> const GameObject* { return h.lights; }},
    {"hint_arrow", Levels::trolley, "Follow the arrow to the finish",
     [](const hints& h) { return driving(h) && engine_on(h); },
     [](const hints& h) { return h.moved_since_shown() >= kFollowedMetres; },
     [](const hints& h) -> const GameObject* { return h.pointer; }},
    {"hint_zone", Levels::field, "Drive into the striped zone",
     [](const hints& h) { return driving(h) && engine_on(h) && !arm_handed_over(h); },
     arm_handed_over, none},
    {"hint_plough", Levels::ploughing, "Lower the plough", lower_moment, arm_lowered, arm_button},
    {"hint_header", Levels::harvest, "Lower the header", lower_moment, arm_lowered, arm_button},
    {"hint_lanes", Levels::field, "Work the field in lanes, back and forth",
     [](const hints& h) { return driving(h) && arm_handed_over(h) && arm_lowered(h); },
     [](const hints& h) { return h.counted_since_shown() >= kWorkedPatches; }, none},
    {"hint_crop", Levels::harvest, "Lower the header to harvest",
     [](const hints& h) { return h.raised_over_crop() && lower_moment(h); }, arm_lowered,
     arm_button},
}};

// Copied out of kSteps so the two orders cannot drift apart; static storage keeps the span from
// hint_keys valid.
const std::array<std::string_view, kSteps.size()> kKeys = [] {
  std::array<std::string_view, kSteps.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kSteps[i].key;
  return keys;
}();

bool on_level(Levels levels, int level) {
  // A level the setup does not know lays nothing out, and nothing is said about it.
  if (level < 1 || level > state::kLevelCount) return false;
  // Looked up after the range check; the last two cases test for null before reading needs_arm.
  const CropKind* kind = crop_kind_of_level(level);
  switch (levels) {
    case Levels::any:
      return true;
    case Levels::trolley:
      return state::is_trolley_level(level);
    case Levels::field:
      return kind != nullptr;
    case Levels::ploughing:
      return kind && !kind->needs_arm;
    case Levels::harvest:
      return kind && kind->needs_arm;
  }
  return false;
}

}  // namespace

std::span<const std::string_view> hint_keys() {
  return kKeys;
}

const ScriptInfo& hints::info() {
  static const ScriptInfo table = ScriptInfoBuilder<hints>("hints")
                                      .op("show_again", &hints::show_again)
                                      .field("game", &hints::game)
                                      .field("driver", &hints::driver)
                                      .field("crops", &hints::crops)
                                      .field("panel", &hints::panel)
                                      .field("line", &hints::line)
                                      .field("stick", &hints::stick)
                                      .field("pointer", &hints::pointer)
                                      .field("lights", &hints::lights)
                                      .field("night", &hints::night)
                                      .field("shown", &hints::shown)
                                      .field("reset_done", &hints::reset_done)
                                      .build();
  return table;
}

void hints::start() {
  for (std::size_t i = 0; i < kSteps.size(); ++i) seen_[i] = prefs::get_int(kSteps[i].key) != 0;
}

void hints::update() {
  // Leaving the crop does not clear the latch; lowering the arm does.
  if (arm_lowered(*this)) raised_over_crop_ = false;
  const int level = mainmanu_statics::levelno;
  if (shown > 0) {
    const std::size_t i = static_cast<std::size_t>(shown - 1);
    if (kSteps[i].done(*this)) {
      // The flag keeps the scan below from picking this step again, and the stored 1 tells the
      // next start.
      seen_[i] = true;
      prefs::set_int(kSteps[i].key, 1);
    }
  }
  int now = 0;
  for (std::size_t i = 0; i < kSteps.size() && !now; ++i) {
    const Step& s = kSteps[i];
    // on_level is tested first, so a step's moment is evaluated only on its own kind of level.
    if (!seen_[i] && on_level(s.levels, level) && s.moment(*this) && !s.done(*this))
      now = static_cast<int>(i) + 1;
  }
  if (now != shown) {
    shown = now;
    // A hint hidden a moment (the pause panel over it) and back keeps what was done meanwhile.
    if (now && now != measured_) {
      // If hint_lanes (step 9) comes up at 40 patches, it is done at 140. Hidden at 90 and shown
      // again, it still counts from 40, because measured_ stays 9. Another hint shown in between
      // changes measured_, and the count starts afresh.
      measured_ = now;
      shown_from_ = game->game_object().transform().position();
      count_from_ = field_count();
    }
    if (now) line->set_text(std::string(kSteps[static_cast<std::size_t>(now - 1)].words));
  }
  panel->set_active(shown != 0);
}

void hints::on_trigger_enter(Collider& other) {
  const CropKind* kind = find_crop_kind(other.game_object().tag());
  if (kind && kind->needs_arm && !arm_lowered(*this)) raised_over_crop_ = true;
}

void hints::show_again() {
  // Clearing seen_ lets hints return during this level; writing the zeros makes the next start
  // agree.
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    seen_[i] = false;
    prefs::set_int(kSteps[i].key, 0);
  }
  reset_done = true;
}

// Null can come back even while a hint is shown, since hint_zone and hint_lanes name no control.
const GameObject* hints::target() const {
  return shown > 0 ? kSteps[static_cast<std::size_t>(shown - 1)].control(*this) : nullptr;
}

// Straight-line distance with height left out: 15 m along x and 20 m along z give 25, just enough
// for kFollowedMetres, while circling back reduces it.
float hints::moved_since_shown() const {
  const Vec3 at = game->game_object().transform().position();
  return Vec3{at.x - shown_from_.x, 0, at.z - shown_from_.z}.length();
}

int hints::counted_since_shown() const {
  return field_count() - count_from_;
}

// Used only as a difference between two moments. A crop counted in a new field of forcrops must be
// added here, or working it would not advance hint_lanes.
int hints::field_count() const {
  return crops->dirt_count + crops->cutton_count + crops->greenwhetes_count + crops->whetes_count +
         crops->rice_count + crops->grice_count;
}

}  // namespace furrow
