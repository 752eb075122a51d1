#include "scenes/scenes.h"

namespace furrow::scenes {

void build_gameplay() {}

void gameplay_scripts(std::vector<const ScriptInfo*>&) {}

}  // namespace furrow::scenes
