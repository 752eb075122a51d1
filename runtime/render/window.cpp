#include "runtime/render/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "runtime/input/keyboard_mapping.h"
#include "runtime/render/gl_program.h"
#include "runtime/render/png_stream.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's safe-area insets in CSS pixels, left, top, right, bottom (web/page/device.js).
EM_JS(void, page_safe_area, (float* out), {
  const insets = Module.furrowSafeArea ? Module.furrowSafeArea() : [ 0, 0, 0, 0 ];
  for (let i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = insets[i];
});
#endif

namespace furrow::render {

// The keyboard's table names keys by their USB HID usage id, which SDL's scancodes are.
constexpr bool same_key(runtime::Key key, SDL_Scancode code) {
  return static_cast<int>(key) == static_cast<int>(code);
}
static_assert(same_key(runtime::Key::a, SDL_SCANCODE_A) &&
              same_key(runtime::Key::d, SDL_SCANCODE_D) &&
              same_key(runtime::Key::s, SDL_SCANCODE_S) &&
              same_key(runtime::Key::w, SDL_SCANCODE_W) &&
              same_key(runtime::Key::space, SDL_SCANCODE_SPACE) &&
              same_key(runtime::Key::right, SDL_SCANCODE_RIGHT) &&
              same_key(runtime::Key::left, SDL_SCANCODE_LEFT) &&
              same_key(runtime::Key::down, SDL_SCANCODE_DOWN) &&
              same_key(runtime::Key::up, SDL_SCANCODE_UP) &&
              same_key(runtime::Key::left_shift, SDL_SCANCODE_LSHIFT) &&
              same_key(runtime::Key::right_shift, SDL_SCANCODE_RSHIFT));

namespace {
constexpr int kSamples = 4;

#ifndef __EMSCRIPTEN__
/// The samples a pixel for this display: `asked` if given, else four on a GPU and none on a
/// software driver, learnt from a hidden window's context. Four samples double a software
/// driver's frame, where a GPU resolves them in its own memory.
int samples_for(int asked) {
  if (asked >= 0) return asked;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return kSamples;
  int samples = kSamples;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    if (software_renderer()) samples = 0;
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return samples;
}
#endif
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  /// The window's own samples a pixel, and those the world is drawn with.
  int window_samples = 0;
  int world_samples = 0;
  bool background = false;
  bool mouse_down = false;
  /// The drawable size at the end of the last poll: the screen the game has laid out.
  int polled_w = 0, polled_h = 0;
  /// SDL's finger ids, in the order they went down, as small numbers from 1.
  std::vector<SDL_FingerID> fingers;

  int finger_id(SDL_FingerID f, bool lifting) {
    auto it = std::find(fingers.begin(), fingers.end(), f);
    if (it == fingers.end()) it = std::find(fingers.begin(), fingers.end(), SDL_FingerID{-1});
    if (it == fingers.end())
      it = fingers.insert(fingers.end(), f);
    else
      *it = f;
    const int id = static_cast<int>(it - fingers.begin()) + 1;
    // A lifted finger's slot stays so later ids do not shift under fingers still down.
    if (lifting) *it = -1;
    return id;
  }

  void set_background(bool now, WindowInput& in) {
    if (now == background) return;
    background = now;
    in.background.push_back(now);
  }

  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height,
                                     bool fullscreen, std::string& error, int samples) {
#ifdef __EMSCRIPTEN__
  // The web build also runs under Node, which has no page to draw on.
  if (!EM_ASM_INT({ return typeof document != "undefined"; })) {
    error = "no display (not in a web page)";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL falls back to drivers that draw nowhere; a player gets a window on a real display or
  // is told there is none, unless SDL_VIDEODRIVER asks for one of those on purpose.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      !(asked && driver == asked)) {
    error = "no display (only SDL's " + driver + " video driver is available)";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Full screen opens at the display's own size, so that the surface is that size from the
  // first frame even where no window manager resizes it.
  if (SDL_DisplayMode desktop; fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    width = desktop.w;
    height = desktop.h;
  }
  // Samples smooth the edges of fences, stalks and the tractor's outline; a display that
  // cannot multisample still gets a window, with plain edges. A page's canvas has none of its
  // own: the world is drawn into a multisampled picture of its own where that pays, and then
  // at a size of its own (scaled_target.h).
#ifdef __EMSCRIPTEN__
  const int window_samples = 0;
#else
  const int window_samples = samples_for(samples);
#endif
  for (const int n : {window_samples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, n > 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, n);
    impl->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!impl->window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      continue;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    impl->window_samples = n;
    if (impl->context) break;
    error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
  }
  if (!impl->context) return nullptr;
  SDL_GL_GetDrawableSize(impl->window, &impl->polled_w, &impl->polled_h);
#ifdef __EMSCRIPTEN__
  impl->world_samples = samples >= 0 ? samples : software_renderer() ? 0 : kSamples;
#else
  impl->world_samples = impl->window_samples;
#endif
  // The game paces itself on the display's refresh where it can.
  SDL_GL_SetSwapInterval(1);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

float Window::points_to_pixels(int points, bool horizontal) const {
  // Mouse coordinates are in window points; drawing is in pixels (they differ on HiDPI).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  return horizontal ? static_cast<float>(points) * width() / std::max(1, ww)
                    : static_cast<float>(points) * height() / std::max(1, wh);
}

WindowInput Window::poll() {
  using Phase = PointerEvent::Phase;
  WindowInput in;
  // A finger comes in fractions of the window as it was when the finger touched; those that
  // touched before the window changed size are in the old size's pixels.
  std::vector<std::size_t> fingers;
  bool resized = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        in.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            impl_->set_background(true, in);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            impl_->set_background(false, in);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!resized) in.before_resize = in.pointer.size();
            resized = true;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        impl_->set_background(true, in);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        impl_->set_background(false, in);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) in.quit = true;
        if (e.key.keysym.sym == SDLK_F8 && !e.key.repeat) in.keep_replay = true;
        break;
      // A touch screen also sends mouse events made from the first finger; the fingers' own
      // events are the ones used.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          impl_->mouse_down = e.type == SDL_MOUSEBUTTONDOWN;
          in.pointer.push_back({0, impl_->mouse_down ? Phase::down : Phase::up,
                                points_to_pixels(e.button.x, true),
                                points_to_pixels(e.button.y, false)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (impl_->mouse_down && e.motion.which != SDL_TOUCH_MOUSEID)
          in.pointer.push_back({0, Phase::move, points_to_pixels(e.motion.x, true),
                                points_to_pixels(e.motion.y, false)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Phase phase = e.type == SDL_FINGERDOWN ? Phase::down
                            : e.type == SDL_FINGERUP ? Phase::up
                                                     : Phase::move;
        fingers.push_back(in.pointer.size());
        in.pointer.push_back({impl_->finger_id(e.tfinger.fingerId, phase == Phase::up), phase,
                              e.tfinger.x, e.tfinger.y});
        break;
      }
      default:
        break;
    }
  }
  const int w = width(), h = height();
  // A size that changed unannounced cannot tell which touches came before it: all land on the
  // new size, as they would a frame later.
  if (!resized)
    in.before_resize = w == impl_->polled_w && h == impl_->polled_h ? in.pointer.size() : 0;
  for (const std::size_t i : fingers) {
    const bool old_size = i < in.before_resize;
    in.pointer[i].x *= static_cast<float>(old_size ? impl_->polled_w : w);
    in.pointer[i].y *= static_cast<float>(old_size ? impl_->polled_h : h);
  }
  impl_->polled_w = w;
  impl_->polled_h = h;
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  in.player = runtime::key_input([k](runtime::Key key) { return k[static_cast<int>(key)] != 0; });
  return in;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

int Window::window_samples() const {
  return impl_->window_samples;
}

int Window::world_samples() const {
  return impl_->world_samples;
}

float Window::pixels_per_point() const {
  int points = 1, pixels = 1, h = 0;
  SDL_GetWindowSize(impl_->window, &points, &h);
  SDL_GL_GetDrawableSize(impl_->window, &pixels, &h);
  return static_cast<float>(std::max(1, pixels)) / static_cast<float>(std::max(1, points));
}

EdgeInsets Window::safe_insets() const {
#ifdef __EMSCRIPTEN__
  float css[4] = {0, 0, 0, 0};
  page_safe_area(css);
  int points_w = 1, points_h = 1;
  SDL_GetWindowSize(impl_->window, &points_w, &points_h);
  const float sx = static_cast<float>(width()) / std::max(1, points_w);
  const float sy = static_cast<float>(height()) / std::max(1, points_h);
  return {css[0] * sx, css[1] * sy, css[2] * sx, css[3] * sy};
#else
  return {};
#endif
}

void Window::present() {
  SDL_GL_SwapWindow(impl_->window);
}

bool Window::save_png(const std::string& path, std::string& error) const {
  const int w = width(), h = height();
  PngStream png;
  if (!png.open(path, w, h)) {
    error = "cannot write " + path;
    return false;
  }
  // A band of rows at a time, from the top: GL's rows run bottom-up, PNG's top-down.
  constexpr int kBand = 16;
  std::vector<unsigned char> band(static_cast<std::size_t>(w) * kBand * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A multisampled window cannot be read as it is: its samples are resolved into a picture of
  // one sample a pixel first.
  GLint sample_buffers = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
  GLuint resolved = 0, colour = 0;
  if (sample_buffers > 0) {
    // The resolve needs the window's own format: with alpha or without.
    GLint alpha_bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha_bits);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, alpha_bits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  }
  for (int top = 0; top < h; top += kBand) {
    const int n = std::min(kBand, h - top);
    glReadPixels(0, h - top - n, w, n, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    for (int i = n - 1; i >= 0; --i) png.add_row(&band[static_cast<std::size_t>(i) * w * 4]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &resolved);
  glDeleteRenderbuffers(1, &colour);
  if (!png.close()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace furrow::render
