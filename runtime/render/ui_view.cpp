/*
 * Turns the laid-out UI nodes into textured quads and draws them, the still ones through a kept
 * layer. After one successful init(), each frame calls build() and then draw(); hides_world()
 * answers from the last build(). In build(), node() adds a node's quads to one shared vertex list
 * by way of sprite() and text(), and the list is cut into elements with bounds. draw() hands these
 * to the cache, repaints the layer if the plan asks for it, shows the layer, then draws the live
 * vertices on top. Atlas, font and layer hold texture units 0, 1 and 2 throughout.
 */
#include "runtime/render/ui_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math.h"
#include "runtime/render/gl_program.h"
#include "runtime/ui/touch_router.h"

namespace furrow::render {

namespace {

// position (2) in pixels, atlas coordinate (2), colour (4), kind (1): 0 sprite, 1 glyph
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
layout(location = 3) in float kind;
uniform vec2 screen;
out vec2 v_uv;
out vec4 v_colour;
out float v_kind;
void main() {
  v_uv = uv;
  v_colour = colour;
  v_kind = kind;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0, 1);
}
)";

// A glyph takes its colour from the vertex and only its cover from the font's red channel; a
// sprite's texels are multiplied by the colour. The six vertices of a quad share one kind, so
// interpolation never mixes the two.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D sprites;
uniform sampler2D glyphs;
in vec2 v_uv;
in vec4 v_colour;
in float v_kind;
out vec4 frag;
void main() {
  if (v_kind < 0.5) frag = texture(sprites, v_uv) * v_colour;
  else frag = vec4(v_colour.rgb, v_colour.a * texture(glyphs, v_uv).r);
}
)";

// The kept layer over its rectangles, pixel for pixel: it is the screen's size. Its quads give
// positions only, through the UI's own vertex shader.
constexpr const char* kLayerFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D layer;
out vec4 frag;
void main() { frag = texelFetch(layer, ivec2(gl_FragCoord.xy), 0); }
)";

// One shared look for nodes that bring none, built on first use.
const ui::UiStyle& default_look() {
  static const ui::UiStyle look;
  return look;
}

// 2 + 2 + 4 + 1, which must agree with the attribute sizes given to mesh_ in init() and with the
// order in which quad() writes its values.
constexpr std::size_t kFloatsPerVertex = 9;

// Alpha stays as it is, so a pressed element darkens without turning see-through.
ui::Colour times(const ui::Colour& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

constexpr float kPressedShade = 0.72f;

}  // namespace

UiView::UiView() = default;

// Needs a current GL context. A failure returns at once and leaves what was already made to the
// destructor, which tests each handle before deleting it.
bool UiView::init(const std::string& font_path, std::string& error,
                  const looks::PictureCache& pictures) {
  if (!font_.load(font_path, error)) return false;
  atlas_ = std::make_unique<ui::SpriteAtlas>(pictures);
  program_ = build_program(kVertex, kFragment, error);
  if (!program_) return false;
  screen_ = glGetUniformLocation(program_, "screen");
  glUseProgram(program_);
  // Sampler units are stored in the program, so setting them once is enough as long as begin()
  // binds the same units.
  glUniform1i(glGetUniformLocation(program_, "sprites"), 0);
  glUniform1i(glGetUniformLocation(program_, "glyphs"), 1);
  glGenTextures(1, &atlas_texture_);
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ui::SpriteAtlas::kWidth, atlas_->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, atlas_->pixels().data());
  // glTexImage2D has read the pixels by the time it returns, so the copy in memory is no longer
  // needed.
  atlas_->release_pixels();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  mesh_ = std::make_unique<DynamicMesh>(std::vector<int>{2, 2, 4, 1});
  layer_program_ = build_program(kVertex, kLayerFragment, error);
  if (!layer_program_) return false;
  layer_screen_ = glGetUniformLocation(layer_program_, "screen");
  glUseProgram(layer_program_);
  // A unit of its own, so that binding the layer never displaces the atlas or the font between two
  // draws.
  glUniform1i(glGetUniformLocation(layer_program_, "layer"), 2);
  layer_mesh_ = std::make_unique<DynamicMesh>(std::vector<int>{2});
  return true;
}

// The GL context must still be current here, for the meshes as well as for the handles deleted
// below.
UiView::~UiView() {
  mesh_.reset();
  layer_mesh_.reset();
  if (layer_framebuffer_) glDeleteFramebuffers(1, &layer_framebuffer_);
  if (layer_texture_) glDeleteTextures(1, &layer_texture_);
  if (layer_program_) glDeleteProgram(layer_program_);
  if (atlas_texture_) glDeleteTextures(1, &atlas_texture_);
  if (program_) glDeleteProgram(program_);
}

