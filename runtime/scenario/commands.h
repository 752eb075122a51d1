#pragma once
// The commands of the scenario language, parsed one line at a time into actions.

#include <string>
#include <vector>

#include "runtime/scenario/extension.h"
#include "runtime/scenario/run_state.h"
#include "runtime/scenario/words.h"

namespace furrow::scenario {

struct Command {
  int line = 0;
  /// The line as written, and its first word.
  std::string text;
  std::string keyword;
  /// Allowed only before the first time command; runs before the bootstrap scene exists.
  bool setup_only = false;
  /// In the set-up block it also runs before the bootstrap scene exists (`set pref`, `set` of a
  /// static); later it runs in its turn like any other line.
  bool before_boot_in_setup = false;
  /// frames, wait, until: the set-up block ends at the first of them.
  bool is_time = false;
  Action run;
};

struct CommandContext {
  RunState& state;
  /// "FILE:LINE" of the line being parsed, for notes its action writes later.
  std::string where;
  const std::vector<CommandDef>& commands;
  const std::vector<SubjectDef>& subjects;
};

/// Whether the language itself uses that first word (extensions may not take it).
bool is_builtin_command(std::string_view keyword);

/// Parses one non-empty line other than `start`. Throws SyntaxError.
Command parse_command(const std::vector<Word>& words, CommandContext& ctx);

}  // namespace furrow::scenario
