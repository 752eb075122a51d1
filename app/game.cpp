/*
 * Hands the runtime each entry of the scene table, then each class of the script table.
 */
#include "app/game.h"

#include "scenes/scenes.h"

namespace furrow::app {

void register_game(runtime::Runtime& rt) {
  for (const scenes::SceneEntry& scene : scenes::all_scenes())
    rt.register_scene({scene.index, scene.name, scene.build});
  for (const ScriptInfo* info : scenes::all_script_classes()) rt.register_script(*info);
}

}  // namespace furrow::app
