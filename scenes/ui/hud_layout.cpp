// Where the level's HUD and panels sit and how they look. Thumbs rest at the bottom corners:
// steering on the left, the pedals on the right, the tractor's switches in a column above the
// pedals; the goal, the field's progress and the pointer to the next gate along the top; the
// speedometer under the pause button while driving. The pause and level-complete panels cover the
// HUD and take its touches; their buttons keep clear of the top banners that their ad breaks show.

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "level/character.h"
#include "level/gameplay.h"
#include "level/ghost_switch.h"
#include "level/level_record.h"
#include "platform/math.h"
#include "platform/vehicle.h"
#include "scenes/ui/layouts.h"
#include "scenes/ui/level_words.h"
#include "scenes/ui/ui_kit.h"
#include "state/crop_kinds.h"
#include "state/level_kinds.h"
#include "state/progress_keys.h"
#include "state/records.h"

namespace furrow::scenes {

using namespace kit;

namespace {

GameObject* find(GameObject& parent, std::string_view name) {
  GameObject* c = parent.find_child(name);
  if (!c)
    debug::log_error("level layout: no object " + std::string(name) + " under " + parent.name());
  return c;
}

void round_at(GameObject* b, std::string_view icon, Colour c, At at, Vec2 offset, float size) {
  if (!b) return;
  round_button(*b, c, icon);
  place(*b, at, offset, {size, size});
}

/// The first active object with `tag` under `o`, depth first.
const GameObject* find_tagged(const GameObject& o, std::string_view tag) {
  if (!o.active_in_hierarchy()) return nullptr;
  if (o.compare_tag(tag)) return &o;
  for (const GameObject* c : o.children())
    if (const GameObject* found = find_tagged(*c, tag)) return found;
  return nullptr;
}

/// The next gate of a hauling level (the nearest arrow marker still shown), else its finish.
const GameObject* next_target(const gameplay& g) {
  const GameObject* root = nullptr;
  for (GameObject* gameplay::*slot : kLevelRoots)
    if (GameObject* level = g.*slot; level && level->active_self()) root = level;
  if (!root) return nullptr;
  const Vec3 at = g.game_object().transform().position();
  const GameObject* best = nullptr;
  float best_d = 1e30f;
  // Gates are few; the field levels, with their thousands of patches, have no pointer.
  std::vector<const GameObject*> stack{root};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!o->active_in_hierarchy()) continue;
    if (o->compare_tag("arrow1")) {
      const float d = (o->transform().position() - at).length();
      if (d < best_d) best_d = d, best = o;
    }
    for (const GameObject* c : o->children()) stack.push_back(c);
  }
  return best ? best : find_tagged(*root, "Finish");
}

void lay_out_top(gameplay& g, GameObject& hud) {
  const int level = mainmanu_statics::levelno;
  // The goal, with the field's count when it has one, a little left of the middle.
  GameObject& goal = card(hud, "goal", At::top, {kTopBandX, 20}, {560, 64});
  ui::UiStyle& gs = look(goal);
  gs.text_size = 32;
  GameObject* hud_ptr = &hud;
  goal.add_component<Text>();
  goal.add_component<ui::UiReadout>().text = [hud_ptr, level] {
    const CropKind* kind = crop_kind_of_level(level);
    if (!kind) return std::string("Haul the trolley to the finish");
    for (const GameObject* c : hud_ptr->children())
      if (const auto* s = c->get_component<Slider>(); s && c->active_self()) {
        char count[48];
        std::snprintf(count, sizeof count, "  %d / %d", static_cast<int>(s->value()), kind->limit);
        return goal_words(kind->tag) + count;
      }
    return goal_words(kind->tag);
  };
  for (GameObject* c : hud.children())
    if (c->get_component<Slider>()) {
      place(*c, At::top, {kTopBandX, 92}, {520, 30});
      c->add_component<Image>().set_sprite({"panel"});
      ui::UiStyle& s = look(*c);
      s.tint = {0.1f, 0.1f, 0.1f, 0.6f};
      s.slice = 14;
      s.fill = kGreen;
    }
  // The pointer turns toward the next gate or the finish, as seen from the tractor; only while
  // driving, as the speedometer: on foot the way is to the tractor, not where the arrow pointed.
  if (state::is_trolley_level(level)) {
    GameObject& pointer = picture(hud, "pointer", "pointer", At::top, {0, 96}, {70, 70}, kGold);
    auto& r = pointer.add_component<ui::UiReadout>();
    const gameplay* gp = &g;
    r.shown = [gp] {
      return gp->drive_canvas->active_in_hierarchy() && next_target(*gp) != nullptr;
    };
    r.rotation = [gp] {
      const GameObject* t = next_target(*gp);
      if (!t) return 0.0f;
      const Transform& me = gp->game_object().transform();
      const Vec3 local = me.rotation().inverse().rotate(t->transform().position() - me.position());
      return std::atan2(local.x, local.z) * kDegrees;
    };
  }
  // Speedometer, under the pause button; the minimap has the top right corner. It belongs to
  // the driving controls, so it goes with them when the driver climbs out.
  GameObject& dial =
      picture(*g.drive_canvas, "speedometer", "speedo", At::top_left, {24, 130}, {140, 140});
  GameObject& needle = picture(dial, "needle", "needle", At::centre, {}, {140, 140});
  const VehicleController* drive = g.spd;
  needle.add_component<ui::UiReadout>().rotation = [drive] {
    // 0 to 30 km/h over the dial's 270 degrees.
    return -135.0f + std::fmin(drive->current_speed(), 30.0f) / 30.0f * 270.0f;
  };
  GameObject& speed = text(dial, "speed", "", At::bottom, {0, 4}, {150, 40}, 26);
  speed.add_component<ui::UiReadout>().text = [drive] {
    return std::to_string(static_cast<int>(std::lround(drive->current_speed()))) + " km/h";
  };
}

