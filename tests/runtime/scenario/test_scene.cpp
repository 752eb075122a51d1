/*
 * Builds the small game that the scenario tests play: its scripts, their tables of named
 * operations and fields, and two scenes. register_test_game resets the shared state and then hands
 * scenes and scripts to a runtime. Scenario lines reach members through the names in the tables,
 * and the bootstrap scene wires a probe to objects in chosen states, such as inactive, disabled or
 * bound to a button. Tests compare against the exact values set here, so a change in a scene can
 * alter expected output elsewhere.
 */
#include "tests/runtime/scenario/test_scene.h"

#include "platform/level_plan.h"

namespace furrow::testing {

// One list for the whole process, created on first use. It outlives each test, which is why
// register_test_game empties it.
std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}

// The strings are the names that scenario lines and button bindings use, so renaming one breaks
// them even though the code still compiles. level and awakes are static and shared by all probes;
// the other fields belong to one instance.
const ScriptInfo& probe::info() {
  static const ScriptInfo table = ScriptInfoBuilder<probe>("probe")
                                      .op("click_op", &probe::click_op)
                                      .op("down", &probe::down)
                                      .op("up", &probe::up)
                                      .op("hidden_op", &probe::hidden_op)
                                      .op("show_panel", &probe::show_panel)
                                      .op("quit", &probe::quit)
                                      .op("fail", &probe::fail)
                                      .op("settle", &probe::settle)
                                      .op("complain", &probe::complain)
                                      .static_field("level", &probe::level)
                                      .static_field("awakes", &probe::awakes)
                                      .field("ticks", &probe::ticks)
                                      .field("fail_at", &probe::fail_at)
                                      .field("seen_pref", &probe::seen_pref)
                                      .field("seen_level", &probe::seen_level)
                                      .field("seen_ram", &probe::seen_ram)
                                      .field("seen_count", &probe::seen_count)
                                      .field("count", &probe::count)
                                      .field("clicks", &probe::clicks)
                                      .field("presses", &probe::presses)
                                      .field("releases", &probe::releases)
                                      .field("speed", &probe::speed)
                                      .field("flag", &probe::flag)
                                      .field("title", &probe::title)
                                      .field("ids", &probe::ids)
                                      .field("panel", &probe::panel)
                                      .field("label", &probe::label)
                                      .field("car", &probe::car)
                                      .field("cam", &probe::cam)
                                      .field("anim", &probe::anim)
                                      .field("drive", &probe::drive)
                                      .field("patches", &probe::patches)
                                      .build();
  return table;
}

// Copies what is visible at this moment into the seen_ fields, so a test can tell whether a
// preference, static or field was already set when the script awoke or only changed later.
void probe::awake() {
  ++awakes;
  seen_pref = prefs::get_int("coins");
  seen_level = level;
  seen_ram = application::system_memory_mb();
  seen_count = count;
  events().push_back("awake");
}

// enters and exits count the contacts of the object carrying this script, here the tractor.
// character has the same pair for the walker, which lets a test tell who made a contact.
const ScriptInfo& gameplay::info() {
  static const ScriptInfo table = ScriptInfoBuilder<gameplay>("gameplay")
                                      .field<std::int32_t>("enters", &gameplay::enters)
                                      .field<std::int32_t>("exits", &gameplay::exits)
                                      .build();
  return table;
}

const ScriptInfo& forcrops::info() {
  static const ScriptInfo table = ScriptInfoBuilder<forcrops>("forcrops").build();
  return table;
}

const ScriptInfo& character::info() {
  static const ScriptInfo table = ScriptInfoBuilder<character>("character")
                                      .field<std::int32_t>("enters", &character::enters)
                                      .field<std::int32_t>("exits", &character::exits)
                                      .build();
  return table;
}

