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
//   4. the sky gradient where nothing was drawn, above the row where the land meets it
//   5. see-through items, then particles, blended
//   6. the minimap, if a minimap camera is live: a picture drawn from above a few times a
//      second, panned with its target in between
// All of it goes to the frame's target: the window, whose multisampling smooths the edges
// (window.h), or a picture of the world's own size that is stretched over it (scaled_target.h).
// Meshes reach the GPU on first use and stay; a patch chunk's instances are uploaded again only
// when one of its patches changed.

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/looks/picture_cache.h"
#include "runtime/render/camera.h"
#include "runtime/render/frame_plan.h"
#include "runtime/render/scaled_target.h"
#include "runtime/render/shaders.h"

namespace furrow::render {

class DrawRegistry;

/// What the last frame cost.
struct FrameStats {
  int draw_calls = 0;
  /// Triangles handed to the driver, instances counted.
  long triangles = 0;
  int items = 0;
  int patches = 0;
  /// Main-thread time spent planning the frame (step 1), milliseconds.
  double plan_ms = 0;
  /// Shader programs built for it: none once the view is warmed up.
  int programs_built = 0;
};

class SceneView {
 public:
  SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;
  /// Needs the window's GL context current; false with the reason in `error`. The ground's
  /// textures come from `pictures` where it keeps them.
  bool init(std::string& error, const looks::PictureCache& pictures = {});
  ~SceneView();

  /// Draws the world from `view` into `target`; `game_dt` moves the animated parts, `time_s`
  /// the wind.
  void draw(const DrawRegistry& registry, const CameraView& view, float game_dt, float time_s,
            const FrameTarget& target);
  /// Runs the animated parts and particles on for `seconds` without drawing.
  void settle(const DrawRegistry& registry, float seconds);
  /// Builds the shader programs the world can ask for and has the driver compile each for the
  /// states it is drawn in, while `budget_ms` lasts (at least one a call), so that the first
  /// headlight, cab or glint frame does not wait for it; true once all are warm. For a screen
  /// that hides the world (the splash, a menu): it leaves a pixel in the corner of `target`
  /// drawn over, which that screen's own clear covers.
  bool warm_up(const FrameTarget& target, double budget_ms);
  const FrameStats& stats() const { return stats_; }
  /// The ghosts drawn from the next frame on (frame_plan.h); none by default.
  void set_ghosts(std::vector<Ghost> ghosts) { ghosts_ = std::move(ghosts); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    /// Whether it may be lit at its corners (shaders::kVertexLit) where its material allows.
    bool vertex_lit = false;
    /// A patch model that grows with its patch upwards too (looks::MeshData).
    bool grows_with_patch = false;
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
    /// The pass whose view and light this program last took, and the material it last took
    /// (lit programs only).
    unsigned pass = 0;
    MaterialId material{~0u};
    /// It did not build; it is not tried again.
    bool failed = false;
    GLint at(const char* name);
  };
  struct Lighting;

  /// A lit pass: its view, its light and the variant bits that every surface in it shares.
  struct Pass {
    unsigned serial = 0;
    Mat4 view_proj{};
    const Lighting* light = nullptr;
    Vec3 eye;
    int variant = 0;
  };

