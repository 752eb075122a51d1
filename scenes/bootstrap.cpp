#include "scenes/scenes.h"

namespace furrow::scenes {

void build_bootstrap() {}

void bootstrap_scripts(std::vector<const ScriptInfo*>&) {}

}  // namespace furrow::scenes
