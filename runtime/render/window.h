#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 3 context, the keyboard and mouse read
// into what the game needs, and PNG screenshots of what was drawn. SDL and GL stay inside
// runtime/render; the app sees only these types.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/input/player_input.h"
#include "runtime/render/edge_insets.h"

namespace furrow::render {

/// A finger or the left mouse button at a pixel of the window (origin top-left).
struct PointerEvent {
  enum class Phase { down, move, up };
  /// 0 for the mouse, 1 and up for fingers on a touch screen.
  int id = 0;
  Phase phase = Phase::down;
  float x = 0;
  float y = 0;
};

/// What the player did since the last poll.
struct WindowInput {
  /// The window was closed or Escape was pressed.
  bool quit = false;
  std::vector<PointerEvent> pointer;
  /// The first this many of `pointer` were made on the window at the size it had at the last
  /// poll, the rest after it changed size (a phone turned): all of them when it kept its size.
  /// Each was aimed at the layout of its own size, and is in that size's pixels.
  std::size_t before_resize = 0;
  /// Each time the app went to the background (true: minimised, lost the focus, sent away by the
  /// phone) or came back (false), in order; only changes, so minimising, which also loses the
  /// focus, is one entry.
  std::vector<bool> background;
  /// The keys held, as the keyboard drives and walks (runtime/input/keyboard_mapping.h).
  runtime::PlayerInput player;
  /// F8 was pressed: the player keeps the run's replay, to send with a bug report.
  bool keep_replay = false;
};

class Window {
 public:
  /// Opens a window of that size, at the display's own pixels; nothing when there is no display
  /// or no GL ES 3 driver, with the reason in `error`. `samples` a pixel smooth the world's
  /// edges: by default four on a GPU and none on a driver that draws with the processor.
  static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                      bool fullscreen, std::string& error,
                                      int samples = kAutomaticSamples);
  static constexpr int kAutomaticSamples = -1;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowInput poll();
  /// Size of the drawable area in pixels.
  int width() const;
  int height() const;
  /// The window's own samples a pixel, and those the world is to be drawn with: the same on the
  /// desktop, and on a page four on a GPU and none on a software driver while its canvas has
  /// none.
  int window_samples() const;
  int world_samples() const;
  /// Drawable pixels a window point (a page's CSS pixel): 2.6 on such a phone, 1 on most desktops.
  float pixels_per_point() const;
  /// What of the drawable area the screen's cut-outs cover, in its pixels: in a browser, the
  /// page's safe-area insets; SDL2 tells a desktop window of none.
  EdgeInsets safe_insets() const;
  /// Shows the frame just drawn.
  void present();
  /// Writes the frame just drawn (before present) to a PNG file.
  bool save_png(const std::string& path, std::string& error) const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  float points_to_pixels(int points, bool horizontal) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace furrow::render