void UiView::quad(const float (&p)[4][2], const float (&uv)[4][2], const ui::Colour& c,
                  float kind) {
  // A clear quad (an element faded out) blends to what lies under it.
  if (c.a <= 0) return;
  // Two triangles sharing the diagonal from corner 0 to corner 2, so callers must give the corners
  // in order around the quad. Each quad adds 6 x 9 = 54 floats.
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.insert(vertices_.end(),
                     {p[i][0], p[i][1], uv[i][0], uv[i][1], c.r, c.g, c.b, c.a, kind});
}

// Draws a frame in one of two ways. With a border on both the frame and the call, it is cut into
// nine pieces whose corners keep their size while the middle stretches, and rotation is ignored;
// otherwise it is a single quad, trimmed to the ink and turned about the rectangle's centre.
void UiView::sprite(const ui::SpriteFrame& f, const ui::Rect& r, float border, float rotation,
                    const ui::Colour& c) {
  const float inv_u = 1.0f / ui::SpriteAtlas::kWidth, inv_v = 1.0f / atlas_->height();
  // Half a texel in, so linear filtering never reads the neighbouring sprite.
  const float u0 = (f.x + 0.5f) * inv_u, v0 = (f.y + 0.5f) * inv_v;
  const float u1 = (f.x + f.w - 0.5f) * inv_u, v1 = (f.y + f.h - 0.5f) * inv_v;
  if (f.border > 0 && border > 0) {
    // Held to half the shorter side so that opposite corners never cross: a border of 20 on a
    // rectangle 30 wide becomes 15, and the middle column shrinks to nothing.
    const float b = std::min({border, r.w / 2, r.h / 2});
    const float bu = f.border * inv_u, bv = f.border * inv_v;
    const float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    const float us[4] = {u0, u0 + bu, u1 - bu, u1};
    const float vs[4] = {v0, v0 + bv, v1 - bv, v1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        quad({{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}},
             {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}}, c,
             0);
    return;
  }
  // Only the part that can show is drawn: beyond a texel past the picture's ink the filtered
  // texels are all clear. Texel t (0 at the cell's edge) lands at a share (t - 0.5) / (w - 1) of
  // the rectangle, as the half-texel inset above has it.
  if (f.ink_x1 <= f.ink_x0 || f.ink_y1 <= f.ink_y0) return;
  // For a cell 64 wide with ink from 10 to 20, the shares are 9 / 63 and 20 / 63, about 0.14 and
  // 0.32. Ink that touches the cell's edge would land just outside the rectangle, hence the clamp.
  const auto share = [](float t, int size) {
    return std::clamp((t - 0.5f) / static_cast<float>(size - 1), 0.0f, 1.0f);
  };
  const float s0 = share(static_cast<float>(f.ink_x0) - 0.5f, f.w),
              s1 = share(static_cast<float>(f.ink_x1) + 0.5f, f.w);
  const float t0 = share(static_cast<float>(f.ink_y0) - 0.5f, f.h),
              t1 = share(static_cast<float>(f.ink_y1) + 0.5f, f.h);
  // The centre is that of the whole rectangle, not of the trimmed part, so a picture with its ink
  // off to one side still turns about its own middle.
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const float co = std::cos(rotation / kDegrees), si = std::sin(rotation / kDegrees);
  const float lx0 = r.w * (s0 - 0.5f), lx1 = r.w * (s1 - 0.5f);
  const float ly0 = r.h * (t0 - 0.5f), ly1 = r.h * (t1 - 0.5f);
  const float local[4][2] = {{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}};
  float p[4][2];
  for (int i = 0; i < 4; ++i) {
    // With y pointing down, a positive angle turns clockwise on the screen.
    p[i][0] = cx + local[i][0] * co - local[i][1] * si;
    p[i][1] = cy + local[i][0] * si + local[i][1] * co;
  }
  // The same shares that trimmed the corners trim the texture, so the visible part is neither
  // stretched nor shifted.
  const float ua = std::lerp(u0, u1, s0), ub = std::lerp(u0, u1, s1);
  const float va = std::lerp(v0, v1, t0), vb = std::lerp(v0, v1, t1);
  quad(p, {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}}, c, 0);
}

void UiView::glyphs(const std::string& s, float px, float x, float baseline, const ui::Colour& c) {
  for (const GlyphQuad& g : font_.layout(s, px, x, baseline))
    quad({{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}},
         {{g.s0, g.t0}, {g.s1, g.t0}, {g.s1, g.t1}, {g.s0, g.t1}}, c, 1);
}

