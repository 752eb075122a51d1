// The minimap: the world drawn from above into a picture a little wider than the map, a few
// times a second, in the light of the level's hour, and panned with its target in between; the
// marks and the tractor's arrow drawn over it each frame, in a dark frame at the map camera's
// place on screen.

#include <array>
#include <cmath>

#include "platform/look_kit.h"
#include "platform/math.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/map_palette.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::render {

namespace {

// The minimap is drawn into a picture that reaches this much further than the map shows, and
// drawn again when its target nears the picture's edge or after this many seconds of play; in
// between, the map pans over the picture, so it costs a few pixels a frame.
constexpr float kMapMargin = 1.25f;
constexpr float kMapRefresh = 0.1f;

}  // namespace

void SceneView::draw_minimap(const DrawRegistry& registry, const FrameTarget& target) {
  const Camera* map = CameraRig::minimap(registry);
  if (!map) return;
  const int width = target.width, height = target.height;
  // Placed as the UI places its frame: in the UI's reference units, from the edges of the part
  // of the screen clear of its cut-outs.
  const float scale = ui::Screen{width, height, {}}.scale();
  const EdgeInsets& cut = target.cut;
  const int w = static_cast<int>(map->viewport_width * scale);
  const int x = map->from_right ? width - static_cast<int>(cut.right + map->viewport_x * scale) - w
                                : static_cast<int>(cut.left + map->viewport_x * scale);
  const int h = static_cast<int>(map->viewport_height * scale);
  const int y = height - static_cast<int>(cut.top + map->viewport_y * scale) - h;
  if (w <= 0 || h <= 0) return;

  const Vec3 at = map->target->transform().position();
  const float reach = map->distance_m;
  // Where the target stands in the cached picture, -1..1 across it.
  auto place = [&at](const Mat4& m) {
    return std::array<float, 2>{m[0] * at.x + m[4] * at.y + m[8] * at.z + m[12],
                                m[1] * at.x + m[5] * at.y + m[9] * at.z + m[13]};
  };
  std::array<float, 2> centre = place(map_cache_.view_proj);
  const float slack = 1 - 1 / kMapMargin;
  const bool stale = !map_cache_.fbo || map_cache_.width != w || map_cache_.height != h ||
                     map_cache_.target != map->target || map_cache_.reach != reach ||
                     time_s_ < map_cache_.drawn_at ||
                     time_s_ - map_cache_.drawn_at >= kMapRefresh || std::fabs(centre[0]) > slack ||
                     std::fabs(centre[1]) > slack;
  if (stale) {
    draw_map_picture(registry, *map, at, w, h);
    centre = place(map_cache_.view_proj);
  }

  // A dark frame round the map, so that it reads against the fields behind it.
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x - 3, y - 3, w + 6, h + 6);
  glClearColor(0.1f, 0.09f, 0.07f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glViewport(x, y, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(map_.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, map_cache_.colour);
  glUniform1i(map_.at("picture"), 0);
  // The map's corner on a texel of the picture, so that each pixel shows one texel whole and
  // thin lines (a fence) do not shimmer as the map pans.
  const float half_u = 0.5f / kMapMargin, half_v = 0.5f / kMapMargin;
  const float pw = std::ceil(w * kMapMargin), ph = std::ceil(h * kMapMargin);
  const float u0 = std::round((centre[0] * 0.5f + 0.5f - half_u) * pw) / pw;
  const float v0 = std::round((centre[1] * 0.5f + 0.5f - half_v) * ph) / ph;
  glUniform4f(map_.at("window"), u0 + half_u, v0 + half_v, half_u, half_v);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count_draw(1);

  // The marks, then the tractor's marker over everything, pointing where it heads.
  map_plan_.clear();
  const float size = reach / 40;
  auto put = [&](Vec3 where, float yaw, MeshId mesh, MaterialId material) {
    const Mat4 m = multiply(rigid(where, Quat::angle_axis(yaw, {0, 1, 0})),
                            Mat4{size, 0, 0, 0, 0, 1, 0, 0, 0, 0, size, 0, 0, 0, 0, 1});
    map_plan_.opaque.push_back({mesh, material, map_plan_.instances.size() / 16, 1});
    map_plan_.instances.insert(map_plan_.instances.end(), m.begin(), m.end());
  };
  for (const MapMark* mark : CameraRig::map_marks(registry)) {
    const auto& kit = looks::look_kit();
    const MeshId mesh = mark->kind == MapMark::Kind::finish      ? kit.map_finish
                        : mark->kind == MapMark::Kind::work_zone ? kit.map_work_zone
                                                                 : kit.map_gate;
    // Beyond the map's edge, on the edge towards it.
    Vec3 d = mark->game_object().transform().position() - at;
    const float edge = reach - 6 * size, far = std::max(std::fabs(d.x), std::fabs(d.z));
    if (far > edge) d = d * (edge / far);
    put(at + Vec3{d.x, 3, d.z}, 0, mesh, {});
  }
  Vec3 ahead = map->target->transform().rotation().rotate({0, 0, 1});
  ahead.y = 0;
  put(at + Vec3{0, 5, 0}, std::atan2(ahead.x, ahead.z) * 180 / kPi, looks::look_kit().map_arrow,
      looks::look_kit().lamp);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(map_plan_.instances.size() * sizeof(float)),
               map_plan_.instances.data(), GL_STREAM_DRAW);
  const Lighting flat = map_light();
  begin_pass(map_view_proj(at, reach), flat, at + Vec3{0, 300, 0}, false);
  draw_items(map_plan_.opaque);
  glViewport(0, 0, width, height);
}

