// The UI drawn from its kept layer looks as it does drawn afresh, in a real window: a level's
// HUD over a backdrop once it has settled, and a button pressed after that shows pressed on the
// very next frame. Needs a display (ctest runs it under xvfb-run); skips without one.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "level/character.h"
#include "runtime/core/runtime.h"
#include "runtime/render/ui_cache.h"
#include "runtime/render/ui_view.h"
#include "runtime/render/window.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_session.h"
#include "scenes/scenes.h"
#include "state/statics.h"

namespace furrow::render {
namespace {

constexpr int kWidth = 640, kHeight = 360;

using Picture = std::vector<std::uint8_t>;

/// One frame of `ui` over a fixed backdrop standing for the world, read back.
Picture frame(UiView& ui, ui::UiSession& session) {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.3f, 0.55f, 0.25f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.build(session.refresh(), session.touches());
  ui.draw(kWidth, kHeight);
  Picture p(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

/// The largest difference of a colour channel between two pictures.
int largest_difference(const Picture& a, const Picture& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

int pixels_apart(const Picture& a, const Picture& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return count;
}

TEST(UiLayer, TheKeptLayerShowsWhatADrawAfreshShowsAndAPressAtOnce) {
  std::string error;
  auto window = Window::open("Furrow test", kWidth, kHeight, false, error, 0);
  if (!window) GTEST_SKIP() << error;
  ASSERT_EQ(window->width(), kWidth);
  runtime::Runtime rt;
  rt.register_scene({3, "gameplay", &scenes::build_gameplay});
  std::vector<const ScriptInfo*> classes;
  scenes::gameplay_scripts(classes);
  for (const ScriptInfo* info : classes) rt.register_script(*info);
  mainmanu_statics::levelno = 2;
  ASSERT_TRUE(rt.load_scene_now("gameplay"));
  rt.step_frame();
  static_cast<character*>(rt.find_script("character"))->entr_exit_btn();
  rt.step_frame();
  ui::UiSession session(rt);
  session.set_screen({kWidth, kHeight, {}});

  UiView ui;
  ASSERT_TRUE(ui.init(ui::kUiFontPath, error)) << error;
  const Picture afresh = frame(ui, session);
  Picture settled;
  for (int i = 0; i < UiCache::kSettleFrames; ++i) settled = frame(ui, session);
  ASSERT_GT(ui.kept_vertices(), 0u) << "the still HUD settled into the layer";
  // Blending in the layer first rounds a translucent pixel's colour by a level or two.
  EXPECT_LE(largest_difference(afresh, settled), 3);

  // A finger on a button: the next frame shows it pressed, as a fresh view draws it.
  const auto pause = session.find_button("gameplay.pause_btn");
  ASSERT_TRUE(pause.has_value());
  session.finger_down(1, pause->x, pause->y);
  const Picture pressed = frame(ui, session);
  UiView fresh;
  ASSERT_TRUE(fresh.init(ui::kUiFontPath, error)) << error;
  const Picture pressed_afresh = frame(fresh, session);
  EXPECT_GT(pixels_apart(settled, pressed_afresh), 100) << "the press shows";
  EXPECT_LE(largest_difference(pressed, pressed_afresh), 3);
}

}  // namespace
}  // namespace furrow::render