void UiView::text(const ui::UiNode& n, const ui::Colour& tint) {
  const ui::UiStyle& look = n.look ? *n.look : default_look();
  float px = look.text_size * n.scale;
  const float pad = 0.08f * n.rect.h;
  // A text longer than its place shrinks to fit rather than spilling out.
  const float room = std::max(1.0f, n.rect.w - 2 * pad);
  // Text 240 wide in a room of 180 is set at three quarters of its size. The room is at least 1,
  // so the factor stays positive even for a very narrow place; the width is then measured again
  // because alignment depends on it.
  if (const float w = font_.width(n.text, px); w > room) px *= room / w;
  const float w = font_.width(n.text, px);
  float x = n.rect.x + (n.rect.w - w) / 2;
  if (look.align == ui::Align::left) x = n.rect.x + pad;
  if (look.align == ui::Align::right) x = n.rect.x + n.rect.w - pad - w;
  // Letters rise from the baseline, so it lies below the middle: 18 pixels below at a size of 50.
  const float baseline = n.rect.y + n.rect.h / 2 + px * 0.36f;
  const ui::Colour colour{look.text_colour.r * tint.r, look.text_colour.g * tint.g,
                          look.text_colour.b * tint.b, look.text_colour.a * tint.a};
  // Only the tint's alpha is used: the outline or shadow fades along with the letters but keeps
  // its own colour when they are greyed.
  const ui::Colour effect{look.effect_colour.r, look.effect_colour.g, look.effect_colour.b,
                          look.effect_colour.a * tint.a};
  // At least one pixel, or the effect would vanish behind small text; a size of 32 gives 2.
  const float d = std::max(1.0f, px / 16);
  // Eight copies ring the text. The diagonal ones move 0.7 along each axis, which is about d in
  // all, so the rim is equally wide all round. They come before the text itself, which must lie on
  // top.
  if (look.effect == ui::TextEffect::outline) {
    for (const auto& [dx, dy] : {std::pair{-d, 0.0f},
                                 {d, 0.0f},
                                 {0.0f, -d},
                                 {0.0f, d},
                                 {-d * 0.7f, -d * 0.7f},
                                 {d * 0.7f, -d * 0.7f},
                                 {-d * 0.7f, d * 0.7f},
                                 {d * 0.7f, d * 0.7f}})
      glyphs(n.text, px, x + dx, baseline + dy, effect);
  } else if (look.effect == ui::TextEffect::shadow) {
    glyphs(n.text, px, x + d, baseline + d, effect);
  }
  glyphs(n.text, px, x, baseline, colour);
}

