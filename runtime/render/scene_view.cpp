#include "runtime/render/scene_view.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "platform/character.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/render/camera.h"
#include "runtime/render/gl_program.h"

namespace furrow::render {

namespace {

// position (3), normal (3), colour (3)
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 colour;
uniform mat4 mvp;
out vec3 v_colour;
void main() {
  // A fixed sun from above and behind-left; the ground and tiles face straight up.
  vec3 sun = normalize(vec3(-0.4, 1.0, -0.3));
  float light = 0.45 + 0.55 * max(dot(normal, sun), 0.0);
  v_colour = colour * light;
  gl_Position = mvp * vec4(position, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 v_colour;
out vec4 frag;
void main() { frag = vec4(v_colour, 1.0); }
)";

struct Rgb {
  float r, g, b;
};

constexpr Rgb kGrass{0.33f, 0.52f, 0.25f};
constexpr float kGroundHalf = 600.0f;
// Tiles sit just above the ground, and the kinds of marker above the tiles, so none flicker.
// Patches leave a thin seam of ground between them, so a field reads as a grid of furrows.
constexpr float kPatchFill = 0.9f;
constexpr float kTileLift = 0.03f;
constexpr float kMarkerLift = 0.06f;

/// Field patches by the crop they carry; every other tag is not a patch.
const Rgb* patch_colour(std::string_view tag) {
  static constexpr Rgb dirt{0.45f, 0.30f, 0.16f}, green{0.25f, 0.70f, 0.22f},
      whetes{0.86f, 0.74f, 0.32f}, rice{0.62f, 0.80f, 0.42f}, grice{0.50f, 0.62f, 0.22f},
      cutton{0.95f, 0.95f, 0.90f};
  if (tag == "dirt") return &dirt;
  if (tag == "green") return &green;
  if (tag == "whetes") return &whetes;
  if (tag == "rice") return &rice;
  if (tag == "grice") return &grice;
  if (tag == "cutton") return &cutton;
  return nullptr;
}

/// Route markers and zones: flat outlines of where to drive.
const Rgb* marker_colour(std::string_view tag) {
  static constexpr Rgb arrow{0.95f, 0.85f, 0.15f}, checkpoint{0.20f, 0.80f, 0.90f},
      finish{0.95f, 0.95f, 0.95f};
  if (tag == "arrow1") return &arrow;
  if (tag == "checkpoint") return &checkpoint;
  if (tag == "Finish") return &finish;
  return nullptr;
}

bool has_ancestor(const GameObject& o, const std::function<bool(const GameObject&)>& test) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (test(*p)) return true;
  return false;
}

Rgb box_colour(const GameObject& o) {
  if (o.get_component<VehicleController>()) return {0.80f, 0.15f, 0.12f};
  if (o.name().starts_with("troli") || o.name() == "main_troli") return {0.90f, 0.60f, 0.10f};
  if (has_ancestor(o, [](const GameObject& a) {
        return a.get_component<CharacterMovementSettings>() != nullptr;
      }))
    return {0.20f, 0.35f, 0.85f};
  if (has_ancestor(
          o, [](const GameObject& a) { return a.get_component<VehicleController>() != nullptr; }))
    return {0.55f, 0.10f, 0.08f};
  if (o.name().starts_with("block")) return {0.60f, 0.60f, 0.62f};
  // Anything else keeps a steady colour of its own from its name.
  const std::size_t h = std::hash<std::string>{}(o.name());
  return {0.4f + 0.4f * ((h & 0xff) / 255.0f), 0.4f + 0.4f * (((h >> 8) & 0xff) / 255.0f),
          0.4f + 0.4f * (((h >> 16) & 0xff) / 255.0f)};
}

void vertex(std::vector<float>& out, Vec3 p, Vec3 n, Rgb c) {
  out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
}

void quad(std::vector<float>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Rgb colour) {
  for (Vec3 p : {a, b, c, a, c, d}) vertex(out, p, n, colour);
}

/// A flat rectangle of `size` on the ground under the object, turned with it.
void tile(std::vector<float>& out, const GameObject& o, Vec3 center, Vec3 size, float lift,
          Rgb colour) {
  const Quat r = o.transform().rotation();
  const Vec3 base = o.transform().position() + r.rotate(center);
  const Vec3 hx = r.rotate({size.x / 2, 0, 0}), hz = r.rotate({0, 0, size.z / 2});
  const Vec3 at{base.x, lift, base.z};
  quad(out, at - hx - hz, at + hx - hz, at + hx + hz, at - hx + hz, {0, 1, 0}, colour);
}

/// A box standing on the object's origin, turned with the object.
void box(std::vector<float>& out, const GameObject& o, Vec3 center, Vec3 size, Rgb colour) {
  const Quat r = o.transform().rotation();
  const Vec3 base = o.transform().position() + r.rotate({center.x, center.y, center.z});
  const Vec3 mid = base + r.rotate({0, size.y / 2, 0});
  const Vec3 ax = r.rotate({1, 0, 0}), ay = r.rotate({0, 1, 0}), az = r.rotate({0, 0, 1});
  const Vec3 hx = ax * (size.x / 2), hy = ay * (size.y / 2), hz = az * (size.z / 2);
  auto p = [&](float sx, float sy, float sz) { return mid + hx * sx + hy * sy + hz * sz; };
  quad(out, p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), ay, colour);
  quad(out, p(-1, -1, -1), p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), ay * -1, colour);
  quad(out, p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), ax, colour);
  quad(out, p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), ax * -1, colour);
  quad(out, p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), p(1, -1, 1), az, colour);
  quad(out, p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), az * -1, colour);
}

}  // namespace

SceneView::SceneView() = default;

bool SceneView::init(std::string& error) {
  program_ = build_program(kVertex, kFragment, error);
  if (!program_) return false;
  mvp_ = glGetUniformLocation(program_, "mvp");
  mesh_ = std::make_unique<DynamicMesh>(std::vector<int>{3, 3, 3});
  return true;
}

SceneView::~SceneView() {
  mesh_.reset();
  if (program_) glDeleteProgram(program_);
}

void SceneView::draw(const runtime::Runtime& rt, const CameraView& cam, int width, int height) {
  vertices_.clear();
  const float g = kGroundHalf;
  quad(vertices_, {-g, 0, -g}, {g, 0, -g}, {g, 0, g}, {-g, 0, g}, {0, 1, 0}, kGrass);

  rt.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    const BoxCollider* collider = o.get_component<BoxCollider>();
    const Vec3 size = collider ? collider->size() : Vec3{1, 1, 1};
    const Vec3 center = collider ? collider->center() : Vec3{};
    if (const Rgb* crop = patch_colour(o.tag())) {
      const auto* sprite = o.get_component<SpriteRenderer>();
      const auto* mesh = o.get_component<MeshRenderer>();
      if ((sprite && sprite->enabled()) || (mesh && mesh->enabled()))
        tile(vertices_, o, center, {size.x * kPatchFill, size.y, size.z * kPatchFill}, kTileLift,
             *crop);
      return;
    }
    const auto* mesh = o.get_component<MeshRenderer>();
    if (!mesh || !mesh->enabled()) return;
    if (const Rgb* marker = marker_colour(o.tag()))
      tile(vertices_, o, center, size, kMarkerLift, *marker);
    else
      box(vertices_, o, center, size, box_colour(o));
  });

  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const Mat4 mvp =
      multiply(perspective(60.0f, aspect, 0.3f, 1500.0f), look_at(cam.eye, cam.target));

  glViewport(0, 0, width, height);
  glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.data());
  mesh_->draw(vertices_);
}

}  // namespace furrow::render