void lay_out_driving(gameplay& g) {
  GameObject& drive = *g.drive_canvas;
  round_at(find(drive, "pause_button"), "pause", kWood, At::top_left, {24, 20}, 96);
  GameObject& pad = *g.cangroup;
  const MobileDrivingButtons* mode = pad.get_component<MobileDrivingButtons>();
  auto add_control = [](GameObject& parent, std::string name, ui::DriveControl kind,
                        std::string sprite, At at, Vec2 offset, Vec2 size) {
    GameObject& o = picture(parent, std::move(name), std::move(sprite), at, offset, size);
    o.add_component<ui::UiDriveControl>().kind = kind;
    return &o;
  };
  // Touch buttons (mode 0) and the steering wheel (mode 2) share the pedals.
  GameObject& buttons = pad.create_child("buttons");
  buttons.add_component<ui::UiReadout>().shown = [mode] { return mode->control_mode() != 2; };
  for (auto [name, kind, icon, x] :
       {std::tuple{"steer_left", ui::DriveControl::steer_left, "arrow_left", 24.0f},
        std::tuple{"steer_right", ui::DriveControl::steer_right, "arrow_right", 180.0f}}) {
    GameObject* b = add_control(buttons, name, kind, icon, At::bottom_left, {x, -40}, {150, 150});
    look(*b).plate = "circle";
    look(*b).plate_tint = {0.1f, 0.1f, 0.1f, 0.45f};
  }
  GameObject& wheel = pad.create_child("wheel_mode");
  wheel.add_component<ui::UiReadout>().shown = [mode] { return mode->control_mode() == 2; };
  add_control(wheel, "wheel", ui::DriveControl::wheel, "wheel", At::bottom_left, {30, -30},
              {280, 280});
  // The pedals say which is which; braking on past a stop reverses.
  for (auto [name, kind, words, x, size, tint] :
       {std::tuple{"accelerator", ui::DriveControl::accelerator, "GAS", -30.0f, Vec2{130, 200},
                   Colour{0.85f, 1, 0.85f, 1}},
        std::tuple{"brake", ui::DriveControl::brake, "BRAKE", -190.0f, Vec2{130, 170},
                   Colour{1, 0.85f, 0.85f, 1}}}) {
    GameObject* pedal = add_control(pad, name, kind, "pedal", At::bottom_right, {x, -30}, size);
    look(*pedal).tint = tint;
    // Inside the pedal's dark face, which is 60% of its width.
    text(*pedal, "label", words, At::centre, {}, {0.6f * size.x - 2 * kLabelPad * 30, 30}, 20);
  }

  GameObject& controls = *g.rc_canvas;
  if (g.engine_start_btn) {
    if (!g.engine_start_btn->find_child("label"))
      g.engine_start_btn->create_child("label").add_component<Text>().set_text("Start engine");
    button_face(*g.engine_start_btn, At::bottom, {0, -40}, {270, 92}, kGreen, 32, "engine");
  }
  // Below the minimap (a third of the height in the top right corner) and above the pedals.
  round_at(find(controls, "camera_button"), "camera", kBlue, At::top_right, {-30, 262}, 84);
  round_at(find(controls, "headlight_button"), "headlight", kBlue, At::top_right, {-30, 358}, 84);
  // The control-mode button names the mode its next press selects, as the stored toggle says.
  if (GameObject* mode_button = find(controls, "control_button")) {
    round_at(mode_button, "control", kBlue, At::top_left, {30, 300}, 84);
    GameObject& next = text(*mode_button, "mode_label", "", At::bottom, {0, 32}, {124, 30}, 22);
    next.add_component<ui::UiReadout>().text = [] {
      const int v = prefs::get_int(keys::control);
      return std::string(v == 0 ? "Buttons" : v == 1 ? "Wheel" : "");
    };
  }
  round_at(find(controls, "horn_button"), "horn", kGold, At::top_left, {130, 300}, 84);
  round_at(g.crawbutton, "arm", kGold, At::top_left, {230, 300}, 84);
}