// Adds one node's quads from back to front: plate, picture or bar, knob, text. With no depth test,
// this order alone decides what covers what.
void UiView::node(const ui::UiNode& n, const ui::TouchRouter& touches) {
  const ui::UiStyle& look = n.look ? *n.look : default_look();
  const bool pressed = touches.is_held(n.button) || touches.is_held(n.control);
  ui::Colour tint = look.tint;
  if (pressed) tint = times(tint, kPressedShade);
  if (n.disabled) tint = {tint.r * 0.55f, tint.g * 0.55f, tint.b * 0.55f, tint.a * 0.9f};
  // The parts below are placed from r, not n.rect, so they sink together. A pressed button shrinks
  // to 94 percent, centred across but with 5 percent of its height left above and 1 percent below.
  ui::Rect r = n.rect;
  // A pressed button sinks a little, so the thumb sees it take the press.
  if (pressed && n.button) r = {r.x + r.w * 0.03f, r.y + r.h * 0.05f, r.w * 0.94f, r.h * 0.94f};
  float rotation = n.rotation;
  // The steering wheel follows the thumb, so its angle comes from the touches instead of the node.
  if (n.control && n.control->kind == ui::DriveControl::wheel) rotation = touches.wheel_angle();
  ui::Rect icon = r;
  if (const ui::SpriteFrame* plate = look.plate.empty() ? nullptr : atlas_->find(look.plate)) {
    ui::Colour pt = pressed ? times(look.plate_tint, kPressedShade) : look.plate_tint;
    if (n.disabled) pt = {pt.r * 0.55f, pt.g * 0.55f, pt.b * 0.55f, pt.a};
    sprite(*plate, r, look.slice * n.scale, 0, pt);
    // On a 200 x 80 plate with an inset of 0.1, the margin is 8 and the room 184 x 64; the icon
    // becomes 64 x 64, starting 68 from the left when not left-aligned.
    const float m = std::min(r.w, r.h) * look.inset;
    icon = {r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m};
    // An icon keeps its square shape on a wide plate, at the plate's left for a left text.
    if (icon.w > icon.h) {
      const float x = look.align == ui::Align::left ? icon.x : icon.x + (icon.w - icon.h) / 2;
      icon = {x, icon.y, icon.h, icon.h};
    }
  }
  const ui::SpriteFrame* frame = n.sprite.empty() ? nullptr : atlas_->find(n.sprite);
  if (frame && tint.a > 0) {
    // A negative fill marks an ordinary picture; from 0 up, it is a bar's share, drawn over its
    // own trough. At scale 1, a 200 x 40 trough has an inset of 6, so a fill of 0.5 gives a bar 94
    // wide.
    if (n.fill >= 0) {
      sprite(*frame, r, look.slice * n.scale, 0, tint);
      const float inset = std::min(r.h * 0.18f, 6 * n.scale);
      const ui::Rect bar{r.x + inset, r.y + inset, (r.w - 2 * inset) * n.fill, r.h - 2 * inset};
      if (bar.w > 0.5f) sprite(*frame, bar, look.slice * n.scale, 0, look.fill);
    } else {
      // On a plate the picture gets no border, so it is drawn whole and can turn.
      sprite(*frame, icon, look.plate.empty() ? look.slice * n.scale : 0, rotation, tint);
      if (frame->opaque && tint.a >= 1 && rotation == 0 &&
          icon.w * icon.h > opaque_cover_.w * opaque_cover_.h) {
        // The largest candidate wins, for hides_world() to test against the screen.
        opaque_cover_ = icon;
        // build() adds the element only after node() returns, so the present size is the index it
        // will get.
        cover_element_ = static_cast<int>(elements_.size());
      }
    }
  }
  if (n.control && n.control->kind == ui::DriveControl::walk_stick) {
    if (const ui::SpriteFrame* knob = atlas_->find("stick_knob")) {
      const ui::Vec2 o = touches.stick();
      // At full deflection the knob's edge just meets the rectangle's: in a 100 square it is 45
      // wide and travels 27.5 each way.
      const float k = std::min(r.w, r.h) * 0.45f;
      const float cx = r.x + r.w / 2 + o.x * (r.w - k) / 2,
                  cy = r.y + r.h / 2 + o.y * (r.h - k) / 2;
      sprite(*knob, {cx - k / 2, cy - k / 2, k, k}, 0, 0,
             pressed ? ui::Colour{0.85f, 0.9f, 1, 1} : ui::Colour{});
    }
  }
  if (!n.text.empty()) {
    ui::Rect tr = r;
    // Text beside an icon takes the room right of it.
    if (frame && !look.plate.empty() && look.align == ui::Align::left)
      tr = {icon.x + icon.w, r.y, r.x + r.w - icon.x - icon.w, r.h};
    // A fresh node, because text() places by the node's rectangle and must use the narrowed tr.
    // Pressing moves the text but does not darken it.
    text(ui::UiNode{n.object, tr, n.scale, n.look, {}, n.text},
         n.disabled ? ui::Colour{0.7f, 0.7f, 0.7f, 1} : ui::Colour{});
  }
}

// All four are cleared together, since cover_element_ is an index into elements_ and the elements
// point into vertices_.
void UiView::build(const std::vector<ui::UiNode>& nodes, const ui::TouchRouter& touches) {
  vertices_.clear();
  elements_.clear();
  opaque_cover_ = {};
  cover_element_ = -1;
  for (const ui::UiNode& n : nodes) {
    UiElementQuads e;
    e.key = n.object;
    e.begin = vertices_.size();
    // Counts the earlier elements with the same key, so the third gets 2. Nodes that drew nothing
    // are not in the list and take no number.
    for (const UiElementQuads& other : elements_) e.ordinal += other.key == e.key;
    node(n, touches);
    e.end = vertices_.size();
    // Without vertices, the bounds would keep their inverted starting values.
    if (e.end == e.begin) continue;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = e.begin; i < e.end; i += kFloatsPerVertex) {
      x0 = std::min(x0, vertices_[i]), x1 = std::max(x1, vertices_[i]);
      y0 = std::min(y0, vertices_[i + 1]), y1 = std::max(y1, vertices_[i + 1]);
    }
    // Whole pixels: the quads touch no pixel whose centre lies outside them.
    e.bounds = {std::floor(x0), std::floor(y0), std::ceil(x1) - std::floor(x0),
                std::ceil(y1) - std::floor(y0)};
    elements_.push_back(e);
  }
}

// Without an opaque picture the cover is an empty rectangle, which fails the test for any real
// screen size.
bool UiView::hides_world(int width, int height) const {
  const ui::Rect& c = opaque_cover_;
  return c.x <= 0 && c.y <= 0 && c.x + c.w >= static_cast<float>(width) &&
         c.y + c.h >= static_cast<float>(height);
}

