#pragma once
// The two kinds of level. A trolley level hauls the chosen trolley to a finish zone, so the menu
// sends the player through the trolley browser first; a field level is ploughed or harvested
// patch by patch and loads straight away.

namespace furrow::state {

/// Levels 2, 5, 7, 9, 14 and 18.
constexpr bool is_field_level(int level) {
  return level == 2 || level == 5 || level == 7 || level == 9 || level == 14 || level == 18;
}
/// Every other level from 1 to 20.
constexpr bool is_trolley_level(int level) {
  return level >= 1 && level <= 20 && !is_field_level(level);
}

}  // namespace furrow::state
