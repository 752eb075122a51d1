#pragma once
// How one scene hands over to the next: two scenes are fixed by build index, two are loaded by
// name.

#include <string_view>

namespace furrow::scene_names {

inline constexpr int bootstrap_index = 0;
inline constexpr int splash_index = 1;
inline constexpr std::string_view mainmanu = "mainmanu";
inline constexpr std::string_view gameplay = "gameplay";

}  // namespace furrow::scene_names
