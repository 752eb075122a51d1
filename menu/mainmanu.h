#pragma once
// The menu scene's script: the main menu and its panels, the sound switch, the coin counter, the
// twenty level buttons with the loading sequence, the trolley shop and the reward button.
//
// Exactly one of the main-menu, level-selection, trolley-selection, exit and loading panels is
// meant to be visible at a time; the operations below move between them. The timed sequences
// belong to this script's object, which stays active for the whole menu visit, so hiding a panel
// never cuts a sequence short; leaving the scene does.

#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "state/progress.h"
#include "state/statics.h"

namespace furrow {

class mainmanu : public Script, public mainmanu_statics {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// What the shop shows as trolley `t`'s price: "Free", or its coins with a dollar sign
  /// ("1000$"); empty for a number outside 1 to 5.
  static std::string price_text(int t);

  GameObject* mainmanu_panel = nullptr;
  GameObject* levels_panels = nullptr;
  GameObject* loading_pnl = nullptr;
  GameObject* traliselection_panel = nullptr;
  GameObject* exit_pnl = nullptr;
  Image* img = nullptr;
  Sprite s1;  // sound on
  Sprite s2;  // sound off
  VehicleCamera* rc = nullptr;
  GameObject* trali1 = nullptr;
  GameObject* trali2 = nullptr;
  GameObject* trali3 = nullptr;
  GameObject* trali4 = nullptr;
  GameObject* trali5 = nullptr;
  GameObject* leftbtn = nullptr;
  GameObject* rightbtn = nullptr;
  AudioSource* error_sound = nullptr;   // scene content only
  AudioSource* unlock_sound = nullptr;  // scene content only
  Text* cointxt = nullptr;
  Text* price_txt = nullptr;
  GameObject* buybtn = nullptr;
  GameObject* select_btn = nullptr;
  GameObject* lockimg = nullptr;
  GameObject* puchased_txt = nullptr;  // scene content only
  GameObject* purchasimg = nullptr;
  AudioSource* purchas_sound = nullptr;
  GameObject* enoughcashimg = nullptr;
  AudioSource* enoughcash_sound = nullptr;
  GameObject* ad_panel = nullptr;

  /// Settings of the menu scene: the pages the two link buttons open.
  std::string privacy_policy_url;
  std::string rate_us_url;

  void start() override;
  void update() override;

  // Panels.
  void play();
  void mainmenutolevelselection();
  void leveltomainmenu();
  void mainmanutoexit();
  void exittomainmanu();
  void exit();
  void soundcontrol();
  void PrivecyPolicy();
  void RateUs();

  // Level choice.
  /// What the button levelno1 ... levelno20 (published under those names) does for its level.
  void level_button(int level);
  void select();
  Sequence loadlevel();

  // Trolley shop.
  void levelselectiontotraliselection();
  void trolitolevel();
  void left();
  void right();
  void buyy();
  Sequence loadcam();
  Sequence loadpurched();
  Sequence loadsorry();

  // Reward button.
  void rewrd();
  Sequence loadreward();

 private:
  void show_trolley();
  void face_trolleys();
};

/// The shop's trolley models, in the order the arrows browse them, trolley 1 first.
inline constexpr std::array<GameObject * mainmanu::*, state::kTrolleyCount> kTrolleyModels = {
    &mainmanu::trali1, &mainmanu::trali2, &mainmanu::trali3, &mainmanu::trali4, &mainmanu::trali5};

}  // namespace furrow
