#include "runtime/render/ui_view.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/components.h"
#include "platform/engine.h"
#include "runtime/adsim/ad_network.h"
#include "runtime/core/runtime.h"
#include "runtime/render/gl_program.h"

namespace furrow::render {

namespace {

// position (2) in pixels, atlas coordinate (2), colour (4)
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = uv;
  v_colour = colour;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0, 1);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec2 v_uv;
in vec4 v_colour;
out vec4 frag;
void main() { frag = vec4(v_colour.rgb, v_colour.a * texture(atlas, v_uv).r); }
)";

constexpr float kButtonW = 200, kButtonH = 34, kGap = 6, kMargin = 12, kLine = 22;
constexpr float kFontPx = 17;

constexpr float kButtonFill[4] = {0.12f, 0.16f, 0.22f, 0.85f};
constexpr float kButtonEdge[4] = {0.85f, 0.85f, 0.85f, 0.9f};
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kTitle[4] = {1.0f, 0.95f, 0.6f, 1};
constexpr float kPanelBack[4] = {0, 0, 0, 0.35f};
constexpr float kBannerFill[4] = {0.95f, 0.80f, 0.20f, 0.95f};
constexpr float kDark[4] = {0.05f, 0.05f, 0.08f, 0.92f};
constexpr float kCloseFill[4] = {0.75f, 0.15f, 0.15f, 1};
constexpr float kBlack[4] = {0, 0, 0, 1};

/// The object under a scene root that holds `o`: its panel or canvas; the root for top-level
/// objects and their direct children.
const GameObject& panel_of(const GameObject& o) {
  if (!o.parent()) return o;
  const GameObject* p = &o;
  while (p->parent()->parent()) p = p->parent();
  return p == &o ? *p->parent() : *p;
}

bool inside_button(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->get_component<Button>()) return true;
  return false;
}

std::string button_label(const Button& b) {
  const std::vector<std::string> ops = b.bound_operations();
  if (ops.empty()) return b.game_object().name();
  // A press-and-release pair such as a horn reads as the press.
  return ops.front();
}

std::string format_name_of(adsim::Format f) {
  return std::string(adsim::format_name(f));
}

}  // namespace

struct UiView::Element {
  enum class Kind { title, button, line, banner, ad_screen, close_ad } kind;
  Rect rect;
  std::string label;
  Button* button = nullptr;
};

UiView::UiView() = default;

bool UiView::init(const std::string& font_path, std::string& error) {
  if (!font_.load(font_path, kFontPx, error)) return false;
  program_ = build_program(kVertex, kFragment, error);
  if (!program_) return false;
  screen_ = glGetUniformLocation(program_, "screen");
  mesh_ = std::make_unique<DynamicMesh>(std::vector<int>{2, 2, 4});
  return true;
}

UiView::~UiView() {
  mesh_.reset();
  if (program_) glDeleteProgram(program_);
}

std::vector<UiView::Element> UiView::layout(const runtime::Runtime& rt, int width,
                                            int height) const {
  std::vector<Element> out;
  using Kind = Element::Kind;

  // Panels in hierarchy order, each with its buttons and its lines of text.
  struct Panel {
    std::string name;
    std::vector<Button*> buttons;
    std::vector<std::string> lines;
  };
  std::vector<Panel> panels;
  std::map<const GameObject*, std::size_t> index;
  auto panel = [&](const GameObject& o) -> Panel& {
    const GameObject& p = panel_of(o);
    auto [it, fresh] = index.try_emplace(&p, panels.size());
    if (fresh) panels.push_back({p.name(), {}, {}});
    return panels[it->second];
  };
  rt.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    if (auto* b = o.get_component<Button>(); b && b->interactable()) panel(o).buttons.push_back(b);
    if (auto* t = o.get_component<Text>();
        t && t->enabled() && !t->text().empty() && !inside_button(o))
      panel(o).lines.push_back(o.name() + ": " + t->text());
    if (auto* s = o.get_component<Slider>(); s && s->enabled()) {
      char value[64];
      std::snprintf(value, sizeof value, ": %.2f (%.0f..%.0f)", s->value(), s->min_value(),
                    s->max_value());
      panel(o).lines.push_back(o.name() + value);
    }
  });

  adsim::AdNetwork* net = adsim::AdNetwork::current();
  // The panels start under the banners along the top edge.
  float top = 0;
  // Banners are laid out on the network's portrait phone screen; scale them onto the window.
  const adsim::Config screen;
  const float scale = std::min(static_cast<float>(width) / screen.screen_width_dp,
                               static_cast<float>(height) / screen.screen_height_dp);
  for (const adsim::BannerSnapshot& b :
       net ? net->banners() : std::vector<adsim::BannerSnapshot>{}) {
    if (!b.visible()) continue;
    const float w =
        b.width_dp >= screen.screen_width_dp ? static_cast<float>(width) : b.width_dp * scale;
    const float h = b.height_dp * scale;
    float x = (width - w) / 2, by = 0;
    switch (b.position) {
      case AdPosition::top:
        break;
      case AdPosition::bottom:
        by = height - h;
        break;
      case AdPosition::top_left:
        x = 0;
        break;
      case AdPosition::top_right:
        x = width - w;
        break;
      case AdPosition::bottom_left:
        x = 0;
        by = height - h;
        break;
      case AdPosition::bottom_right:
        x = width - w;
        by = height - h;
        break;
      case AdPosition::center:
        by = (height - h) / 2;
        break;
    }
    if (by == 0) top = std::max(top, h);
    out.push_back({Kind::banner, {x, by, w, h}, "Ad banner  " + b.ad_unit_id, nullptr});
  }

  const int columns = std::max(1, static_cast<int>((width * 0.62f - kMargin) / (kButtonW + kGap)));
  float y = top + kMargin;
  for (const Panel& p : panels) {
    if (p.buttons.empty() && p.lines.empty()) continue;
    out.push_back({Kind::title, {kMargin, y, kButtonW, kLine}, p.name, nullptr});
    y += kLine;
    for (std::size_t i = 0; i < p.buttons.size(); ++i) {
      const float col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
      out.push_back(
          {Kind::button,
           {kMargin + col * (kButtonW + kGap), y + row * (kButtonH + kGap), kButtonW, kButtonH},
           button_label(*p.buttons[i]),
           p.buttons[i]});
    }
    if (!p.buttons.empty())
      y += static_cast<float>((p.buttons.size() + columns - 1) / columns) * (kButtonH + kGap);
    for (const std::string& line : p.lines) {
      out.push_back({Kind::line, {kMargin, y, 0, kLine}, line, nullptr});
      y += kLine;
    }
    y += kGap * 2;
  }

  if (!net) return out;
  if (const auto ad = net->on_screen()) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    std::string label = "Ad: " + format_name_of(ad->format) + "  (" + ad->ad_unit_id + ")";
    if (ad->rewarded) label += "  - watch to the end for the reward";
    out.push_back({Kind::ad_screen, {0, 0, W, H}, label, nullptr});
    out.push_back(
        {Kind::close_ad, {W - 140 - kMargin, kMargin, 140, kButtonH}, "Close ad", nullptr});
  }
  return out;
}

