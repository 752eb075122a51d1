#pragma once
// The game's side of its web page (web/page): the page copies the preference store to the
// browser's storage after each saved write and pauses the level when the phone is turned
// upright (furrow_pause_if_playing); the browser tests read the running game through
// furrow_read, in the words of the scenario language's subjects (with `ui at X Y`), find where a
// button is with furrow_find_button, and set a preference with furrow_set_pref.

namespace furrow::runtime {
class Runtime;
}
namespace furrow::ui {
class UiSession;
}

namespace furrow::app {

/// Ties the page to the game running in it; once, before the first frame.
void attach_web_page(runtime::Runtime& rt, ui::UiSession& session);

/// Asks the page to copy the data folder to the browser's storage: after the game wrote a file
/// of its own there, beside the store.
void tell_page_files_saved();

}  // namespace furrow::app
