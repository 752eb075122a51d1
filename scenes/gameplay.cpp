// The level scene "gameplay": the tractor with its implements and trolleys, the driver on foot,
// the cameras, the HUD and its panels, and the content of all twenty levels, each under its own
// inactive root, laid out from content/levels.txt.
//
// The player starts on foot beside the tractor (`character.enter_count` 0, the walking character
// active, the driving camera and controls hidden): walking into the entry zone offers the
// enter/exit control, which is how every level begins, the first one after app start included.

#include <array>
#include <memory>
#include <string>

#include "level/anim.h"
#include "level/camrotation.h"
#include "level/character.h"
#include "level/companellock.h"
#include "level/crop_slots.h"
#include "level/forcrops.h"
#include "level/gameplay.h"
#include "level/ghost_switch.h"
#include "level/hints.h"
#include "level/level_record.h"
#include "level/path.h"
#include "platform/character.h"
#include "platform/engine.h"
#include "platform/implement.h"
#include "platform/level_plan.h"
#include "platform/look_kit.h"
#include "platform/vehicle.h"
#include "scenes/ad_breaks.h"
#include "scenes/gameplay/field_gate.h"
#include "scenes/gameplay/knock_feedback.h"
#include "scenes/gameplay/level_content.h"
#include "scenes/gameplay/level_layout.h"
#include "scenes/gameplay/level_looks.h"
#include "scenes/gameplay/scenery.h"
#include "scenes/gameplay/trolley_loads.h"
#include "scenes/gameplay/wheel_spray.h"
#include "scenes/scenes.h"
#include "scenes/sounds.h"
#include "scenes/ui/layouts.h"
#include "state/crop_kinds.h"
#include "state/statics.h"

