#pragma once
// Draws what the retained UI holds (runtime/ui): each laid-out element's sprite from the
// generated atlas, tinted and nine-sliced, sliders as progress bars, text with its outline or
// shadow, pressed and disabled buttons, the steering wheel turned and the walking stick's knob
// where the finger holds it. The layout comes from the scene builders; nothing here decides
// where anything goes. What stands still is drawn from a kept layer (runtime/render/ui_cache.h).

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/render/font.h"
#include "runtime/render/ui_cache.h"
#include "runtime/ui/sprite_atlas.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::ui {
class TouchRouter;
}

namespace furrow::render {

class DynamicMesh;

class UiView {
 public:
  UiView();
  UiView(const UiView&) = delete;
  UiView& operator=(const UiView&) = delete;
  /// Needs the window's GL context current; false with the reason in `error`. The sprite atlas
  /// comes from `pictures` where it keeps it.
  bool init(const std::string& font_path, std::string& error,
            const looks::PictureCache& pictures = {});
  ~UiView();

  /// Builds the quads of `nodes` on the CPU (no GL); draw() then hands them to GL.
  void build(const std::vector<ui::UiNode>& nodes, const ui::TouchRouter& touches);
  /// Whether what was built covers a `width` x `height` screen with an opaque picture (a
  /// menu's backdrop), so that the world behind it need not be drawn.
  bool hides_world(int width, int height) const;
  void draw(int width, int height);
  /// Draws once in each of the states the kept layer draws in, where nothing will show (a screen
  /// that is drawn over afterwards), so that a software driver builds them behind the splash
  /// rather than on the frame a level's HUD first settles.
  void warm_up(int width, int height);
  /// How many of the last frame's vertices were shown from the kept layer.
  std::size_t kept_vertices() const { return kept_vertices_; }

 private:
  void sprite(const ui::SpriteFrame& f, const ui::Rect& r, float border, float rotation,
              const ui::Colour& c);
  void quad(const float (&corner)[4][2], const float (&uv)[4][2], const ui::Colour& c, float kind);
  void text(const ui::UiNode& n, const ui::Colour& tint);
  void glyphs(const std::string& s, float px, float x, float baseline, const ui::Colour& c);
  void node(const ui::UiNode& n, const ui::TouchRouter& touches);
  /// The UI's program, its screen and its two textures, with no depth and no culling.
  void begin(int width, int height);
  /// Draws the kept elements into the kept layer, made `width` x `height` first.
  void draw_layer(const std::vector<float>& kept, int width, int height);
  /// Shows the kept layer over its rectangles.
  void show_layer(const UiCachePlan& plan, int width, int height);

  Font font_;
  std::unique_ptr<ui::SpriteAtlas> atlas_;
  GLuint atlas_texture_ = 0;
  GLuint program_ = 0;
  GLint screen_ = -1;
  std::unique_ptr<DynamicMesh> mesh_;
  std::vector<float> vertices_;
  /// Each element's share of `vertices_`.
  std::vector<UiElementQuads> elements_;
  /// The largest opaque picture built, in screen pixels, and the element that drew it.
  ui::Rect opaque_cover_;
  int cover_element_ = -1;

  UiCache cache_;
  GLuint layer_program_ = 0;
  GLint layer_screen_ = -1;
  std::unique_ptr<DynamicMesh> layer_mesh_;
  std::vector<float> layer_quads_;
  GLuint layer_texture_ = 0;
  GLuint layer_framebuffer_ = 0;
  int layer_width_ = 0, layer_height_ = 0;
  std::size_t kept_vertices_ = 0;
  bool warmed_ = false;
  /// The driver could not draw into the layer: everything is drawn afresh.
  bool layer_broken_ = false;
};

}  // namespace furrow::render
