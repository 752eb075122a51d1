#include "menu/startt.h"

#include "state/ads_manager.h"
#include "state/scene_names.h"

namespace furrow {

const ScriptInfo& startt::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<startt>("startt")
          .computed_op("loads", [](startt& s) { s.start_sequence(s.loads()); })
          .build();
  return table;
}

void startt::start() {
  // Nothing later touches these, so they hold for every scene of the run.
  application::set_target_frame_rate(60);
  application::set_screen_never_sleep(true);
  start_sequence(loads());
}

Sequence startt::loads() {
  co_await game_seconds(2.0f);
  ads_manager::showAdMobBannerTopLeft();
  ads_manager::showAdMobBannerTopRight();
  co_await game_seconds(1.0f);
  // The banners are not waited for: they stay on screen over the menu, the ad manager survives.
  scenes::load(scene_names::mainmanu);
}

}  // namespace furrow