namespace furrow::scenes {

namespace {

// The driver's two animation sets; scene assets, so they outlive every object pointing at them.
const AnimatorController kDriverWithout{"driver_without"};
const AnimatorController kDriverWith{"driver_with"};

// The orbit of the end view: 10 degrees per second, times the camera's own factor of 4.
constexpr float kEndViewOrbitSpeed = 10.0f;

// The field implement's sweep across the tractor's track, metres: wide enough that a field of
// the level's goal is done in a few minutes of lanes (the plough's model is as wide).
constexpr float kImplementWidth = 6.0f;
// Where the implement sweeps, along the tractor from its middle, metres: the plough trails
// behind the rear wheels; the harvester header cuts ahead of the bonnet, under its cutter bar.
constexpr float kPloughAt = -3.5f;
constexpr float kHeaderAt = 4.5f;
// Full-throttle speeds with the implement lowered, km/h: a plough in the soil, a header in the
// crop.
constexpr float kPloughingTopKmh = 12;
constexpr float kHarvestingTopKmh = 9;
// Where the driver steps out: beside the cab door, inside the entry zone.
constexpr Vec3 kSpawnPoint{-2.5f, 0, 0};
// The tongue from the drawbar's ball to a trolley's front, a trolley box's clearance above the
// ground, metres.
constexpr float kTongue = 1.5f;
constexpr float kTrolleyClearance = 0.6f;
// What the implement reaches past the body box stops at a fence as the body does: a solid box
// (centre, size) in the frame of the header's arm, over either end of its swing, and in those of
// the folded plough and of the working one. From 0.7 m up to over a fence's top rail: clear of
// the field's patches (half a metre high), which only the implement's sweep takes, and of the
// ground in the dips of a track, where the body box is clear too.
constexpr Vec3 kHeaderPartAt{0, 0.15f, 0.95f}, kHeaderPartSize{6.2f, 0.9f, 2.9f};
constexpr Vec3 kFoldedPloughPartAt{0, 1.15f, 0.17f}, kFoldedPloughPartSize{2.1f, 0.9f, 1.66f};
constexpr Vec3 kPloughPartAt{0, 1.15f, -0.13f}, kPloughPartSize{6.1f, 0.9f, 2.26f};

// The five trolleys, from the small flatbed to the long timber trailer: box (width, height,
// length) and mass. An open trolley's box reaches up to its bed, where its load rests; a closed
// one's (the tipper's tub, the tanker's barrel) is its body, and the hay wagon's its stack of
// bales, with the loose ones on top. The long ones ride on two axles.
struct TrolleyBuild {
  Vec3 size;
  float mass_kg;
};
constexpr TrolleyBuild kTrolleys[] = {
    {{2.4f, 0.55f, 4.0f}, 1500}, {{2.6f, 1.8f, 4.8f}, 2000},  {{2.8f, 2.0f, 5.4f}, 2500},
    {{2.8f, 2.4f, 6.2f}, 3200},  {{3.0f, 0.45f, 7.0f}, 3800},
};

GameObject& child(GameObject& parent, std::string name, Vec3 at = {}, bool active = true) {
  GameObject& o = parent.create_child(std::move(name));
  o.transform().set_local_position(at);
  if (!active) o.set_active(false);
  return o;
}

GameObject& root(std::string name, Vec3 at = {}, bool active = true) {
  GameObject& o = create_object(std::move(name));
  o.transform().set_local_position(at);
  if (!active) o.set_active(false);
  return o;
}

GameObject& button(GameObject& parent, std::string name, Script& target, std::string_view op,
                   bool active = true) {
  GameObject& o = child(parent, std::move(name), {}, active);
  o.add_component<Image>();
  o.add_component<Button>().bind(Button::Event::click, target, op);
  return o;
}

GameObject& model(GameObject& parent, std::string name, Vec3 at, bool active = true) {
  GameObject& o = child(parent, std::move(name), at, active);
  o.add_component<MeshRenderer>();
  return o;
}

AudioSource& sound(GameObject& parent, std::string name) {
  return child(parent, std::move(name)).add_component<AudioSource>();
}

struct Tractor {
  GameObject* object;
  gameplay* game;
  forcrops* crops;
};

Tractor build_tractor() {
  GameObject& t = root("tractor");
  t.add_component<Rigidbody>();
  // The body stands on its wheels: its box clears the field patches, which only the lowered
  // implement sweeps.
  auto& body = t.add_component<BoxCollider>();
  body.set_size({3.0f, 3.0f, 5.0f});
  body.set_center({0, 2.1f, 0});
  auto& drive = t.add_component<VehicleController>();
  auto& settings = t.add_component<VehicleCameraSettings>();
  auto& g = t.add_component<gameplay>();
  auto& f = t.add_component<forcrops>();
  g.eng = &drive;
  g.spd = &drive;
  g.Rc = &settings;
  f.tractore = &t;

  t.add_component<MeshRenderer>();
  g.kara1 = &model(t, "kara1", {0, 0, kPloughAt});
  // The level scene is built anew for every level, so the level's implement is known here.
  const CropKind* crop = crop_kind_of_level(mainmanu_statics::levelno);
  const float sweep_at = crop && crop->needs_arm ? kHeaderAt : kPloughAt;
  GameObject& implement = model(t, "kara2", {0, 0, sweep_at}, false);
  auto& sweep = implement.add_component<BoxCollider>();
  sweep.set_size({kImplementWidth, 0.5f, 1.2f});
  sweep.set_center({0, 0.25f, 0});
  g.kara2 = &implement;
  GameObject& arm = model(t, "craw", {0, 1.0f, 3.0f});
  g.craw = &arm;
  g.craw_ani = &arm.add_component<Animator>();
  const auto solid_part = [](GameObject& o, Vec3 at, Vec3 size) {
    GameObject& part = o.create_child("solid_part");
    part.add_component<SolidPart>();
    auto& box = part.add_component<BoxCollider>();
    box.set_center(at);
    box.set_size(size);
  };
  if (crop && crop->needs_arm) {
    solid_part(arm, kHeaderPartAt, kHeaderPartSize);
  } else if (crop) {
    solid_part(*g.kara1, kFoldedPloughPartAt, kFoldedPloughPartSize);
    solid_part(implement, kPloughPartAt, kPloughPartSize);
  }
  auto& draught = t.add_component<ImplementDraught>();
  draught.animator = g.craw_ani;
  draught.implement = &implement;
  draught.top_kmh = crop && crop->needs_arm ? kHarvestingTopKmh : kPloughingTopKmh;
  g.dust = &child(t, "dust", {0, 0, -4.5f}, false);
  g.slincer = &child(t, "slincer", {0.8f, 3.2f, 1.5f}, false);
  g.headlight = &child(t, "headlight", {0, 1.5f, 2.6f}, false);
  g.end_partical = &child(t, "end_partical", {0, 2.0f, 0}, false);
  g.bushorn = &sound(t, "bushorn");
  g.startenginesound = &sound(t, "startenginesound");

  // The drawbar's ball behind the tractor and the five trolleys on it; the level setup shows the
  // chosen one. Each trolley is a body of its own on its wheels, hitched at the ball, its front
  // a metre and a half behind it, its box clear of the ground.
  GameObject& hitch = model(t, "main_troli", kTractorHitch, false);
  g.main_troli = &hitch;
  for (std::size_t i = 0; i < kTrolleyObjects.size(); ++i) {
    const TrolleyBuild& b = kTrolleys[i];
    GameObject& trolley = model(hitch, "troli" + std::to_string(i + 1),
                                {0, -kTractorHitch.y, -(kTongue + b.size.z / 2)}, false);
    auto& box = trolley.add_component<BoxCollider>();
    box.set_size(b.size);
    box.set_center({0, kTrolleyClearance + b.size.y / 2, 0});
    auto& rigid = trolley.add_component<Rigidbody>();
    rigid.set_mass(b.mass_kg);
    rigid.set_wheels(kTrolleySpecs[i]);
    load_trolley(trolley, static_cast<int>(i) + 1);
    g.*kTrolleyObjects[i] = &trolley;
  }
  return {&t, &g, &f};
}

struct Cameras {
  GameObject* rig;
  VehicleCamera* chase;
  camrotation* orbit;
};

Cameras build_cameras(Tractor& tractor) {
  GameObject& rig = root("drive_cam", {}, false);
  GameObject& out = child(rig, "outcamera", {0, 10.0f, -12.0f});
  auto& chase = out.add_component<VehicleCamera>();
  auto& orbit = out.add_component<camrotation>();
  orbit.target1 = tractor.object;
  orbit.speed = kEndViewOrbitSpeed;
  orbit.set_enabled(false);
  GameObject& in = child(rig, "incamera", {0, 2.4f, 0.4f}, false);

  gameplay& g = *tractor.game;
  g.outcamera = &out;
  g.incamera = &in;
  g.chase_cam = &chase;
  g.rc = &chase;
  g.cam_rotation = &orbit;
  tractor.crops->rc = &chase;
  tractor.crops->camroration = &orbit;
  return {&rig, &chase, &orbit};
}

character& build_driver(GameObject& tractor) {
  // Entry zone beside the cab door, and the spot where the driver steps out, inside it.
  GameObject& zone = child(tractor, "entring", {-3.0f, 0, 0});
  zone.set_tag("entring");
  auto& zone_box = zone.add_component<BoxCollider>();
  zone_box.set_trigger(true);
  zone_box.set_size({3.0f, 3.0f, 5.0f});
  GameObject& spawn = child(tractor, "swanpoint", kSpawnPoint);

  // The driver starts a few steps away from the tractor, outside its entry zone; after a level
  // played (next level, restart) the entry-zone flag carries over set, so the driver starts
  // where that holds: by the cab door, inside the zone.
  const bool by_the_door = character::character_enter_count == 1;
  GameObject& rig = root("mola", by_the_door ? kSpawnPoint : Vec3{-8.0f, 0, -2.0f});
  GameObject& walker = child(rig, "characterr");
  walker.add_component<BoxCollider>().set_size({0.6f, 1.8f, 0.6f});
  auto& animator = walker.add_component<Animator>();
  animator.set_controller(&kDriverWith);
  auto& moves = walker.add_component<CharacterMovementSettings>();
  auto& c = walker.add_component<character>();
  auto& a = walker.add_component<anim>();
  model(walker, "body", {});
  a.without = &kDriverWithout;
  a.with = &kDriverWith;
  a.ani = &animator;
  a.v = &moves;
  a.box = &model(walker, "box", looks::kCarriedCrateAt, false);

  // The on-foot controls belong to the character and hide with it.
  GameObject& foot_canvas = child(walker, "foot_canvas");
  child(foot_canvas, "joystick").add_component<Image>();
  button(foot_canvas, "pause_button", c, "pause_btn");
  button(foot_canvas, "carry_button", a, "moveeee");

  c.characterr = &walker;
  c.mola = &rig;
  c.swanpoint = &spawn;
  c.enter_count = 0;
  return c;
}

void build_farm(gameplay& g) {
  GameObject& farm = root("farm");
  // Shown until the tractor reaches a field's plough zone; the field's gate swings open then.
  g.door = &model(farm, "door", {0, 0, 12.0f});
  g.girag = &model(farm, "girag", {20.0f, 0, -10.0f}, false);
  g.arrow2 = &model(farm, "arrow2", {0, 0.5f, 8.0f}, false);
  // The windmill stands behind the start, where it hides none of the way ahead.
  g.animation = &model(farm, "animation", {24.0f, 0, -42.0f});
  g.cutton = &model(farm, "cutton", {-20.0f, 0, 20.0f});
  g.whetes = &model(farm, "whetes", {20.0f, 0, 20.0f});
  g.rice = &model(farm, "rice", {-20.0f, 0, -20.0f});
}

/// The par time of one layout for the level and trolley about to be played, 0 for none.
float par_for_play(const LevelLayout& layout) {
  const std::vector<float>& times = layout.par_seconds;
  if (times.size() == 1) return times.front();
  const int t = mainmanu_statics::tralinum;
  return t >= 1 && static_cast<std::size_t>(t) <= times.size() ? times[t - 1] : 0;
}

/// The par time of the play ahead, 0 for none.
float par_ahead(const LayoutFile& layout) {
  const int level = mainmanu_statics::levelno;
  return layout.ok() && level >= 1 && level <= state::kLevelCount
             ? par_for_play(layout.levels[level - 1])
             : 0;
}

/// Lays every level's content under its root; returns the layouts it was laid from.
std::shared_ptr<const LayoutFile> build_levels(gameplay& g, LevelPlan& plan) {
  std::array<GameObject*, state::kLevelCount> roots;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    roots[i] = &root("levelno" + std::to_string(i + 1), {}, false);
    g.*kLevelRoots[i] = roots[i];
  }
  // A faulty layout leaves the roots empty: the level plays without content rather than with
  // half of it, and the log says what to mend.
  auto layout = std::make_shared<const LayoutFile>(read_level_layouts(level_layout_file()));
  for (const std::string& error : layout->errors) debug::log_error(error);
  if (!layout->ok()) return layout;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const LevelGround ground = level_ground(layout->levels[i]);
    plan.levels.push_back(build_level_content(layout->levels[i], ground, *roots[i]));
    dress_level(layout->levels[i], ground, *roots[i]);
    add_field_gate(layout->levels[i], ground, *roots[i], *g.door);
    add_scenery(layout->levels[i], ground, *roots[i]);
  }
  return layout;
}

