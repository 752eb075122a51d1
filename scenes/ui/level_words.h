#pragma once
// What the screens say about a level: its goal and a tip for the way to play it. The loading
// screen names both; the HUD shows the goal.

#include <string>
#include <string_view>

namespace furrow::scenes {

/// The words of a field's goal by its patches' tag: "Plough the field", "Harvest the cotton" ...
std::string goal_words(std::string_view tag);
/// Level `level`'s goal: the field's words with its count of patches, or the trolley's haul.
std::string level_goal(int level);
/// A tip for level `level`'s kind, a different one from level to level.
std::string level_tip(int level);

}  // namespace furrow::scenes
