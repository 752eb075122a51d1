// The window mode of a build made without SDL2 and OpenGL ES: it says how to get them.

#include <iostream>

#include "app/window_mode.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::app {

namespace {
constexpr const char* kNoWindow =
    "this build has no window (SDL2 and OpenGL ES were missing when it was configured), so it\n"
    "plays headless scenarios only: furrow --headless --scenario FILE [--data-dir DIR]\n"
    "scripts/install-deps installs what the window needs; then build again.";
}

// The same status the windowed build returns when its window cannot be opened.
int run_window(const Options&) {
  std::cerr << "furrow: " << kNoWindow << '\n';
  return 2;
}

// Empty but complete, as unique_ptr needs to destroy impl_ in the destructor defaulted below.
struct ScreenshotWindow::Impl {};

// Fails as the windowed build does without a display, null with the reason in error, so callers
// handle both alike. No object comes from here; the members below let code that names them link.
std::unique_ptr<ScreenshotWindow> ScreenshotWindow::open(const Options&, std::string& error) {
  error = kNoWindow;
  return nullptr;
}

ScreenshotWindow::ScreenshotWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ScreenshotWindow::~ScreenshotWindow() = default;

ui::Screen ScreenshotWindow::screen() const {
  return {};
}

void ScreenshotWindow::show_ghosts_of(const BestRuns*) {}

bool ScreenshotWindow::save(runtime::Runtime&, ui::UiSession&, const std::string&,
                            std::string& error) {
  error = kNoWindow;
  return false;
}

}  // namespace furrow::app
