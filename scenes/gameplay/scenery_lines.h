#pragma once
// Reading the scenery lines of a level layout (gate, parked, street, orchard, yard) into its
// Scenery, and the checks that wait for the whole level: a gate or a street needs the road it
// stands on.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// The words that open a scenery line, in the order the layout's head describes them.
inline constexpr std::string_view kSceneryWords[] = {"gate", "parked", "street", "orchard", "yard"};

/// Reads one scenery line `w` (its word first) of level `l`, found at `line`; a value that does
/// not fit throws layout_words::LayoutFault.
void read_scenery_line(const std::vector<std::string_view>& w, int line, LevelLayout& l);

/// What is wrong with level `l`'s scenery now that the level is read: each fault with the line
/// to report it at.
std::vector<std::pair<int, std::string>> scenery_faults(const LevelLayout& l);

}  // namespace furrow::scenes
