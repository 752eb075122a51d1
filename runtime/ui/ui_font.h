#pragma once
// Where the UI's font is: the one TrueType face its text is drawn and measured in, set by the
// build (FURROW_UI_FONT in runtime/ui/CMakeLists.txt), the same path in the browser's files.

namespace furrow::ui {

inline constexpr const char* kUiFontPath = FURROW_UI_FONT;

}  // namespace furrow::ui
