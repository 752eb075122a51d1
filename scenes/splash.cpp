#include "scenes/scenes.h"

namespace furrow::scenes {

void build_splash() {}

void splash_scripts(std::vector<const ScriptInfo*>&) {}

}  // namespace furrow::scenes
