// The menu scene "mainmanu": one canvas whose root carries the menu's scripts, five panels of
// which only the main menu starts visible, the ad-break notice, the coin counter, the trolley
// models with the camera that shows them, and the menu's sounds.

#include <string>
#include <string_view>

#include "menu/level_lock.h"
#include "menu/lock_cover.h"
#include "menu/mainmanu.h"
#include "platform/vehicle.h"
#include "scenes/mainmanu_looks.h"
#include "scenes/scenes.h"
#include "scenes/sounds.h"
#include "scenes/ui/layouts.h"
#include "scenes/ui/opened_clock.h"
#include "state/level_kinds.h"

namespace furrow::scenes {

namespace {

// The app's package identifier on the store; the rate-us page is its store listing.
constexpr std::string_view kPackageId = "com.furrow.tractorfarming";
// The maker's privacy policy: a build setting, FURROW_PRIVACY_POLICY_URL (scenes/CMakeLists.txt).
constexpr std::string_view kPrivacyPolicyUrl = FURROW_PRIVACY_POLICY_URL;

std::string store_page_url(std::string_view package_id) {
  return "https://play.google.com/store/apps/details?id=" + std::string(package_id);
}

GameObject& panel(GameObject& parent, std::string name, bool visible) {
  GameObject& p = parent.create_child(std::move(name));
  p.set_active(visible);
  return p;
}

// The click is bound by the operation's name, passed as text, so the compiler can't catch a name
// here that no longer matches the menu's.
GameObject& button(GameObject& parent, std::string name, mainmanu& menu, std::string_view op,
                   std::string label) {
  GameObject& b = parent.create_child(std::move(name));
  b.add_component<Button>().bind(Button::Event::click, menu, op);
  // The layout looks for a child called "label" on the level buttons, to hide the number while the
  // lock cover is active.
  b.create_child("label").add_component<Text>().set_text(std::move(label));
  return b;
}

Text& text(GameObject& parent, std::string name, std::string value) {
  Text& t = parent.create_child(std::move(name)).add_component<Text>();
  t.set_text(std::move(value));
  return t;
}

GameObject& picture(GameObject& parent, std::string name, std::string sprite, bool visible) {
  GameObject& o = parent.create_child(std::move(name));
  o.add_component<Image>().set_sprite({std::move(sprite)});
  o.set_active(visible);
  return o;
}

AudioSource& sound(GameObject& parent, std::string name) {
  return parent.create_child(std::move(name)).add_component<AudioSource>();
}

// The child names matter beyond this function. The layout finds buttons by name, and for a missing
// one it logs an error and styles the panel instead, so a rename has to be made in both places.
void build_main_panel(GameObject& canvas, mainmanu& menu) {
  GameObject& p = panel(canvas, "mainmanu_panel", true);
  menu.mainmanu_panel = &p;
  button(p, "play_btn", menu, "play", "Play");
  button(p, "levels_btn", menu, "mainmenutolevelselection", "Levels");
  GameObject& sound_btn = button(p, "sound_btn", menu, "soundcontrol", "Sound");
  menu.img = &sound_btn.add_component<Image>();
  menu.img->set_sprite(menu.s1);
  button(p, "reward_btn", menu, "rewrd", "+500 coins");
  button(p, "privacy_btn", menu, "PrivecyPolicy", "Privacy policy");
  button(p, "rateus_btn", menu, "RateUs", "Rate us");
  button(p, "exit_btn", menu, "mainmanutoexit", "Exit");
}

// Twenty buttons in level order, each under its lock cover; level 1's cover starts hidden and
// is never shown, so level 1 is open from the first run.
void build_levels_panel(GameObject& canvas, mainmanu& menu, level_lock& locks) {
  GameObject& p = panel(canvas, "levels_panels", false);
  menu.levels_panels = &p;
  for (int level = 1; level <= state::kLevelCount; ++level) {
    const std::string n = std::to_string(level);
    // Level 7 gives an object "level7", bound to "levelno7" and labelled "7"; the layout rebuilds
    // the same object names to find the buttons.
    GameObject& b = button(p, "level" + n, menu, "levelno" + n, n);
    GameObject& cover = b.create_child("lock");
    cover.add_component<Image>().set_sprite({"lock"});
    cover.add_component<lock_cover>().button = b.get_component<Button>();
    if (level == 1) cover.set_active(false);
    // Level 1's hidden cover is added as well, which keeps index and level in step: levels[0]
    // belongs to level 1 and levels[19] to level 20.
    locks.levels.push_back(&cover);
  }
  button(p, "back_btn", menu, "leveltomainmenu", "Back");
}

// The starting state is that of trolley 1: its price, no left arrow, no lock, and Select on show.
void build_trolley_panel(GameObject& canvas, mainmanu& menu) {
  GameObject& p = panel(canvas, "traliselection_panel", false);
  menu.traliselection_panel = &p;
  menu.leftbtn = &button(p, "left_btn", menu, "left", "<");
  menu.leftbtn->set_active(false);
  menu.rightbtn = &button(p, "right_btn", menu, "right", ">");
  menu.price_txt = &text(p, "price_txt", mainmanu::price_text(1));
  menu.lockimg = &picture(p, "lock_img", "trolley_lock", false);
  menu.buybtn = &button(p, "buy_btn", menu, "buyy", "Buy");
  // The layout gives Buy and Select the same spot and size, so Buy starts hidden to leave that
  // place to Select.
  menu.buybtn->set_active(false);
  menu.select_btn = &button(p, "select_btn", menu, "select", "Select");
  GameObject& purchased_txt = p.create_child("puchased_txt");
  purchased_txt.add_component<Text>().set_text("Purchased");
  purchased_txt.set_active(false);
  menu.puchased_txt = &purchased_txt;
  // The sprites of this picture and the next last only until lay_out_trolleys, which replaces both
  // with a coloured panel and adds the words.
  menu.purchasimg = &picture(p, "purchas_img", "purchased", false);
  menu.enoughcashimg = &picture(p, "enoughcash_img", "not_enough_coins", false);
  button(p, "back_btn", menu, "trolitolevel", "Back");
}

void build_exit_panel(GameObject& canvas, mainmanu& menu) {
  GameObject& p = panel(canvas, "exit_pnl", false);
  menu.exit_pnl = &p;
  text(p, "question", "Leave the farm?");
  button(p, "yes_btn", menu, "exit", "Yes");
  button(p, "no_btn", menu, "exittomainmanu", "No");
}

// The models stand in front of the shop camera; the shop's display shows one at a time.
void build_trolley_stage(mainmanu& menu) {
  // The models must stay direct children of the stage: dress_mainmanu finds it as trali1's parent,
  // then adds the tractor and the yard to it.
  GameObject& stage = create_object("trolley_stage");
  GameObject& camera = stage.create_child("trolley_camera");
  camera.transform().set_local_position({0, 3, -9});
  // Only the controller is added here. dress_mainmanu later puts the Camera on the same object and
  // makes rc both its gate and its chase.
  menu.rc = &camera.add_component<VehicleCamera>();
  for (int t = 1; t <= state::kTrolleyCount; ++t) {
    GameObject& model = stage.create_child("trali" + std::to_string(t));
    // Has no mesh yet; show finds this renderer in dress_trolley and fills it instead of adding a
    // second one.
    model.add_component<MeshRenderer>();
    model.set_active(t == 1);
    // The table holds pointers to members of mainmanu, so t = 3 stores its model through entry 2.
    // dress_mainmanu reads trali1 to trali5 afterwards, so the loop has to fill all five.
    menu.*kTrolleyModels[t - 1] = &model;
  }
}

// Makes bare sources only; add_menu_sounds gives them clips and volumes and follows all four
// pointers without a check.
void build_sounds(mainmanu& menu) {
  GameObject& sounds = create_object("sounds");
  menu.error_sound = &sound(sounds, "error_sound");
  menu.unlock_sound = &sound(sounds, "unlock_sound");
  menu.purchas_sound = &sound(sounds, "purchas_sound");
  menu.enoughcash_sound = &sound(sounds, "enoughcash_sound");
}

}  // namespace

void build_mainmanu() {
  GameObject& canvas = create_object("Canvas");
  // Both references stay in use while more components and children are added, so the code relies
  // on components keeping their address.
  auto& menu = canvas.add_component<mainmanu>();
  auto& locks = canvas.add_component<level_lock>();
  // Has to come before build_main_panel, which reads s1 for the sound button's picture.
  menu.s1 = {"sound_on"};
  menu.s2 = {"sound_off"};
  menu.privacy_policy_url = kPrivacyPolicyUrl;
  menu.rate_us_url = store_page_url(kPackageId);

  build_main_panel(canvas, menu);
  build_levels_panel(canvas, menu, locks);
  build_trolley_panel(canvas, menu);
  build_exit_panel(canvas, menu);
  GameObject& loading = panel(canvas, "loading_pnl", false);
  text(loading, "label", "Loading...");
  menu.loading_pnl = &loading;
  // This panel also carries the clock behind the loading bar: lay_out_loading adds it here and
  // divides the time since it opened by 6.5 s, so the bar is half full after 3.25 s.
  GameObject& ad = panel(canvas, "ad_panel", false);
  text(ad, "label", "Ad break");
  menu.ad_panel = &ad;
  // Hangs on the canvas itself, not on a panel, so the counter stays when panels are switched.
  menu.cointxt = &text(canvas, "cointxt", "0");

  build_trolley_stage(menu);
  build_sounds(menu);
  // From here on the steps follow the pointers stored in menu, mostly without null checks, so the
  // panels, stage and sounds above must be complete first.
  add_menu_sounds(menu);
  lay_out_mainmanu(menu);
  dress_mainmanu(menu);
}

void mainmanu_scripts(std::vector<const ScriptInfo*>& out) {
  out.push_back(&mainmanu::info());
  out.push_back(&level_lock::info());
  out.push_back(&lock_cover::info());
  // No builder in this file adds opened_clock; the layout does, but its class is still part of
  // this scene's list.
  out.push_back(&opened_clock::info());
}

}  // namespace furrow::scenes
