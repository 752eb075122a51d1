#pragma once
// The headless scenario runner: reads a scenario file, boots the game on the given runtime with
// fixed 1/60 s frames and runs the file's commands against it (see shared scenario language).
//
//   runtime::Runtime rt(options);
//   ...register scenes and script classes...
//   scenario::Runner runner(rt, std::cout, std::cerr);
//   runner.add_extension(...);          // optional: commands and subjects of other modules
//   return runner.run("tests/scenarios/boot.scn");
//
// Exit status: 0 when every `expect` held; 1 when an expectation or command failed (the run
// stops there); 2 when the file cannot be read or has a syntax error, found before any frame
// runs. Messages start with FILE:LINE. Runs 0 and 1 end with the line `N passed, M failed`.

#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/scenario/commands.h"
#include "runtime/scenario/extension.h"

namespace furrow::scenario {

class Runner {
 public:
  /// `out` gets `print`, `say` and the tally; `err` gets failures, syntax errors and notes.
  Runner(runtime::Runtime& rt, std::ostream& out, std::ostream& err);

  runtime::Runtime& runtime() { return rt_; }

  /// Adds the commands, subjects and boot hook of another module. Throws std::invalid_argument
  /// when a keyword is already taken, by the language or by an earlier extension.
  void add_extension(Extension extension);

  /// Sees each line just before it runs (`start SCENE` as the game boots), with whether it runs
  /// before the bootstrap scene: how a replay is recorded.
  using LineWatcher = std::function<void(const Command& command, bool before_boot)>;
  void watch_lines(LineWatcher watcher) { line_watcher_ = std::move(watcher); }

  /// Runs the scenario in `file` once on a runtime that has not booted yet.
  int run(const std::filesystem::path& file);
  /// The same for scenario text held in memory; `name` stands for the file in messages.
  int run_text(std::string_view name, std::string_view text);
  /// Reads scenario text without running it: 0 when every line is good, else 2 with the first
  /// syntax error on `err` as a run reports it. Nothing boots and no frame runs.
  int check_text(std::string_view name, std::string_view text);

 private:
  /// FILE:LINE: MESSAGE on `err`, after what `out` holds.
  void report(std::string_view name, int line, std::string_view message);

  runtime::Runtime& rt_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<CommandDef> commands_;
  std::vector<SubjectDef> subjects_;
  std::vector<std::function<void()>> before_boot_;
  LineWatcher line_watcher_;
};

}  // namespace furrow::scenario
