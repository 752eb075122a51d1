// furrow: the game. Until the window build lands it plays headless scenarios: it boots the game
// from the bootstrap scene with fixed 1/60 s frames and runs the scenario's commands.

#include <iostream>

#include "app/data_dir.h"
#include "app/extensions.h"
#include "app/options.h"
#include "runtime/core/runtime.h"
#include "runtime/scenario/runner.h"
#include "scenes/scenes.h"

namespace {

int run_scenario(const furrow::app::Options& options) {
  using namespace furrow;
  // Declared before the runtime, so the store is closed before its directory goes.
  std::optional<app::TempDataDir> temp_dir;
  runtime::RuntimeOptions runtime_options;
  if (options.data_dir) {
    runtime_options.data_dir = *options.data_dir;
  } else {
    std::string error;
    temp_dir = app::TempDataDir::create(error);
    if (!temp_dir) {
      std::cerr << "furrow: " << error << '\n';
      return 2;
    }
    runtime_options.data_dir = temp_dir->path();
  }
  // Log lines go to stderr, so that stdout holds only what the scenario prints and says.
  runtime_options.echo_logs = true;

  runtime::Runtime rt(runtime_options);
  for (const scenes::SceneEntry& scene : scenes::all_scenes())
    rt.register_scene({scene.index, scene.name, scene.build});
  for (const ScriptInfo* info : scenes::all_script_classes()) rt.register_script(*info);

  scenario::Runner runner(rt, std::cout, std::cerr);
  app::register_extensions(runner);
  return runner.run(*options.scenario);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = furrow::app::parse_options(argc, argv, error);
  if (!options) {
    std::cerr << "furrow: " << error << "\nTry 'furrow --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << furrow::app::usage();
    return 0;
  }
  if (options->version) {
    std::cout << "furrow " << FURROW_VERSION << '\n';
    return 0;
  }
  if (!options->scenario) {
    std::cerr << "furrow: this build has no window yet; it plays headless scenarios only:\n"
                 "  furrow --headless --scenario FILE [--data-dir DIR]\n"
                 "scripts/play builds the game and plays its demo scenario.\n";
    return 2;
  }
  return run_scenario(*options);
}
