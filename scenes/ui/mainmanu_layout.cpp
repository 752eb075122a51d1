// Where everything of the menu scene sits and how it looks. The top 110 units stay clear for the
// top-left and top-right banners that the splash and the menu show; the trolley panel leaves
// the middle of the screen to the 3D showcase behind it.

#include <string>
#include <tuple>

#include "menu/mainmanu.h"
#include "scenes/ui/layouts.h"
#include "scenes/ui/level_words.h"
#include "scenes/ui/opened_clock.h"
#include "scenes/ui/ui_kit.h"
#include "state/level_kinds.h"
#include "state/records.h"

namespace furrow::scenes {

using namespace kit;

namespace {

constexpr float kBannerBand = 110;

int level() {
  return mainmanu_statics::levelno;
}

GameObject& child(GameObject& parent, std::string_view name) {
  GameObject* c = parent.find_child(name);
  if (!c) {
    debug::log_error("menu layout: no object " + std::string(name) + " under " + parent.name());
    return parent;
  }
  return *c;
}

/// A text on a dark pill: the trolley's price, which carries its own "$".
void pill(GameObject& o, At at, Vec2 offset, Vec2 size) {
  place(o, at, offset, size);
  ui::UiStyle& s = look(o);
  s.plate = "panel";
  s.plate_tint = kCard;
  s.slice = 30;
  s.text_size = 40;
  s.text_colour = {1.0f, 0.9f, 0.45f, 1};
}

/// The coin counter: a pill with a coin left of the count.
void coin_pill(GameObject& o, At at, Vec2 offset, Vec2 size) {
  pill(o, at, offset, size);
  o.add_component<Image>().set_sprite({"coin"});
  look(o).inset = 0.14f;
  look(o).align = ui::Align::left;
}

void menu_backdrop(GameObject& panel) {
  backdrop(panel);
  panel.add_component<Image>().set_sprite({"menu_bg"});
}

void lay_out_main(GameObject& p) {
  menu_backdrop(p);
  // Behind the buttons, and narrow enough to keep clear of Play on a 4:3 tablet.
  picture(p, "tractor_art", "tractor", At::left, {40, 60}, {260, 260})
      .get_component<ui::UiRect>()
      ->layer = -1;
  GameObject& title = text(p, "title", "Furrow", At::top, {0, kBannerBand + 20}, {700, 120}, 104);
  look(title).text_colour = kCream;
  look(title).effect_colour = {0.25f, 0.14f, 0.05f, 1};
  GameObject& tagline =
      text(p, "tagline", "Tractor farming", At::top, {0, kBannerBand + 132}, {600, 50}, 36);
  look(tagline).effect = ui::TextEffect::shadow;
  button_face(child(p, "play_btn"), At::centre, {0, 80}, {360, 116}, kGreen, 56, "play");
  button_face(child(p, "levels_btn"), At::centre, {0, 210}, {320, 88}, kBlue, 40, "levels");
  button_face(child(p, "reward_btn"), At::right, {-36, 80}, {250, 96}, kGold, 32, "video");
  round_button(child(p, "sound_btn"), kBlue, "sound_on");
  place(child(p, "sound_btn"), At::right, {-36, -60}, {104, 104});
  button_face(child(p, "privacy_btn"), At::bottom_left, {30, -28}, {230, 76}, kWood, 28, "shield");
  button_face(child(p, "rateus_btn"), At::bottom_left, {280, -28}, {210, 76}, kWood, 28, "star");
  button_face(child(p, "exit_btn"), At::bottom_right, {-30, -28}, {190, 76}, kRed, 30, "exit");
  // The stars won over all levels, under the coin counter.
  GameObject& stars = p.create_child("stars_total");
  pill(stars, At::top_left, {24, kBannerBand + 86}, {230, 70});
  stars.add_component<Image>().set_sprite({"star"});
  look(stars).inset = 0.14f;
  look(stars).align = ui::Align::left;
  look(stars).tint = kGold;
  stars.add_component<Text>();
  stars.add_component<ui::UiReadout>().text = [] {
    return std::to_string(state::total_stars()) + "/" +
           std::to_string(state::kMaxStars * state::kLevelCount);
  };
}

/// A locked level shows a padlock with its number small under it; the button's own number
/// would show through the cover on both sides of the padlock.
void lay_out_lock(GameObject& button, GameObject& lock, int level) {
  fill(lock);
  ui::UiStyle& s = look(lock);
  s.plate = "button";
  s.plate_tint = {0.12f, 0.12f, 0.12f, 0.92f};
  s.slice = 26;
  lock.get_component<Image>()->set_sprite({});
  picture(lock, "padlock", "lock", At::top, {0, 10}, {48, 48});
  GameObject& number =
      text(lock, "number", std::to_string(level), At::bottom, {0, -6}, {120, 26}, 24);
  look(number).text_colour = {0.8f, 0.8f, 0.8f, 1};
  if (GameObject* label = button.find_child("label"))
    label->add_component<ui::UiReadout>().shown = [&lock] { return !lock.active_self(); };
}

/// The stars a level has won, small along the foot of its button under its number: gold for
/// each star kept. A locked level's cover shows no stars.
void lay_out_level_stars(GameObject& button, int level) {
  if (GameObject* label = button.find_child("label"))
    label->get_component<ui::UiRect>()->position.y = -12;
  GameObject& row = button.create_child("stars");
  // On a dark strip, which gold stars stand out on whatever the button's colour.
  place(row, At::bottom, {0, -6}, {92, 28});
  row.add_component<Image>().set_sprite({"panel"});
  look(row).tint = {0, 0, 0, 0.4f};
  look(row).slice = 12;
  const GameObject* lock = button.find_child("lock");
  row.add_component<ui::UiReadout>().shown = [lock] { return !lock || !lock->active_self(); };
  for (int k = 0; k < state::kMaxStars; ++k) {
    const Vec2 at{(static_cast<float>(k) - 1) * 28, 0};
    picture(row, "star_slot" + std::to_string(k + 1), "star", At::centre, at, {24, 24},
            {1, 1, 1, 0.22f});
    picture(row, "star" + std::to_string(k + 1), "star", At::centre, at, {24, 24}, kGold)
        .add_component<ui::UiReadout>()
        .shown = [level, k] { return state::kept_stars(level) > k; };
  }
}

void lay_out_levels(GameObject& p) {
  menu_backdrop(p);
  text(p, "title", "Choose a level", At::top, {0, kBannerBand + 8}, {700, 70}, 52);
  constexpr int kColumns = 5;
  constexpr float kW = 140, kH = 92, kGap = 14;
  for (int level = 1; level <= 20; ++level) {
    GameObject& b = child(p, "level" + std::to_string(level));
    const int col = (level - 1) % kColumns, row = (level - 1) / kColumns;
    const float x = (col - (kColumns - 1) / 2.0f) * (kW + kGap);
    const float y = 40 + (row - 1.5f) * (kH + kGap);
    button_face(b, At::centre, {x, y}, {kW, kH}, state::is_field_level(level) ? kGold : kGreen, 50);
    // A small mark tells a hauling level from a field one.
    picture(b, "kind", state::is_field_level(level) ? "arm" : "trolley", At::top_right, {-8, 8},
            {30, 30}, {1, 1, 1, 0.85f});
    lay_out_level_stars(b, level);
    if (GameObject* lock = b.find_child("lock")) lay_out_lock(b, *lock, level);
  }
  button_face(child(p, "back_btn"), At::bottom_left, {30, -28}, {200, 76}, kWood, 30, "arrow_left");
}

void lay_out_trolleys(GameObject& p, mainmanu& menu) {
  // No backdrop: the trolley on show stands in the 3D view behind this panel.
  fill(p);
  // Narrow enough to stay clear of the coin counter on a 4:3 screen, 960 units wide.
  GameObject& title = card(p, "title_card", At::top, {0, kBannerBand + 6}, {430, 70}, kCard);
  GameObject& t = text(title, "title", "Choose your trolley", At::centre, {}, {410, 64}, 40);
  fill(t);
  // The arrows keep their place whether or not the other one is shown.
  round_button(*menu.leftbtn, kBlue, "arrow_left");
  place(*menu.leftbtn, At::left, {40, 0}, {120, 120});
  round_button(*menu.rightbtn, kBlue, "arrow_right");
  place(*menu.rightbtn, At::right, {-40, 0}, {120, 120});
  constexpr Vec2 kPriceAt{0, -130};
  pill(menu.price_txt->game_object(), At::bottom, kPriceAt, {250, 74});
  // Above the trolley on show, clear of the title.
  place(*menu.lockimg, At::centre, {0, -118}, {100, 100});
  menu.lockimg->get_component<Image>()->set_sprite({"lock"});
  button_face(*menu.buybtn, At::bottom, {0, -28}, {300, 90}, kGold, 44, "coin");
  button_face(*menu.select_btn, At::bottom, {0, -28}, {300, 90}, kGreen, 44, "check");
  button_face(child(p, "back_btn"), At::bottom_left, {30, -28}, {200, 76}, kWood, 30, "arrow_left");

  struct Notice {
    GameObject* object;
    const char* words;
    Colour colour;
  };
  for (const Notice& n : {Notice{menu.purchasimg, "Purchased!", kGreen},
                          Notice{menu.enoughcashimg, "Not enough coins", kRed}}) {
    n.object->get_component<Image>()->set_sprite({"panel"});
    // Over the price, which the news is about, clear of the trolley and the buttons.
    place(*n.object, At::bottom, {0, kPriceAt.y + 4}, {480, 82});
    look(*n.object).tint = n.colour;
    look(*n.object).slice = 30;
    GameObject& words = text(*n.object, "words", n.words, At::centre, {}, {460, 76}, 44);
    fill(words);
  }
}

void lay_out_exit(GameObject& p) {
  menu_backdrop(p);
  GameObject& dialog = card(p, "dialog", At::centre, {0, 40}, {620, 330});
  ui::UiRect& r = *dialog.get_component<ui::UiRect>();
  r.catches_touch = true;
  GameObject& q = child(p, "question");
  place(q, At::centre, {0, -40}, {580, 90});
  look(q).text_size = 50;
  button_face(child(p, "yes_btn"), At::centre, {-140, 110}, {220, 90}, kRed, 44, "exit");
  button_face(child(p, "no_btn"), At::centre, {140, 110}, {220, 90}, kGreen, 44, "play");
}

void lay_out_loading(GameObject& p, GameObject& ad_notice) {
  menu_backdrop(p);
  // The level ahead: its name, its goal and a tip, on a card above the bar, below the coins.
  card(p, "about", At::centre, {0, -50}, {860, 220});
  for (auto [name, y, size, words] :
       {std::tuple{"level_name", -115.0f, 60.0f,
                   +[] { return "Level " + std::to_string(level()); }},
        std::tuple{"goal", -50.0f, 38.0f, +[] { return level_goal(level()); }},
        std::tuple{"tip", 15.0f, 28.0f, +[] { return level_tip(level()); }}}) {
    GameObject& line = text(p, name, "", At::centre, {0, y}, {800, size + 20}, size);
    line.add_component<ui::UiReadout>().text = words;
    look(line).text_colour = name == std::string_view("tip") ? kCream : kWhite;
  }
  GameObject& label = child(p, "label");
  place(label, At::centre, {0, 120}, {600, 90});
  look(label).text_size = 56;
  GameObject& bar =
      picture(p, "progress", "panel", At::centre, {0, 200}, {640, 44}, {0.1f, 0.1f, 0.1f, 0.6f});
  look(bar).slice = 20;
  look(bar).fill = kGold;
  // The loading sequence opens with the ad-break notice and opens the level 6.5 s later.
  constexpr double kLoadingSeconds = 6.5;
  const auto* clock = &ad_notice.add_component<opened_clock>();
  bar.add_component<ui::UiReadout>().fill = [clock] {
    return static_cast<float>((time::game_time() - clock->opened_at) / kLoadingSeconds);
  };
}

void lay_out_ad_notice(GameObject& p) {
  backdrop(p);
  p.add_component<Image>().set_sprite({"panel"});
  look(p).tint = kDim;
  card(p, "notice", At::centre, {0, 30}, {620, 240}, kCard);
  GameObject& label = child(p, "label");
  label.get_component<Text>()->set_text("Ad break");
  place(label, At::centre, {0, -10}, {560, 80});
  look(label).text_size = 54;
  text(p, "hint", "A short ad, then the game goes on", At::centre, {0, 70}, {560, 50}, 28);
}

}  // namespace

void lay_out_mainmanu(mainmanu& menu) {
  lay_out_main(*menu.mainmanu_panel);
  lay_out_levels(*menu.levels_panels);
  lay_out_trolleys(*menu.traliselection_panel, menu);
  lay_out_exit(*menu.exit_pnl);
  lay_out_loading(*menu.loading_pnl, *menu.ad_panel);
  lay_out_ad_notice(*menu.ad_panel);
  coin_pill(menu.cointxt->game_object(), At::top_left, {24, kBannerBand + 6}, {230, 70});
}

}  // namespace furrow::scenes
