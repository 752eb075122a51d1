#pragma once
// The command line of the furrow executable.

#include <optional>
#include <string>

namespace furrow::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::string> scenario;
  /// Write the scenario run's replay to this file when it ends.
  std::optional<std::string> record;
  /// Play this replay back (a scenario run recorded with --record).
  std::optional<std::string> replay;
  std::optional<std::string> data_dir;
  /// Save the window's last frame as a PNG when the run ends.
  std::optional<std::string> screenshot;
  /// Run this many frames of 1/60 s as fast as they draw, then stop (tests, screenshots).
  std::optional<long> frames;
  /// The window's size in pixels (headless: the screen the UI is laid out on).
  int width = 1280;
  int height = 720;
  bool window_given = false;
  bool fullscreen = false;
  /// Print the debug log as well as the error log.
  bool verbose = false;
};

/// Accepts `--opt VALUE` and `--opt=VALUE`. On a bad command line returns nothing and says why
/// in `error`.
std::optional<Options> parse_options(int argc, const char* const* argv, std::string& error);

/// The text of --help.
std::string usage();

}  // namespace furrow::app
