#include "scenes/scenes.h"

namespace furrow::scenes {

void build_mainmanu() {}

void mainmanu_scripts(std::vector<const ScriptInfo*>&) {}

}  // namespace furrow::scenes
