#include "scenes/scenes.h"

#include "state/statics.h"

namespace furrow::scenes {

std::vector<SceneEntry> all_scenes() {
  return {{0, "bootstrap", &build_bootstrap},
          {1, "splash", &build_splash},
          {2, "mainmanu", &build_mainmanu},
          {3, "gameplay", &build_gameplay}};
}

std::vector<const ScriptInfo*> all_script_classes() {
  std::vector<const ScriptInfo*> out;
  bootstrap_scripts(out);
  splash_scripts(out);
  mainmanu_scripts(out);
  gameplay_scripts(out);
  // Last, so that the menu's own table of the same name wins while it is registered.
  out.push_back(&state::mainmanu_statics_table());
  return out;
}

}  // namespace furrow::scenes