namespace {

void build_bootstrap() {
  GameObject& game = create_object("game");
  probe& p = game.add_component<probe>();
  p.panel = &game.create_child("panel");
  // Starts inactive, so a later "active" must come from show_panel.
  p.panel->set_active(false);
  GameObject& label = game.create_child("label");
  p.label = &label.add_component<Text>();
  p.label->set_text("hi");
  Button& button = game.create_child("button").add_component<Button>();
  // Bound by operation name; tap, press and release search these bindings to find the button.
  button.bind(Button::Event::click, p, "click_op");
  button.bind(Button::Event::press, p, "down");
  button.bind(Button::Event::release, p, "up");
  // Its binding is real but its object is inactive, unlike the button above.
  GameObject& hidden = game.create_child("hidden_button");
  hidden.add_component<Button>().bind(Button::Event::click, p, "hidden_op");
  hidden.set_active(false);

  GameObject& tractor = create_object("tractor");
  tractor.add_component<gameplay>();
  tractor.add_component<forcrops>();
  tractor.add_component<BoxCollider>();
  GameObject& walker = create_object("walker");
  walker.add_component<character>();
  walker.add_component<BoxCollider>();
  // Tells the game which objects are the tractor and the driver; their names alone do not.
  auto& plan = tractor.add_component<LevelPlan>();
  plan.tractor = &tractor;
  plan.driver = &walker;

  GameObject& field = create_object("field");
  // Patches 0 to 2 can be touched, 3 is active with its collider off, and 4 is inactive. They are
  // added in order, so patches[i] in a scenario is patch_i.
  for (int i = 0; i < 5; ++i) {
    GameObject& patch = field.create_child("patch_" + std::to_string(i));
    patch.set_tag("dirt");
    auto& box = patch.add_component<BoxCollider>();
    box.set_trigger(true);
    if (i == 3) box.set_enabled(false);
    if (i == 4) patch.set_active(false);
    p.patches.push_back(&patch);
  }

  // One object carries the body, animator, camera and controls, so subjects can be read both
  // through the probe's component fields and through probe.car.
  GameObject& car = create_object("car");
  p.car = &car;
  car.transform().set_position({1.5f, 0, -2});
  car.add_component<Rigidbody>().set_kinematic(true);
  car.add_component<BoxCollider>();
  p.anim = &car.add_component<Animator>();
  p.anim->set_bool("up", true);
  p.cam = &car.add_component<VehicleCamera>();
  p.cam->set_distance(32.2f);
  p.cam->set_orbit(160, 0.01f);
  car.add_component<VehicleCameraSettings>().set_height(10.4f);
  p.drive = &car.add_component<MobileDrivingButtons>();
  p.drive->set_control_mode(2);
  // The renderer is placed on a child so that reading it from the car needs a search below the
  // object.
  car.create_child("body").add_component<MeshRenderer>().set_enabled(false);

  GameObject& hud = create_object("hud");
  hud.create_child("volume").add_component<Slider>().set_value(0.75f);
  hud.create_child("coin").add_component<Image>().set_sprite({"coin"});
  hud.create_child("horn").add_component<AudioSource>().play();
  GameObject& flag = hud.create_child("flag");
  flag.create_child("cloth").add_component<SpriteRenderer>().set_sprite({"flag_red"});
  // Only the parent is switched off; the cloth's renderer stays enabled.
  flag.set_active(false);
}

// A probe without the bootstrap wiring. Its awake raises the shared awakes count and sees the
// level and preferences as they stand by then.
void build_next() {
  create_object("game").add_component<probe>();
}

}  // namespace

// Called by the fixture's constructor for each test. The statics and the event list are cleared
// first because they would otherwise carry over from the previous test, while a new runtime starts
// with new instances.
void register_test_game(runtime::Runtime& rt) {
  probe::level = 0;
  probe::awakes = 0;
  events().clear();
  rt.register_scene({0, "bootstrap", &build_bootstrap});
  rt.register_scene({1, "next", &build_next});
  for (const ScriptInfo* info :
       {&probe::info(), &gameplay::info(), &forcrops::info(), &character::info()})
    rt.register_script(*info);
}

}  // namespace furrow::testing
