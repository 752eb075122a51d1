#pragma once
// The two kinds of level. A trolley level hauls the chosen trolley to a finish zone, so the menu
// sends the player through the trolley browser first; a field level is ploughed or harvested
// patch by patch and loads straight away.

#include "state/crop_kinds.h"

namespace furrow::state {

inline constexpr int kLevelCount = 20;

/// The levels that count one kind of crop (state/crop_kinds.h).
constexpr bool is_field_level(int level) {
  return crop_kind_of_level(level) != nullptr;
}
/// Every other level from 1 to 20.
constexpr bool is_trolley_level(int level) {
  return level >= 1 && level <= kLevelCount && !is_field_level(level);
}

}  // namespace furrow::state
