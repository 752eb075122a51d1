#pragma once
// The simulated consent service's form as a player meets it: while it waits for a person's
// answer, a dialog over the game (and over the banners, under a full-screen ad) with its two
// choices, `consentsim.decline` and `consentsim.consent`. It draws whatever service is current.

#include "runtime/ui/service_overlay.h"

namespace furrow::consentsim {

class ConsentFormView : public ui::OverlayContributor {
 public:
  void add_to(ui::OverlayLayer layer, ui::OverlayCanvas& canvas) override;
  void make_buttons(ui::OverlayButtonMaker& make) override;
};

}  // namespace furrow::consentsim
