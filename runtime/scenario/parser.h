#pragma once
// Reading a whole scenario file into commands before the first frame runs, so that a typo on the
// last line is reported before the game boots.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scenario/commands.h"

namespace furrow::scenario {

/// A syntax error on one line (exit status 2).
struct ParseError {
  int line;
  std::string message;
};

struct Scenario {
  /// Set-up block lines that take effect before the bootstrap scene is created, in file order.
  std::vector<Command> before_boot;
  /// Everything else, in file order; the rest of the set-up block comes first.
  std::vector<Command> timeline;
  /// `start SCENE`: load this scene right after the bootstrap scene.
  std::optional<std::string> start_scene;
  int start_line = 0;
};

/// Parses `text`; `file` names it in the notes that commands write. Returns the error of the
/// first bad line, if any, in `error`.
Scenario parse_scenario(std::string_view file, std::string_view text, RunState& state,
                        const std::vector<CommandDef>& commands,
                        const std::vector<SubjectDef>& subjects, std::optional<ParseError>& error);

}  // namespace furrow::scenario