SceneView::Lighting SceneView::map_light() {
  Lighting flat;
  flat.sun_dir = normalized({0.3f, 1, 0.2f});
  flat.has_sun = true;
  return flat;
}

Mat4 SceneView::map_view_proj(Vec3 at, float half_side) {
  return multiply(orthographic(half_side, half_side, 1, 600),
                  look_at(at + Vec3{0, 300, 0}, at, {0, 0, 1}));
}

void SceneView::draw_map_picture(const DrawRegistry& registry, const Camera& map, Vec3 at, int w,
                                 int h) {
  MapCache& c = map_cache_;
  const int pw = static_cast<int>(std::ceil(w * kMapMargin));
  const int ph = static_cast<int>(std::ceil(h * kMapMargin));
  if (!c.fbo || c.width != w || c.height != h) {
    if (!c.fbo) {
      glGenFramebuffers(1, &c.fbo);
      glGenTextures(1, &c.colour);
      glGenRenderbuffers(1, &c.depth);
    }
    glBindTexture(GL_TEXTURE_2D, c.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, pw, ph);
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth);
    c.width = w;
    c.height = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
  glViewport(0, 0, pw, ph);
  glClearColor(0.1f, 0.09f, 0.07f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  c.view_proj = map_view_proj(at, map.distance_m * kMapMargin);
  c.target = map.target;
  c.reach = map.distance_m;
  c.drawn_at = time_s_;
  planner_.collect(registry, c.view_proj, nullptr, map_plan_);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(map_plan_.instances.size() * sizeof(float)),
               map_plan_.instances.data(), GL_STREAM_DRAW);
  // The land in the light of the level's hour; the marks drawn over it keep the plain light.
  const Colour tint = map_light_colour(
      registry.atmospheres().empty() ? clear_noon() : *registry.atmospheres().front());
  const auto lit = [&tint](Colour k) { return Colour{k.r * tint.r, k.g * tint.g, k.b * tint.b}; };
  c.air.sky_ambient = lit(clear_noon().sky_ambient);
  c.air.ground_ambient = lit(clear_noon().ground_ambient);
  c.air.horizon = lit(clear_noon().horizon);
  Lighting flat = map_light();
  flat.sun_colour = {tint.r, tint.g, tint.b};
  flat.air = &c.air;
  begin_pass(c.view_proj, flat, at + Vec3{0, 300, 0}, false);
  draw_world(map_plan_);
  if (!software_) discard_depth(c.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace furrow::render