struct Panels {
  GameObject* pause;
  GameObject* driver_pause;
  GameObject* complete;
};

void build_hud(Tractor& tractor, character& driver, GameObject& drive_cam) {
  gameplay& g = *tractor.game;
  forcrops& f = *tractor.crops;

  GameObject& minimap = root("minimap");
  minimap.add_component<Image>();
  g.minimap = &minimap;
  f.minimape = &minimap;

  GameObject& hud = root("simple_canvus");
  g.simple_canvus = &hud;
  f.simple_canvus = &hud;
  g.entring_button = &button(hud, "entring_button", driver, "entr_exit_btn", false);

  // The progress bars, one per kind of field, each as long as its field's goal.
  for (const CropKind& kind : kCropKinds) {
    const CropSlot& slot = crop_slot(kind);
    GameObject& o = child(hud, std::string(slot.bar_name), {}, false);
    auto& slider = o.add_component<Slider>();
    slider.set_range(0.0f, static_cast<float>(kind.limit));
    g.*slot.bar = &o;
    f.*slot.slider = &slider;
  }

  // The driving controls, hidden while the driver is on foot.
  GameObject& drive = child(hud, "drive_canvas", {}, false);
  g.drive_canvas = &drive;
  GameObject& buttons = child(drive, "cangroup");
  buttons.add_component<MobileDrivingButtons>();
  g.cangroup = &buttons;
  button(drive, "pause_button", g, "pause_btn");

  GameObject& controls = child(drive, "rc_canvas");
  g.rc_canvas = &controls;
  f.rc_canvas = &controls;
  g.engine_start_btn = &button(controls, "engine_start_btn", g, "start_engine");
  button(controls, "camera_button", g, "camerain_out");
  button(controls, "headlight_button", g, "headlightt");
  button(controls, "control_button", g, "controlchange");
  GameObject& horn = child(controls, "horn_button");
  horn.add_component<Image>();
  auto& horn_button = horn.add_component<Button>();
  horn_button.bind(Button::Event::press, g, "hornbtn_down");
  horn_button.bind(Button::Event::release, g, "hornbtn_up");
  g.crawbutton = &button(controls, "crawbutton", g, "craw_button", false);

  driver.drive_canvus = &drive;
  driver.drive_cam = &drive_cam;
  driver.spd = g.spd;
  driver.entering_button = g.entring_button;

  // First-time hints: on the tractor, which hears the crop it drives over; the line on the HUD.
  auto& h = tractor.object->add_component<hints>();
  h.game = &g;
  h.driver = &driver;
  h.crops = &f;
  h.panel = &child(hud, "hint_panel", {}, false);
  h.line = &child(*h.panel, "line").add_component<Text>();
}

