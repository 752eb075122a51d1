#pragma once
// The scenario language's window commands: `finger down X Y`, `finger move X Y`, `finger up`
// (and `finger2 ...` for a second finger) at fractions of the screen through the UI's one hit
// test, `screenshot FILE.png`, and the subjects `ui at X Y`, `ui check` and `ui wheel` (the
// on-screen steering wheel's turn in degrees, clockwise). Headless runs lay the UI out on the
// session's screen all the same, so fingers work there too; only the picture is missing.

#include <functional>
#include <string>

#include "runtime/scenario/extension.h"

namespace furrow::ui {

class UiSession;

/// Saves what the window shows to a PNG; false with the reason in `error`. Null headless.
using ScreenshotFn = std::function<bool(const std::string& path, std::string& error)>;

scenario::Extension ui_extension(UiSession& session, ScreenshotFn screenshot);

}  // namespace furrow::ui