/// The record rows of the level-complete panel, under its title: the three stars, then the
/// time beside the best and the reward beside "New record!". The stars and the record pop up as
/// the record says. Offsets from the screen's middle, like the panel's buttons.
void lay_out_record(GameObject& panel) {
  const auto* record = panel.get_component<level_record>();
  constexpr float kStarGap = 150;
  for (int k = 0; k < state::kMaxStars; ++k) {
    const Vec2 at{(static_cast<float>(k) - 1) * kStarGap, -94};
    // The slot shows a star not won; the gold star grows over it when it was.
    picture(panel, "star_slot" + std::to_string(k + 1), "star", At::centre, at, {86, 86},
            {0.05f, 0.07f, 0.05f, 0.6f});
    GameObject& star =
        picture(panel, "star" + std::to_string(k + 1), "star", At::centre, at, {86, 86}, kGold);
    auto& pop = star.add_component<ui::UiReadout>();
    pop.shown = [record, k] { return record && record->star_reveal(k) > 0; };
    pop.scale = [record, k] { return record->star_reveal(k); };
    // What the star is for, under it.
    GameObject& rule = text(panel, "star_rule" + std::to_string(k + 1), "", At::centre, {at.x, -36},
                            {kStarGap - 6, 26}, 22);
    look(rule).text_colour = {0.85f, 0.85f, 0.78f, 1};
    look(rule).effect = ui::TextEffect::none;
    rule.add_component<ui::UiReadout>().text = [record, k] {
      return record ? record->star_rule(k) : std::string();
    };
  }
  constexpr float kColumn = 170;
  for (auto [name, x] : {std::pair{"time_text", -kColumn}, std::pair{"best_text", kColumn}}) {
    GameObject* figure = find(panel, name);
    if (!figure) continue;
    place(*figure, At::centre, {x, 6}, {320, 46});
    look(*figure).text_size = 36;
    look(*figure).text_colour = kCream;
  }
  GameObject& reward =
      text(panel, "reward", "+1000", At::centre, {-kColumn + 30, 62}, {200, 58}, 46);
  look(reward).text_colour = {1.0f, 0.88f, 0.35f, 1};
  picture(panel, "coin", "coin", At::centre, {-kColumn - 92, 63}, {52, 52});
  GameObject& news =
      picture(panel, "new_record", "panel", At::centre, {kColumn, 62}, {270, 56}, kRed);
  look(news).slice = 26;
  look(news).text_size = 34;
  news.add_component<Text>().set_text("New record!");
  news.get_component<ui::UiRect>()->rotation = -4;
  auto& stamp = news.add_component<ui::UiReadout>();
  stamp.shown = [record] { return record && record->record_reveal() > 0; };
  stamp.scale = [record] { return record->record_reveal(); };
}

