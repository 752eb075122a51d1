#pragma once
// The keys of the progress store. Every value is an integer; a key never written reads as 0.

#include <string_view>

namespace furrow::keys {

/// The coin balance.
inline constexpr std::string_view coins = "coins";
/// The highest level the player may choose; 0 and 1 both open level 1 only; can reach 21.
inline constexpr std::string_view levels = "levels";
/// Ownership counters of trolleys 2 to 5: owned when above 0. Trolley 1 has no key.
inline constexpr std::string_view bus2 = "bus2";
inline constexpr std::string_view bus3 = "bus3";
inline constexpr std::string_view bus4 = "bus4";
inline constexpr std::string_view bus5 = "bus5";
/// The level's driving-control toggle, 0 or 1.
inline constexpr std::string_view control = "Control";

}  // namespace furrow::keys