UiHit UiView::hit(const runtime::Runtime& rt, int width, int height, int x, int y) const {
  const std::vector<Element> elements = layout(rt, width, height);
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  // A full-screen ad covers everything but its own close button.
  for (const Element& e : elements)
    if (e.kind == Element::Kind::ad_screen)
      return {nullptr, [&] {
                for (const Element& c : elements)
                  if (c.kind == Element::Kind::close_ad && c.rect.contains(px, py)) return true;
                return false;
              }()};
  for (const Element& e : elements) {
    if (e.kind == Element::Kind::banner && e.rect.contains(px, py)) return {};
  }
  for (const Element& e : elements)
    if (e.kind == Element::Kind::button && e.rect.contains(px, py)) return {e.button, false};
  return {};
}

void UiView::rect(const Rect& r, const float (&c)[4]) {
  const float s = font_.solid_s();
  const float corners[6][2] = {{r.x, r.y}, {r.x + r.w, r.y},       {r.x + r.w, r.y + r.h},
                               {r.x, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  for (const auto& p : corners)
    vertices_.insert(vertices_.end(), {p[0], p[1], s, s, c[0], c[1], c[2], c[3]});
}

void UiView::text(const std::string& s, float x, float baseline, const float (&c)[4]) {
  for (const GlyphQuad& q : font_.layout(s, x, baseline)) {
    const float v[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0},
                           {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y0, q.s0, q.t0},
                           {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
    for (const auto& p : v)
      vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c[0], c[1], c[2], c[3]});
  }
}

void UiView::draw(const runtime::Runtime& rt, int width, int height) {
  vertices_.clear();
  const float pad = 8;
  for (const Element& e : layout(rt, width, height)) {
    const float baseline = e.rect.y + e.rect.h / 2 + kFontPx * 0.35f;
    switch (e.kind) {
      case Element::Kind::title:
        rect({e.rect.x - 4, e.rect.y, font_.width(e.label) + 8, e.rect.h}, kPanelBack);
        text(e.label, e.rect.x, baseline, kTitle);
        break;
      case Element::Kind::button: {
        rect(e.rect, kButtonEdge);
        rect({e.rect.x + 1, e.rect.y + 1, e.rect.w - 2, e.rect.h - 2}, kButtonFill);
        // Long operation names are cut to the button's width.
        std::string label = e.label;
        while (label.size() > 1 && font_.width(label) > e.rect.w - 2 * pad) label.pop_back();
        text(label, e.rect.x + pad, baseline, kWhite);
        break;
      }
      case Element::Kind::line:
        rect({e.rect.x - 4, e.rect.y, font_.width(e.label) + 8, e.rect.h}, kPanelBack);
        text(e.label, e.rect.x, baseline, kWhite);
        break;
      case Element::Kind::banner:
        rect(e.rect, kBannerFill);
        text(e.label, e.rect.x + pad, baseline, kBlack);
        break;
      case Element::Kind::ad_screen:
        rect(e.rect, kDark);
        text(e.label, std::max(pad, (e.rect.w - font_.width(e.label)) / 2), e.rect.h / 2, kWhite);
        break;
      case Element::Kind::close_ad:
        rect(e.rect, kCloseFill);
        text(e.label, e.rect.x + pad, baseline, kWhite);
        break;
    }
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  mesh_->draw(vertices_);
}

}  // namespace furrow::render
