#pragma once
// The UI over the world, in window pixels: every interactable button as a labelled rectangle,
// laid out in a grid per top-level panel; live texts and slider values as lines of text; the
// simulated network's banners at their place and size; a full-screen ad over everything, with
// its close button. Layout is rebuilt from the live objects whenever it is needed, so a click
// never reaches a button that has gone.

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/render/font.h"

namespace furrow {
class Button;
}
namespace furrow::runtime {
class Runtime;
}

namespace furrow::render {

class DynamicMesh;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// What a pointer at a pixel would reach.
struct UiHit {
  Button* button = nullptr;
  bool close_ad = false;
};

class UiView {
 public:
  UiView();
  UiView(const UiView&) = delete;
  UiView& operator=(const UiView&) = delete;
  /// Needs the window's GL context current; false with the reason in `error`.
  bool init(const std::string& font_path, std::string& error);
  ~UiView();

  void draw(const runtime::Runtime& rt, int width, int height);
  UiHit hit(const runtime::Runtime& rt, int width, int height, int x, int y) const;

 private:
  struct Element;
  std::vector<Element> layout(const runtime::Runtime& rt, int width, int height) const;
  void rect(const Rect& r, const float (&colour)[4]);
  void text(const std::string& s, float x, float baseline, const float (&colour)[4]);

  Font font_;
  GLuint program_ = 0;
  GLint screen_ = -1;
  std::unique_ptr<DynamicMesh> mesh_;
  std::vector<float> vertices_;
};

}  // namespace furrow::render
