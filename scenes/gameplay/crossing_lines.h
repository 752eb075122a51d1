#pragma once
// Reading the lines of a level layout that say where its road crosses water or a cattle grid:
// `stream [wood|stone|narrow] WIDTH X1 Z1 X2 Z2 ...`, `ford WIDTH X1 Z1 X2 Z2 ...` and
// `cattlegrid AT`, into the level's streams and cattle grids.

#include <string_view>
#include <vector>

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// The words that open a crossing line, in the order the layout's head describes them.
inline constexpr std::string_view kCrossingWords[] = {"stream", "ford", "cattlegrid"};

/// Reads one crossing line `w` (its word first) of level `l`; a value that does not fit throws
/// layout_words::LayoutFault.
void read_crossing_line(const std::vector<std::string_view>& w, LevelLayout& l);

}  // namespace furrow::scenes
