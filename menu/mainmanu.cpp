#include "menu/mainmanu.h"

#include <optional>
#include <string>

#include "state/ads_manager.h"
#include "state/level_kinds.h"
#include "state/progress.h"
#include "state/progress_keys.h"
#include "state/scene_names.h"
#include "state/sound_state.h"

namespace furrow {

namespace {

// The fixed angle from which the shop shows its trolley models.
// The reward button's ad-break notice, in real time, before the video is asked for.
constexpr float kRewardNoticeSeconds = 2.5f;
constexpr float kShopOrbitX = 160.0f;
constexpr float kShopOrbitY = 0.01f;

}  // namespace

const ScriptInfo& mainmanu::info() {
  static const ScriptInfo table = [] {
    ScriptInfoBuilder<mainmanu> b("mainmanu");
    b.op("play", &mainmanu::play)
        .op("mainmenutolevelselection", &mainmanu::mainmenutolevelselection)
        .op("leveltomainmenu", &mainmanu::leveltomainmenu)
        .op("mainmanutoexit", &mainmanu::mainmanutoexit)
        .op("exittomainmanu", &mainmanu::exittomainmanu)
        .op("exit", &mainmanu::exit)
        .op("soundcontrol", &mainmanu::soundcontrol)
        .op("PrivecyPolicy", &mainmanu::PrivecyPolicy)
        .op("RateUs", &mainmanu::RateUs)
        .op("rewrd", &mainmanu::rewrd);
    for (int level = 1; level <= state::kLevelCount; ++level)
      b.computed_op("levelno" + std::to_string(level),
                    [level](mainmanu& m) { m.level_button(level); });
    b.op("select", &mainmanu::select)
        .op("levelselectiontotraliselection", &mainmanu::levelselectiontotraliselection)
        .op("trolitolevel", &mainmanu::trolitolevel)
        .op("left", &mainmanu::left)
        .op("right", &mainmanu::right)
        .op("buyy", &mainmanu::buyy);
    // Calling a sequence by name starts it, as the buttons do.
    b.computed_op("loadlevel", [](mainmanu& m) { m.start_sequence(m.loadlevel()); })
        .computed_op("loadcam", [](mainmanu& m) { m.start_sequence(m.loadcam()); })
        .computed_op("loadpurched", [](mainmanu& m) { m.start_sequence(m.loadpurched()); })
        .computed_op("loadsorry", [](mainmanu& m) { m.start_sequence(m.loadsorry()); })
        .computed_op("loadreward", [](mainmanu& m) { m.start_sequence(m.loadreward()); });

    b.field("mainmanu_panel", &mainmanu::mainmanu_panel)
        .field("levels_panels", &mainmanu::levels_panels)
        .field("loading_pnl", &mainmanu::loading_pnl)
        .field("traliselection_panel", &mainmanu::traliselection_panel)
        .field("exit_pnl", &mainmanu::exit_pnl)
        .field("img", &mainmanu::img)
        .computed_field("s1", FieldKind::text,
                        [](Script* s) -> void* { return &static_cast<mainmanu*>(s)->s1.name; })
        .computed_field("s2", FieldKind::text,
                        [](Script* s) -> void* { return &static_cast<mainmanu*>(s)->s2.name; })
        .field("rc", &mainmanu::rc)
        .field("trali1", &mainmanu::trali1)
        .field("trali2", &mainmanu::trali2)
        .field("trali3", &mainmanu::trali3)
        .field("trali4", &mainmanu::trali4)
        .field("trali5", &mainmanu::trali5)
        .field("leftbtn", &mainmanu::leftbtn)
        .field("rightbtn", &mainmanu::rightbtn)
        .field("error_sound", &mainmanu::error_sound)
        .field("unlock_sound", &mainmanu::unlock_sound)
        .field("cointxt", &mainmanu::cointxt)
        .field("price_txt", &mainmanu::price_txt)
        .field("buybtn", &mainmanu::buybtn)
        .field("select_btn", &mainmanu::select_btn)
        .field("lockimg", &mainmanu::lockimg)
        .field("puchased_txt", &mainmanu::puchased_txt)
        .field("purchasimg", &mainmanu::purchasimg)
        .field("purchas_sound", &mainmanu::purchas_sound)
        .field("enoughcashimg", &mainmanu::enoughcashimg)
        .field("enoughcash_sound", &mainmanu::enoughcash_sound)
        .field("ad_panel", &mainmanu::ad_panel)
        .field("privacy_policy_url", &mainmanu::privacy_policy_url)
        .field("rate_us_url", &mainmanu::rate_us_url);
    state::add_mainmanu_statics(b);
    return b.build();
  }();
  return table;
}

void mainmanu::start() {
  tralinum = 1;
  // A level may have been left frozen by its pause or its end.
  time::set_time_scale(1.0f);
  // The level hands back the sound state it was sent off with.
  state::take_sound_state_from_level();
  // On the first visit the splash's banners are still up; after a level they were hidden.
  if (character_statics::ad_count == 1) {
    ads_manager::showAdMobBannerTopLeft();
    ads_manager::showAdMobBannerTopRight();
  }
}

void mainmanu::update() {
  if (sound_count == 0)
    img->set_sprite(s1);
  else if (sound_count == 1)
    img->set_sprite(s2);
  cointxt->set_text(std::to_string(prefs::get_int(keys::coins)));
  show_trolley();
}

void mainmanu::play() {
  mainmanu_panel->set_active(false);
  levels_panels->set_active(true);
}

void mainmanu::mainmenutolevelselection() {
  play();
}

void mainmanu::leveltomainmenu() {
  mainmanu_panel->set_active(true);
  levels_panels->set_active(false);
}

void mainmanu::mainmanutoexit() {
  mainmanu_panel->set_active(false);
  exit_pnl->set_active(true);
}

void mainmanu::exittomainmanu() {
  exit_pnl->set_active(false);
  mainmanu_panel->set_active(true);
}

void mainmanu::exit() {
  application::quit();
}

void mainmanu::soundcontrol() {
  // The icon follows on the next frame.
  state::toggle_sound_state();
}

void mainmanu::PrivecyPolicy() {
  application::open_url(privacy_policy_url);
}

void mainmanu::RateUs() {
  application::open_url(rate_us_url);
}

void mainmanu::level_button(int level) {
  levelno = level;
  levels_panels->set_active(false);
  if (state::is_trolley_level(level)) {
    traliselection_panel->set_active(true);
    face_trolleys();
  } else {
    // Field levels take no trolley; tralinum keeps whatever the shop last left in it.
    loading_pnl->set_active(true);
    start_sequence(loadlevel());
  }
}

void mainmanu::select() {
  traliselection_panel->set_active(false);
  loading_pnl->set_active(true);
  start_sequence(loadlevel());
}

Sequence mainmanu::loadlevel() {
  // The ad-break notice replaces the loading panel in the very frame it was opened.
  ad_panel->set_active(true);
  loading_pnl->set_active(false);
  co_await game_seconds(2.5f);
  loading_pnl->set_active(true);
  ad_panel->set_active(false);
  // Whether or not an interstitial is ready, the level loads on time.
  ads_manager::showAdmobInterstitial();
  co_await game_seconds(3.0f);
  ads_manager::hideAdmobTopLeftBanner();
  ads_manager::hideAdmobTopRightBanner();
  co_await game_seconds(1.0f);
  scenes::load(scene_names::gameplay);
}

void mainmanu::levelselectiontotraliselection() {
  face_trolleys();
  levels_panels->set_active(false);
  traliselection_panel->set_active(true);
}

void mainmanu::trolitolevel() {
  traliselection_panel->set_active(false);
  levels_panels->set_active(true);
}

// The arrows are hidden at the ends of the row, which keeps tralinum within 1 to 5.
void mainmanu::left() {
  tralinum -= 1;
  start_sequence(loadcam());
}

void mainmanu::right() {
  tralinum += 1;
  start_sequence(loadcam());
}

Sequence mainmanu::loadcam() {
  co_await game_seconds(0.001f);
  face_trolleys();
}

void mainmanu::buyy() {
  // Trolley 1 is free and numbers outside the row have nothing to sell.
  if (!state::trolley_key(tralinum)) return;
  // The ownership key is written before the coins are taken, so a purchase cut short between
  // the two writes leaves the player the trolley rather than the coins lost.
  if (state::buy_trolley(tralinum)) {
    buybtn->set_active(false);
    lockimg->set_active(false);
    purchasimg->set_active(true);
    purchas_sound->play();
    start_sequence(loadpurched());
  } else {
    enoughcash_sound->play();
    enoughcashimg->set_active(true);
    start_sequence(loadsorry());
  }
}

Sequence mainmanu::loadpurched() {
  co_await game_seconds(1.0f);
  purchasimg->set_active(false);
}

Sequence mainmanu::loadsorry() {
  co_await game_seconds(1.0f);
  enoughcashimg->set_active(false);
}

void mainmanu::rewrd() {
  ad_panel->set_active(true);
  ads_manager::announceRewardedVideo(kRewardNoticeSeconds);
  start_sequence(loadreward());
}

Sequence mainmanu::loadreward() {
  // Real time: the notice goes on schedule even if something froze the game.
  co_await real_seconds(kRewardNoticeSeconds);
  ad_panel->set_active(false);
  ads_manager::ShowAdmobRewardedVideoAd();
}

std::string mainmanu::price_text(int t) {
  const std::optional<int> price = state::trolley_price(t);
  if (!price) return {};
  return *price == 0 ? "Free" : std::to_string(*price) + "$";
}

void mainmanu::show_trolley() {
  if (tralinum < 1 || tralinum > state::kTrolleyCount) return;
  price_txt->set_text(price_text(tralinum));
  for (int t = 1; t <= state::kTrolleyCount; ++t)
    (this->*kTrolleyModels[t - 1])->set_active(t == tralinum);
  // The arrows go as far as the row does.
  leftbtn->set_active(tralinum > 1);
  rightbtn->set_active(tralinum < state::kTrolleyCount);
  const bool have = state::trolley_owned(tralinum);
  select_btn->set_active(have);
  buybtn->set_active(!have);
  lockimg->set_active(!have);
}

void mainmanu::face_trolleys() {
  rc->set_orbit(kShopOrbitX, kShopOrbitY);
}

}  // namespace furrow
