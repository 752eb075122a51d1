#include "app/web_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/components.h"
#include "runtime/core/runtime.h"
#include "runtime/scenario/subjects.h"
#include "runtime/scenario/ui_scenario.h"
#include "runtime/scenario/words.h"
#include "runtime/ui/ui_session.h"

namespace {

furrow::runtime::Runtime* g_runtime = nullptr;
furrow::ui::UiSession* g_session = nullptr;
std::vector<furrow::scenario::SubjectDef> g_subjects;

}  // namespace

EM_JS(void, tell_page_store_saved, (), {
  if (Module.furrowStoreSaved) Module.furrowStoreSaved();
});

/// A subject of the scenario language ("scene", "pref coins", "ui at 0.5 0.5") as the running
/// game reads it now, or "error: WHY". The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_read(const char* subject) {
  static std::string text;
  if (!g_runtime) return "error: the game has not started";
  try {
    text = furrow::scenario::parse_subject(furrow::scenario::split_words(subject), *g_runtime,
                                           g_subjects)
               .read();
  } catch (const std::exception& e) {
    text = std::string("error: ") + e.what();
  }
  return text.c_str();
}

/// "X Y", the middle of the shown button bound to CLASS.OPERATION in fractions of the screen,
/// or "" when no such button is shown or it is too newly shown to take a press, so that a test
/// taps it when a player's tap would take.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_find_button(const char* operation) {
  static std::string text;
  text.clear();
  if (!g_session) return "";
  const auto at = g_session->find_button(operation);
  const furrow::ui::Screen& s = g_session->screen();
  if (at && !g_session->settling_at(at->x, at->y) && s.width > 0 && s.height > 0) {
    text = std::to_string(at->x / static_cast<float>(s.width)) + " " +
           std::to_string(at->y / static_cast<float>(s.height));
  }
  return text.c_str();
}

/// Writes a preference as the game's own writes do, saved and copied to the browser's storage:
/// how the browser tests check that storage without playing for the value.
extern "C" EMSCRIPTEN_KEEPALIVE void furrow_set_pref(const char* key, int value) {
  if (g_runtime) g_runtime->prefs().set_int(key, value);
}

/// Presses the pause a player would press now, while the level is being played: the shown pause
/// button that a touch on its middle reaches (none is while a panel or an ad covers it), with the
/// driving or walking controls up (the finish's end view and the complete panel have none).
/// How the page pauses the game when the phone is turned upright; 1 if it pressed one. The press
/// is the button's own, as a finger's would be, but not a finger's: no rule for stray taps holds
/// it back.
extern "C" EMSCRIPTEN_KEEPALIVE int furrow_pause_if_playing() {
  if (!g_session) return 0;
  const auto& nodes = g_session->refresh();
  const bool playing = std::any_of(nodes.begin(), nodes.end(),
                                   [](const furrow::ui::UiNode& n) { return n.control; });
  if (!playing) return 0;
  for (const furrow::ui::UiNode& n : nodes) {
    const std::string name = furrow::ui::describe_button(n.button);
    if (name != "gameplay.pause_btn" && name != "character.pause_btn") continue;
    const float x = n.rect.x + n.rect.w / 2, y = n.rect.y + n.rect.h / 2;
    if (furrow::ui::hit_test(nodes, x, y).button != n.button) continue;
    n.button->press();
    n.button->release();
    return 1;
  }
  return 0;
}

namespace furrow::app {

void attach_web_page(runtime::Runtime& rt, ui::UiSession& session) {
  g_runtime = &rt;
  g_session = &session;
  g_subjects = ui::ui_extension(session, nullptr).subjects;
  rt.prefs().on_saved(tell_page_store_saved);
}

void tell_page_files_saved() {
  tell_page_store_saved();
}

}  // namespace furrow::app
