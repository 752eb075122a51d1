#include "scenes/ad_breaks.h"

#include "ads/AdOnOff.h"

namespace furrow::scenes {

namespace {

// The ad panel is a child of its panel, so closing the panel takes the notice with it.
void add_ad_break(GameObject& panel) {
  GameObject& notice = panel.create_child("ad_panel");
  notice.add_component<Text>().set_text("Ad break");
  notice.set_active(false);
  panel.add_component<AdOnOff>().ad_panel = &notice;
}

}  // namespace

void add_level_ad_breaks(GameObject& pause_panel, GameObject& driver_pause_panel,
                         GameObject& complete_panel) {
  add_ad_break(pause_panel);
  add_ad_break(driver_pause_panel);
  add_ad_break(complete_panel);
}

}  // namespace furrow::scenes