Panels build_panels(gameplay& g, forcrops& f, character& driver, float par_seconds) {
  auto& h = *g.game_object().get_component<hints>();
  GameObject& pause = root("pause_panel", {}, false);
  button(pause, "resume_button", g, "resume");
  button(pause, "restart_button", g, "restart_btn");
  button(pause, "menu_button", g, "gameplaytomainmanu");
  button(pause, "hints_button", h, "show_again");
  auto& ghost = g.game_object().add_component<ghost_switch>();
  button(pause, "ghost_button", ghost, "toggle");
  g.pasuse_pnl = &pause;

  GameObject& driver_pause = root("driver_pause_panel", {}, false);
  button(driver_pause, "resume_button", driver, "resume");
  button(driver_pause, "restart_button", driver, "restart_btn");
  button(driver_pause, "menu_button", driver, "gameplaytomainmanu");
  button(driver_pause, "hints_button", h, "show_again");
  button(driver_pause, "ghost_button", ghost, "toggle");
  driver.pasuse_pnl = &driver_pause;

  // Showing this panel pays the level's reward, however the level was won.
  GameObject& complete = root("complete_panel", {}, false);
  complete.add_component<companellock>();
  // Beside the reward, and after it: the stars and the best time of the play.
  auto& record = complete.add_component<level_record>();
  record.eng = g.eng;
  record.par_seconds = par_seconds;
  record.time_txt = &child(complete, "time_text").add_component<Text>();
  record.best_txt = &child(complete, "best_text").add_component<Text>();
  record.watch_btn = &button(complete, "watch_button", record, "watch_replay");
  button(complete, "next_button", g, "next_level");
  button(complete, "restart_button", g, "restart_btn");
  button(complete, "menu_button", g, "gameplaytomainmanu");
  g.complete_pnl = &complete;
  f.compelete_panel = &complete;

  GameObject& fail = root("fail_panel", {}, false);
  g.fail_pnl = &fail;
  return {&pause, &driver_pause, &complete};
}

}  // namespace

