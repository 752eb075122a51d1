#pragma once
// The world as the player sees it, drawn with OpenGL ES 3.0 from the draw registry: the sky, the
// sun's shadow map, every live item in one instanced draw per mesh and material, the fields'
// patch chunks (one instanced draw per chunk and state), route ribbons on the ground, see-through
// glass, particles, and the minimap's top-down view in its corner.
//
// Passes of draw():
//   1. plan (CPU): move the animated parts, cull, group            (frame_plan.h)
//   2. shadow map: the sun's depth of what casts, in a box about the view's target
//   3. opaque items (small first, the ground last), patch chunks and ribbons, lit and fogged
//   4. the sky gradient where nothing was drawn
//   5. see-through items, then particles, blended
//   6. the minimap, if a minimap camera is live
// All of it goes to a picture of the window's size, which a last pass copies to the window with
// its stair-stepped edges smoothed.
// Meshes reach the GPU on first use and stay; a patch chunk's instances are uploaded again only
// when one of its patches changed.

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render/camera.h"
#include "runtime/render/frame_plan.h"

namespace furrow::render {

class DrawRegistry;

/// What the last frame cost.
struct FrameStats {
  int draw_calls = 0;
  int items = 0;
  int patches = 0;
  /// Main-thread time spent planning the frame (step 1), milliseconds.
  double plan_ms = 0;
};

class SceneView {
 public:
  SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;
  /// Needs the window's GL context current; false with the reason in `error`.
  bool init(std::string& error);
  ~SceneView();

  /// Draws the world from `view`; `game_dt` moves the animated parts, `time_s` the wind.
  void draw(const DrawRegistry& registry, const CameraView& view, float game_dt, float time_s,
            int width, int height);
  /// Runs the animated parts and particles on for `seconds` without drawing.
  void settle(const DrawRegistry& registry, float seconds);
  const FrameStats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct GpuChunk {
    GLuint vbo[2] = {0, 0};
    GLsizei count[2] = {0, 0};
    bool seen = false;
  };
  struct GpuField {
    GLuint cells = 0;
    bool seen = false;
  };
  struct GpuRibbon {
    GpuMesh mesh;
    std::vector<Vec3> points;
    float widths[2] = {0, 0};
    bool seen = false;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint at(const char* name);
  };
  struct Lighting;

  const GpuMesh& gpu_mesh(MeshId id);
  GpuMesh upload(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
  void release(GpuMesh& mesh);
  void sync_chunks(const DrawRegistry& registry);
  void sync_ribbons(const DrawRegistry& registry);
  void set_lighting(Program& p, const Lighting& light, const Vec3& eye, bool with_shadow);
  void set_material(Program& p, MaterialId id);
  void draw_items(const std::vector<DrawRange>& ranges, Program& p);
  void draw_fields(const FramePlan& plan, Program& near_program, Program& far_program, Vec3 eye);
  void draw_ribbons(Program& p);
  void draw_world(const FramePlan& plan, const Mat4& view_proj, const Lighting& light, Vec3 eye,
                  bool with_shadow);
  void draw_see_through(const FramePlan& plan);
  void draw_shadow_map(const FramePlan& plan, const Mat4& shadow_view_proj);
  void draw_sky(const Mat4& view_proj, const Lighting& light);
  void draw_particles(const FramePlan& plan, const Mat4& view_proj, const CameraView& view);
  void draw_minimap(const DrawRegistry& registry, int width, int height);
  void bind_instances(std::size_t first);
  /// Makes the offscreen picture `width` x `height` and draws into it; false if the driver
  /// cannot, and the world then goes straight to the window.
  bool target(int width, int height);
  void smooth_edges(int width, int height);
  void count_draw() { ++stats_.draw_calls; }

  Program item_, patch_, field_, shadow_, sky_, particle_, edges_;
  GpuMesh unit_square_;
  std::vector<GpuMesh> meshes_;
  std::array<GLuint, 6> textures_{};
  std::unordered_map<const PatchChunk*, GpuChunk> chunks_;
  std::unordered_map<const FieldCells*, GpuField> fields_;
  std::unordered_map<const RibbonLook*, GpuRibbon> ribbons_;
  GLuint instance_vbo_ = 0;
  GLuint particle_vao_ = 0, particle_quad_ = 0, particle_vbo_ = 0;
  GLuint shadow_fbo_ = 0, shadow_depth_ = 0;
  GLuint empty_vao_ = 0;
  GLuint frame_fbo_ = 0, frame_colour_ = 0, frame_depth_ = 0;
  int frame_width_ = 0, frame_height_ = 0;
  FramePlanner planner_;
  FramePlan plan_, map_plan_;
  FrameStats stats_;
  float time_s_ = 0;
};

}  // namespace furrow::render
