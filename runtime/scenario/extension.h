#pragma once
// How another module teaches the scenario runner its own commands and subjects (the simulated ad
// network's `ads manual`, `ad deliver interstitial`, `expect ads pending banner == 1` ...).
//
// An extension is a bundle of definitions keyed by the first word of a line (commands) or of a
// subject (subjects). The runner parses the whole file before the first frame: it hands the
// remaining words of a matching line to `parse`, which checks them and returns what to do when
// the line's turn comes. Throw SyntaxError from `parse` for a bad line (the run exits 2 with
// FILE:LINE before any frame); throw Failure from an action or a reader when the game is not in a
// state where it can run (the run stops there and exits 1 with FILE:LINE).
//
// Register with Runner::add_extension before Runner::run:
//
//   Extension ads;
//   ads.commands.push_back({"ads", Placement::setup_only, [sim](const Words& args) {
//     if (args.size() != 1 || (args[0] != "auto" && args[0] != "manual"))
//       throw SyntaxError("ads: expected auto or manual");
//     return Action([sim, manual = args[0] == "manual"] { sim->set_manual(manual); });
//   }});
//   ads.subjects.push_back({"ads", [sim](const Words& args) {
//     ...validate...
//     return Reader([sim] { return std::to_string(sim->pending(Format::banner)); });
//   }});
//   ads.before_boot = [sim] { sim->install(); };
//   runner.add_extension(std::move(ads));
//
// Order of one run: parse everything; the set-up block's set-up-only commands, in file order
// (extension ones with them); every extension's before_boot, in registration order; the
// bootstrap scene (or `start SCENE`); then the remaining lines in file order.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace furrow::scenario {

/// A line that cannot be run: unknown words, bad numbers, missing arguments. Exit status 2.
struct SyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A command that failed or a subject that cannot be read now. Exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The words of a line after its keyword, with quotes removed.
using Words = std::vector<std::string>;

/// Runs a command between two frames.
using Action = std::function<void()>;
/// Reads a subject's current value as text ("3", "true", "visible" ...); numbers compare as
/// numbers, so a reader may return them in any decimal form.
using Reader = std::function<std::string()>;

enum class Placement {
  /// Only before the first time command; runs before the bootstrap scene is created.
  setup_only,
  /// Any line; in the set-up block it runs after the bootstrap scene was created.
  anywhere,
};

struct CommandDef {
  /// The first word of the line.
  std::string keyword;
  Placement placement = Placement::anywhere;
  /// Checks the words after the keyword and returns the action. Throws SyntaxError.
  std::function<Action(const Words& args)> parse;
};

struct SubjectDef {
  /// The first word of the subject (`ads` in `expect ads pending banner == 1`).
  std::string keyword;
  /// Checks the words after the keyword and returns the reader. Throws SyntaxError.
  std::function<Reader(const Words& args)> parse;
};

struct Extension {
  std::vector<CommandDef> commands;
  std::vector<SubjectDef> subjects;
  /// Runs after the set-up block's set-up-only commands and before the bootstrap scene is
  /// created: the place to install simulated services configured by those commands.
  std::function<void()> before_boot;
};

}  // namespace furrow::scenario