void build_gameplay() {
  Tractor tractor = build_tractor();
  Cameras cameras = build_cameras(tractor);
  character& driver = build_driver(*tractor.object);
  build_farm(*tractor.game);
  // What the runtime's drivers (the scenario's autopilot and contacts) know of the scene.
  auto& plan = tractor.object->add_component<LevelPlan>();
  plan.tractor = tractor.object;
  plan.driver = driver.characterr;
  std::shared_ptr<const LayoutFile> layout = build_levels(*tractor.game, plan);
  const float par_seconds = par_ahead(*layout);
  const int level = mainmanu_statics::levelno;
  const LevelLayout* playing = layout->ok() && level >= 1 && level <= state::kLevelCount
                                   ? &layout->levels[level - 1]
                                   : nullptr;
  build_hud(tractor, driver, *cameras.rig);
  tractor.object->get_component<hints>()->night = playing && playing->hour == Hour::night;
  const Panels panels = build_panels(*tractor.game, *tractor.crops, driver, par_seconds);
  add_level_ad_breaks(*panels.pause, *panels.driver_pause, *panels.complete);
  GameObject& foot_canvas = *driver.characterr->find_child("foot_canvas");
  lay_out_hud(*tractor.game, driver, foot_canvas);
  lay_out_hints(*tractor.object->get_component<hints>(), foot_canvas);
  add_level_sounds(*tractor.game, driver, layout);
  dress_gameplay(*tractor.game, driver, playing);
  add_knock_feedback(*tractor.game);
  add_wheel_spray(*tractor.game);
}

void gameplay_scripts(std::vector<const ScriptInfo*>& out) {
  out.push_back(&gameplay::info());
  out.push_back(&forcrops::info());
  out.push_back(&character::info());
  out.push_back(&camrotation::info());
  out.push_back(&path::info());
  out.push_back(&anim::info());
  out.push_back(&companellock::info());
  out.push_back(&hints::info());
  out.push_back(&level_record::info());
  out.push_back(&ghost_switch::info());
}

}  // namespace furrow::scenes
