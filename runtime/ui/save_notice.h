#pragma once
// Tells the player that progress is not being kept: "Progress is not being saved: <reason>", in
// the words the web page uses for what only the browser knows. Each reason the preference store
// gives is told once, one at a time, for kShownNs of real time on the screens where the game is
// played (the menu and the levels; the start-up scenes pass before it could be read), in a card
// across the middle of the screen, low down unless buttons or words are there (it waits for a
// screen with room where every place is taken), that takes no touch and
// lies under the ads: the heading above, the reason below.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/ui_layout.h"

namespace furrow::ui {

class SaveNotice {
 public:
  static constexpr std::string_view kHeading = "Progress is not being saved:";
  static constexpr std::int64_t kShownNs = 8'000'000'000;

  /// Appends the strip when a reason is due; `causes` is the store's list, `playing` whether a
  /// screen of play is up.
  void add_to(std::vector<UiNode>& nodes, const Screen& screen,
              const std::vector<std::string>& causes, std::int64_t real_ns, bool playing);

 private:
  std::size_t told_ = 0;       // reasons told in full
  std::int64_t shown_ns_ = 0;  // how long the one being told has been up
  std::int64_t last_ns_ = -1;  // the last moment it was up, or -1 while not
};

}  // namespace furrow::ui
