#pragma once
// The game's four scenes in build order and every script class they use.

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace furrow::scenes {

struct SceneEntry {
  int index;
  std::string name;
  void (*build)();
};

/// bootstrap (0), splash (1), "mainmanu" (2), "gameplay" (3).
std::vector<SceneEntry> all_scenes();
/// The reflection tables of every script class that any scene uses.
std::vector<const ScriptInfo*> all_script_classes();

// One builder per scene, each in its own file.
void build_bootstrap();
void build_splash();
/// The splash's picture (its backdrop, the tractor, the title and the bar) under `o`.
void splash_picture(GameObject& o);
void build_mainmanu();
void build_gameplay();
void bootstrap_scripts(std::vector<const ScriptInfo*>& out);
void splash_scripts(std::vector<const ScriptInfo*>& out);
void mainmanu_scripts(std::vector<const ScriptInfo*>& out);
void gameplay_scripts(std::vector<const ScriptInfo*>& out);

}  // namespace furrow::scenes
