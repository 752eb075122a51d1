#pragma once
// The ad breaks of the level scene: the panels whose opening shows the top banners and, a little
// later, an interstitial.

#include "platform/engine.h"

namespace furrow::scenes {

/// Makes the three panels ad breaks, each with its own ad panel child.
void add_level_ad_breaks(GameObject& pause_panel, GameObject& driver_pause_panel,
                         GameObject& complete_panel);

}  // namespace furrow::scenes