void lay_out_panel(GameObject& panel, std::string title, bool complete) {
  backdrop(panel);
  panel.add_component<Image>().set_sprite({"panel"});
  look(panel).tint = kDim;
  // The card ends where the buttons do; the level-complete card starts higher, for its stars,
  // times and reward, and still clear of the top banners that its ad break shows.
  const float record_rows = complete ? 152 : 0;
  // A pause panel's "Show hints again" and the level-complete panel's "Watch replay" sit under
  // the row of buttons, on a longer card.
  GameObject* again = panel.find_child("hints_button");
  GameObject* watch = panel.find_child("watch_button");
  const float again_row = again || watch ? 80 : 0;
  GameObject& c = card(panel, "card", At::centre, {0, 95 + (again_row - record_rows) / 2},
                       {800, 350 + record_rows + again_row});
  GameObject& t = text(c, "title", std::move(title), At::top, {0, complete ? 12.0f : 22.0f},
                       {620, complete ? 80.0f : 90.0f}, complete ? 60.0f : 64.0f);
  look(t).text_colour = kCream;
  if (complete) lay_out_record(panel);
  struct Slot {
    const char* name;
    const char* words;
    const char* icon;
    Colour colour;
  };
  const Slot slots[] = {{"resume_button", "Resume", "play", kGreen},
                        {"next_button", "Next", "next", kGreen},
                        {"restart_button", "Restart", "restart", kBlue},
                        {"menu_button", "Menu", "home", kWood}};
  // Wide enough for "Resume" and "Restart" beside their icons at the size "Menu" has, so that
  // the row's words match.
  int i = 0;
  for (const Slot& s : slots) {
    GameObject* b = panel.find_child(s.name);
    if (!b) continue;
    b->create_child("label").add_component<Text>().set_text(s.words);
    const float x = (static_cast<float>(i) - 1) * 252;
    button_face(*b, At::centre, {x, 170}, {240, 90}, s.colour, 34, s.icon);
    ++i;
  }
  // Beside it, the switch of the best run's ghost, saying what it shows now.
  GameObject* ghost = panel.find_child("ghost_button");
  if (again) {
    again->create_child("label").add_component<Text>().set_text("Show hints again");
    button_face(*again, At::centre, {ghost ? -190.0f : 0.0f, 262}, {ghost ? 360.0f : 420.0f, 66},
                kWood, 28, "restart");
  }
  if (watch) {
    watch->create_child("label").add_component<Text>().set_text("Watch replay");
    button_face(*watch, At::centre, {0, 262}, {420, 66}, kBlue, 28, "camera");
  }
  if (ghost) {
    GameObject& label = ghost->create_child("label");
    label.add_component<Text>().set_text("Ghost: on");
    label.add_component<ui::UiReadout>().text = [] {
      return std::string(ghost_switch::shown() ? "Ghost: on" : "Ghost: off");
    };
    button_face(*ghost, At::centre, {190, 262}, {360, 66}, kWood, 28, "levels");
  }
  // The ad-break notice of the panel: a pill under the title, or under the card of the
  // level-complete panel, whose record fills the room under its title.
  if (GameObject* ad = panel.find_child("ad_panel")) {
    place(*ad, At::centre, {0, complete ? 312.0f + again_row : 88.0f}, {360, 56});
    ad->add_component<Image>().set_sprite({"panel"});
    look(*ad).tint = kGold;
    look(*ad).slice = 24;
    look(*ad).text_size = 30;
    look(*ad).text_colour = {0.2f, 0.12f, 0.02f, 1};
    look(*ad).effect = ui::TextEffect::none;
  }
}

}  // namespace

void lay_out_hud(gameplay& g, character& driver, GameObject& foot_canvas) {
  GameObject& hud = *g.simple_canvus;
  lay_out_top(g, hud);
  lay_out_driving(g);
  // The one door button climbs in or out: its icon and word say which.
  if (GameObject* door = g.entring_button) {
    door->create_child("label").add_component<Text>();
    button_face(*door, At::right, {-150, -60}, {230, 92}, kGreen, 32, "enter");
    const character* who = &driver;
    auto on_foot = [who] { return who->enter_count == 0; };
    door->add_component<ui::UiReadout>().sprite = [on_foot] {
      return std::string(on_foot() ? "enter" : "exit");
    };
    door->find_child("label")->add_component<ui::UiReadout>().text = [on_foot] {
      return std::string(on_foot() ? "Get in" : "Get out");
    };
  }
  // On foot: the stick under the left thumb, pause and carrying at the corners.
  if (GameObject* stick = find(foot_canvas, "joystick")) {
    place(*stick, At::bottom_left, {40, -40}, {240, 240});
    stick->get_component<Image>()->set_sprite({"stick_base"});
    stick->add_component<ui::UiDriveControl>().kind = ui::DriveControl::walk_stick;
  }
  round_at(find(foot_canvas, "pause_button"), "pause", kWood, At::top_left, {24, 20}, 96);
  if (GameObject* carry = find(foot_canvas, "carry_button")) {
    carry->create_child("label").add_component<Text>().set_text("Carry");
    button_face(*carry, At::bottom_right, {-30, -40}, {200, 90}, kGold, 34, "trolley");
  }
  lay_out_panel(*g.pasuse_pnl, "Paused", false);
  lay_out_panel(*driver.pasuse_pnl, "Paused", false);
  lay_out_panel(*g.complete_pnl, "Level complete!", true);
}

}  // namespace furrow::scenes