// Expects begin() to have run, as it draws with the program and textures bound there. It puts the
// framebuffer back but not the viewport, blending or clear colour, which the caller must set
// again.
void UiView::draw_layer(const std::vector<float>& kept, int width, int height) {
  // The screen's target need not be framebuffer 0, so whatever is bound now is what gets restored.
  GLint shown_framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &shown_framebuffer);
  if (!layer_framebuffer_) {
    glGenTextures(1, &layer_texture_);
    glGenFramebuffers(1, &layer_framebuffer_);
  }
  if (width != layer_width_ || height != layer_height_) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, layer_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, layer_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer_texture_, 0);
    // Once this is set, draw() sends all vertices straight to the screen.
    layer_broken_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    layer_width_ = width;
    layer_height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, layer_framebuffer_);
  glViewport(0, 0, width, height);
  // Clear with zero alpha, so that pixels no element touches let the world through.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // The layer keeps its colours multiplied by their cover, so that shown over the world later it
  // blends as the elements would have, one over another.
  glEnable(GL_BLEND);
  // White at alpha 0.5 over the cleared layer is stored as 0.5 with alpha 0.5; a second such quad
  // brings both to 0.75. Alpha needs its own factors, since the colour's would square it to 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  mesh_->draw(kept);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(shown_framebuffer));
}

void UiView::show_layer(const UiCachePlan& plan, int width, int height) {
  layer_quads_.clear();
  for (const ui::Rect& r : plan.shown)
    layer_quads_.insert(layer_quads_.end(), {r.x, r.y, r.x + r.w, r.y, r.x + r.w, r.y + r.h, r.x,
                                             r.y, r.x + r.w, r.y + r.h, r.x, r.y + r.h});
  if (plan.opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // The colours already carry their alpha; multiplying by it again would show a half-clear white
    // at 0.25 instead of 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glUseProgram(layer_program_);
  glUniform2f(layer_screen_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, layer_texture_);
  layer_mesh_->draw(layer_quads_);
}

// Sets the state that both draw_layer() and the live draw rely on. Depth testing is off because
// draw order decides what is on top.
void UiView::begin(int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, font_.texture());
}

// Sends both programs and both blending modes through a draw once, ahead of need, as GL drivers
// often finish preparing a program only at its first draw.
void UiView::warm_up(int width, int height) {
  if (warmed_ || layer_broken_) return;
  warmed_ = true;
  begin(width, height);
  // A clear speck in the corner.
  std::vector<float> speck;
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
    speck.insert(speck.end(), {static_cast<float>(x), static_cast<float>(y), 0, 0, 0, 0, 0, 0, 0});
  draw_layer(speck, width, height);
  glViewport(0, 0, width, height);
  UiCachePlan speck_shown;
  speck_shown.shown = {{0, 0, 1, 1}};
  // The second pass has blending off and so writes one clear pixel at the target's top left
  // corner.
  for (const bool opaque : {false, true}) {
    speck_shown.opaque = opaque;
    show_layer(speck_shown, width, height);
  }
  glActiveTexture(GL_TEXTURE0);
  // The layer no longer holds what the plan last kept in it.
  cache_.reset();
}

void UiView::draw(int width, int height) {
  const bool hidden = hides_world(width, height);
  // Marked only when the picture spans the whole screen, since the plan then shows the layer
  // without blending.
  if (hidden && cover_element_ >= 0)
    elements_[static_cast<std::size_t>(cover_element_)].covers_screen = true;
  begin(width, height);
  const UiCachePlan* plan =
      layer_broken_ ? nullptr : &cache_.plan(elements_, vertices_, width, height);
  // The layer is drawn before the screen is touched: a phone's GPU then draws the screen in one go.
  if (plan && plan->redraw) draw_layer(plan->kept, width, height);
  // draw_layer() may have just found the framebuffer unusable; this same frame then falls back to
  // drawing everything afresh.
  if (layer_broken_) plan = nullptr;
  glViewport(0, 0, width, height);
  // Where the world was not drawn, the last frame is not read back: a phone's GPU starts clean.
  if (hidden) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (plan && !plan->shown.empty()) show_layer(*plan, width, height);
  kept_vertices_ = plan ? plan->kept.size() / kFloatsPerVertex : 0;
  glEnable(GL_BLEND);
  // Back to plain alpha blending, since live vertices, unlike the layer, carry colours not yet
  // multiplied by their alpha.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  mesh_->draw(plan ? plan->live : vertices_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace furrow::render