  // The mesh and chunk cache (scene_view_meshes.cpp).
  const GpuMesh& gpu_mesh(MeshId id);
  GpuMesh upload(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
  /// Points the bound vertex array's model attributes into the bound vertex buffer.
  static void point_vertex_attributes();
  void release(GpuMesh& mesh);
  void sync_chunks(const DrawRegistry& registry);
  /// A field's patch states, one texel a cell.
  static GLuint new_cells_texture(int cols, int rows, const unsigned char* cells);

  // Route ribbons (scene_view_ribbons.cpp).
  void sync_ribbons(const DrawRegistry& registry);
  void draw_ribbons();

  // The fields' patches and squares (scene_view_fields.cpp).
  void draw_fields(const FramePlan& plan, Vec3 eye);

  // The sun's shadow map (scene_view_shadow.cpp).
  /// Makes the shadow map and the still casters' map; false if the driver cannot draw them.
  bool init_shadow_maps();
  /// The sun's view of the box about `target` that its map covers.
  static Mat4 sun_box(Vec3 target, Vec3 sun_dir);
  void draw_shadow_map(const FramePlan& plan, const Mat4& shadow_view_proj);

  // The minimap (scene_view_minimap.cpp).
  void draw_minimap(const DrawRegistry& registry, const FrameTarget& target);
  /// Draws the world from above `at` into the minimap's cached picture for a map of `w` x `h`.
  void draw_map_picture(const DrawRegistry& registry, const Camera& map, Vec3 at, int w, int h);
  static Lighting map_light();
  static Mat4 map_view_proj(Vec3 at, float half_side);

  // Programs, passes and the world's draws (scene_view.cpp).
  /// The lit program for `kind` with `variant`, built on first use; nullptr, and the reason in
  /// the error log once, if the driver cannot build it.
  Program* lit_program(shaders::LitKind kind, int variant);
  /// Binds the lit program for `kind` in the current pass with `material`'s own variant bits
  /// and `extra`, lit at the corners where `mesh` and the material allow, setting the pass's
  /// view and light on it once per pass; nullptr if it cannot be built.
  Program* use_lit(shaders::LitKind kind, MaterialId material, const GpuMesh& mesh, int extra = 0);
  /// The variant that a surface of `material` takes in a pass of `pass_variant`.
  static int lit_variant(int pass_variant, MaterialId material, bool vertex_lit, int extra);
  void begin_pass(const Mat4& view_proj, const Lighting& light, Vec3 eye, bool in_world);
  /// A pass that shows nothing: every vertex lands on one point.
  void begin_blank_pass();
  void set_lighting(Program& p);
  void set_material(Program& p, MaterialId id);
  /// Lit by the current pass, or only depth through `depth_only` (the shadow map).
  void draw_items(std::span<const DrawRange> ranges, Program* depth_only = nullptr);
  void draw_world(const FramePlan& plan);
  void draw_see_through(const FramePlan& plan);
  void draw_sky(const DrawRegistry& registry, const Mat4& view_proj, Vec3 eye,
                const Lighting& light, const FrameTarget& target);
  /// The first row the sky can show on (sky_bound.h) over the level's land.
  int sky_floor(const DrawRegistry& registry, const Mat4& inverse_view_proj, Vec3 eye, int height);
  /// Rain running down the cab's glass, `amount` 0 to 1.
  void draw_drops(float amount, float aspect);
  void draw_particles(const FramePlan& plan, const Mat4& view_proj, const CameraView& view);
  void bind_instances(std::size_t first);
  /// Tells the GPU that the depth of `framebuffer` is not read again: a tiling GPU (a phone's)
  /// then never writes it out to memory. A software driver keeps no tiles to spare: not there.
  static void discard_depth(GLuint framebuffer);
  /// Counts a draw of `triangles`; on a software driver, hands what was drawn so far to its
  /// rasteriser's threads once enough has piled up.
  void count_draw(long triangles);

  std::vector<Ghost> ghosts_;
  std::array<std::array<Program, shaders::kLitVariants>, 2> lit_;
  Pass pass_;
  /// One program in one of the states the frame draws it in, to be compiled ahead of its use.
  struct WarmUp {
    enum class Pass {
      shadow,
      sky,
      drops,
      particles,
      map_frame,
      world,
      see_through,
      map_picture,
      marker
    };
    Pass pass;
    shaders::LitKind kind = shaders::LitKind::item;
    int variant = 0;
    MaterialId material{0};
    bool vertex_lit = false;
    int extra = 0;
    /// Drawn with one model matrix for the draw (ribbons, far fields), not one per instance.
    bool one_matrix = false;
  };
  std::vector<WarmUp> list_warm_ups() const;
  void warm(const WarmUp& w, const FrameTarget& target);
  /// A new vertex array over the unit square's model; left bound.
  GLuint square_vao() const;
  void end_warm_up();
  std::vector<WarmUp> warm_ups_;
  std::size_t warmed_ = 0;
  bool warm_ = false;
  /// Stand-ins of the minimap's picture and a field's cells, and instances that draw nothing.
  GLuint warm_fbo_ = 0, warm_colour_ = 0, warm_depth_ = 0, warm_instances_ = 0;
  /// Cells textures of 1 or 3 columns by 1 or 3 rows.
  std::array<GLuint, 4> warm_cells_{};
  /// A vertex array over the unit square kept for the whole warm-up, re-pointed at every draw.
  GLuint warm_vao_ = 0;
  /// The minimap's picture of the world about its target, drawn a few times a second.
  struct MapCache {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    Mat4 view_proj{};
    const GameObject* target = nullptr;
    float reach = 0;
    float drawn_at = 0;
    /// The air its world is lit with: the farm's noon in the light of the level's hour.
    Atmosphere air;
  };
  Program shadow_, sky_, particle_, map_, drops_;
  /// The land the sky's bound was last taken over, and its lowest sample.
  std::shared_ptr<const HeightField> sky_land_;
  float sky_land_lowest_ = 0;
  MapCache map_cache_;
  GpuMesh unit_square_;
  std::vector<GpuMesh> meshes_;
  std::array<GLuint, 6> textures_{};
  std::unordered_map<const PatchChunk*, GpuChunk> chunks_;
  std::uint64_t chunk_set_ = ~0ull;
  std::unordered_map<const FieldCells*, GpuField> fields_;
  std::unordered_map<const RibbonLook*, GpuRibbon> ribbons_;
  GLuint instance_vbo_ = 0;
  /// This frame's full patches, each chunk's nearest first, streamed to the GPU each frame.
  GLuint near_patch_vbo_ = 0;
  std::vector<PatchInstance> near_patches_;
  /// A near patch's look (its mesh), its distance and its place in its chunk's list.
  struct PatchOrder {
    std::uint32_t look;
    float distance;
    std::uint32_t index;
    friend auto operator<=>(const PatchOrder&, const PatchOrder&) = default;
  };
  std::vector<PatchOrder> patch_order_;
  /// A chunk's list as this frame draws it: from `first` in `near_patches_`, or from the
  /// chunk's own copy (`kOwnCopy`) as its stand-in.
  struct ShownChunk {
    const PatchChunk* chunk;
    int list;
    MeshId mesh;
    std::size_t first;
    GLsizei count;
  };
  static constexpr std::size_t kOwnCopy = ~std::size_t{0};
  std::vector<ShownChunk> shown_chunks_;
  GLuint particle_vao_ = 0, particle_quad_ = 0, particle_vbo_ = 0;
  GLuint shadow_fbo_ = 0, shadow_depth_ = 0;
  /// The still casters' map, copied under the moving ones each frame; drawn again only when
  /// its key changes.
  GLuint still_fbo_ = 0, still_depth_ = 0;
  std::uint64_t still_key_ = 0;
  bool still_drawn_ = false;
  /// The map the world reads its shadows from this frame: the kept one, or its copy with what
  /// moves drawn in.
  GLuint sun_map_ = 0;
  /// A part of the sun's map in texels, from x0, y0 up to x1, y1.
  struct ShadowRect {
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  static ShadowRect texels_of(const FramePlan::Footprint& footprint);
  /// Where the copy differs from the kept map: where the moving casters were drawn into it.
  ShadowRect copy_stale_;
  GLuint empty_vao_ = 0;
  FramePlanner planner_;
  FramePlan plan_, map_plan_;
  FrameStats stats_;
  /// The driver draws with the processor (llvmpipe, SwiftShader), not a GPU.
  bool software_ = false;
  /// Triangles after which a software driver is told to start drawing; 0 on a GPU.
  long flush_every_ = 0;
  long unflushed_ = 0;
  float time_s_ = 0;
  /// The sky and air of the frame being drawn.
  const Atmosphere* plan_air_ = nullptr;
};

}  // namespace furrow::render
