#pragma once
// The game in a desktop window: the bootstrap scene onwards in real time, drawn every frame, with
// the keyboard driving and walking and the mouse pressing the UI's buttons. A build without the
// window libraries links window_absent.cpp instead, which explains and fails.

#include <memory>
#include <string>

#include "app/options.h"

namespace furrow::runtime {
class Runtime;
}
namespace furrow::ui {
class UiSession;
struct Screen;
}  // namespace furrow::ui

namespace furrow::app {

class BestRuns;

/// Plays until the player quits, or for --frames frames; the exit status: 0, or 2 when no
/// window can be opened (no display, or a build without the window), with the reason on stderr.
int run_window(const Options& options);

/// A window that draws a runtime's state on demand: how a scenario run with --screenshot shows
/// where it ended.
class ScreenshotWindow {
 public:
  /// Nothing when no window can be opened, with the reason in `error`.
  static std::unique_ptr<ScreenshotWindow> open(const Options& options, std::string& error);
  ~ScreenshotWindow();
  ScreenshotWindow(const ScreenshotWindow&) = delete;
  ScreenshotWindow& operator=(const ScreenshotWindow&) = delete;

  /// The window's screen for the UI to be laid out on.
  ui::Screen screen() const;
  /// Moves the view on by one frame without drawing, so that a picture taken later shows the
  /// view as a player would have it then (swung round a reversing trolley, say).
  void follow(runtime::Runtime& rt, ui::UiSession& session);
  /// Draws the ghosts of `best` (which must outlive the window) in every picture from now on.
  void show_ghosts_of(const BestRuns* best);
  /// Draws the runtime's state and its UI as `ui` holds it, and saves the picture.
  bool save(runtime::Runtime& rt, ui::UiSession& ui, const std::string& path, std::string& error);

  struct Impl;
  explicit ScreenshotWindow(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace furrow::app
