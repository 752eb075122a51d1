/*
 * Draws one frame of a 3D world with OpenGL ES: the sun's shadow map, lit geometry, sky,
 * see-through items, particles, rain and minimap. draw gathers the lights, has the planner fill a
 * plan of instance ranges, uploads its instances, then runs the passes in a fixed order. init must
 * succeed before the first frame, on a thread with the GL context current. Lit shaders are built
 * on demand; a serial number in pass_ tells each whether it already holds the current pass's
 * lighting. The passes share GL state, so several put back the depth, blend or scissor settings
 * that later ones count on.
 */
#include "runtime/render/scene_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/math.h"
#include "platform/services.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/looks/textures.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/gl_program.h"
#include "runtime/render/scene_view_shared.h"
#include "runtime/render/shaders.h"
#include "runtime/render/sky_bound.h"

namespace furrow::render {

namespace {

// A threshold on the running total in count_draw, not a limit for one draw: a single larger draw
// is still submitted whole.
constexpr long kSoftwareFlushTriangles = 3000;
// The projection in draw and the sky's lower bound in sky_floor must use the same distance, or the
// sky would be cut at a row that does not match the land on screen.
constexpr float kFarPlane = 700.0f;

// The shaders' own curve to the screen's sRGB (shaders.cpp), for a colour cleared rather than
// drawn.
float to_srgb(float c) {
  // The clamp comes before the roots, as a negative input would give NaN. At 0.001 the straight
  // part applies and gives 0.01292; at 1 the four curve terms sum to 1.
  c = std::clamp(c, 0.0f, 1.0f);
  const float s1 = std::sqrt(c), s2 = std::sqrt(s1), s3 = std::sqrt(s2);
  const float curve = 0.662002687f * s1 + 0.684122060f * s2 - 0.323583601f * s3 - 0.0225411470f * c;
  return c < 0.0031308f ? c * 12.92f : curve;
}

/// The variant bits that a material brings.
int material_variant(MaterialId id) {
  const looks::Material& m = looks::AssetRegistry::get().material(id);
  return (m.texture != looks::Texture::none ? shaders::kTextured : 0) |
         (m.shine > 0 ? shaders::kShine : 0);
}

// Returns a texture the caller owns and leaves it bound on the active unit. The sRGB format makes
// the sampler hand linear colour to the shaders.
GLuint upload_texture(looks::Texture kind, const looks::PictureCache& pictures) {
  const looks::TextureImage image = looks::make_texture(kind, pictures);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image.size, image.size, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  // The minifying filter below reads mipmaps: without the full chain the texture would be
  // incomplete and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

}  // namespace

// Looks a uniform up once and keeps its location. A name the program lacks is kept too, as -1,
// which the glUniform calls ignore; so set_lighting can send the same list to every variant.
GLint SceneView::Program::at(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(id, name);
  uniforms.emplace(name, location);
  return location;
}

SceneView::SceneView() = default;

// Stops at the first failure and returns false with error filled. What was made by then stays in
// the members for the destructor to delete.
bool SceneView::init(std::string& error, const looks::PictureCache& pictures) {
  struct Source {
    Program* program;
    const std::string& vertex;
    const std::string& fragment;
  };
  for (const Source& s : {Source{&shadow_, shaders::kShadowItemVertex, shaders::kShadowFragment},
                          Source{&sky_, shaders::kSkyVertex, shaders::kSkyFragment},
                          Source{&particle_, shaders::kParticleVertex, shaders::kParticleFragment},
                          Source{&map_, shaders::kMapVertex, shaders::kMapFragment},
                          Source{&drops_, shaders::kDropsVertex, shaders::kDropsFragment}}) {
    s.program->id = build_program(s.vertex.c_str(), s.fragment.c_str(), error);
    if (!s.program->id) return false;
  }
  // A texture's slot is its enum value, the index by which set_material binds it.
  for (int k = 0; k < static_cast<int>(textures_.size()); ++k)
    textures_[k] = upload_texture(static_cast<looks::Texture>(k), pictures);

  glGenBuffers(1, &instance_vbo_);
  glGenBuffers(1, &near_patch_vbo_);
  // For the sky and the drops, which draw three vertices without any vertex arrays; an empty array
  // object keeps another mesh's attributes out of those draws.
  glGenVertexArrays(1, &empty_vao_);
  // A far chunk's square: 0..1 on the ground, scaled over the chunk's cells.
  unit_square_ = upload({0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0,
                         1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0},
                        {0, 1, 2, 0, 2, 3});

  // Particles: a unit quad and a stream of (position, size, colour) per particle.
  const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f,  0.5f, 0,
                        -0.5f, -0.5f, 0, 0.5f, 0.5f,  0, -0.5f, 0.5f, 0};
  // The array object records both buffers: location 0 steps through the quad's six corners, 9 and
  // 10 through the particles.
  glGenVertexArrays(1, &particle_vao_);
  glBindVertexArray(particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glGenBuffers(1, &particle_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  // Each particle is 32 bytes, two groups of four floats at offsets 0 and 16. draw_particles
  // counts on the same eight floats when it divides by 8.
  for (int a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(9 + a);
    glVertexAttribPointer(9 + a, 4, GL_FLOAT, GL_FALSE, 32,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a * 16)));
    // A divisor of 1 moves on once per instance, so that all six corners of a quad read the same
    // particle.
    glVertexAttribDivisor(9 + a, 1);
  }
  glBindVertexArray(0);

  // A software driver sorts triangles into screen tiles on this thread and draws them on its
  // own threads only once told to start: handed over in parts, the frame keeps both busy.
  software_ = software_renderer();
  // Zero turns the explicit flushes in count_draw off.
  flush_every_ = software_ ? kSoftwareFlushTriangles : 0;

  if (!init_shadow_maps()) {
    error = "the GL driver cannot draw the sun's shadow map";
    return false;
  }
  return true;
}

// Needs the GL context current. The glDelete calls skip the name 0, so objects that were never
// made need no test as long as their members start at 0.
SceneView::~SceneView() {
  end_warm_up();
  for (GpuMesh& m : meshes_) release(m);
  for (auto& [ribbon, gpu] : ribbons_) release(gpu.mesh);
  for (auto& [chunk, gpu] : chunks_) glDeleteBuffers(2, gpu.vbo);
  for (auto& [field, gpu] : fields_) glDeleteTextures(1, &gpu.cells);
  release(unit_square_);
  for (auto& programs : lit_)
    for (Program& p : programs) glDeleteProgram(p.id);
  glDeleteFramebuffers(1, &map_cache_.fbo);
  glDeleteTextures(1, &map_cache_.colour);
  glDeleteRenderbuffers(1, &map_cache_.depth);
  for (Program* p : {&shadow_, &sky_, &particle_, &map_, &drops_})
    if (p->id) glDeleteProgram(p->id);
  glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteTextures(1, &shadow_depth_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &still_depth_);
  glDeleteFramebuffers(1, &still_fbo_);
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteBuffers(1, &near_patch_vbo_);
  glDeleteBuffers(1, &particle_quad_);
  glDeleteBuffers(1, &particle_vbo_);
  glDeleteVertexArrays(1, &particle_vao_);
  glDeleteVertexArrays(1, &empty_vao_);
}

// Gives null for a variant that failed to build, and the caller then leaves that draw out. The
// variant indexes the table directly, so it must lie within it.
SceneView::Program* SceneView::lit_program(shaders::LitKind kind, int variant) {
  // Built on first use: a level asks for a handful of the variants, and the driver keeps over
  // a megabyte for each program linked (a millisecond's link, its code compiled at the first
  // draw either way). One that fails is said once and not tried again.
  Program& p = lit_[static_cast<int>(kind)][variant];
  if (!p.id && !p.failed) {
    std::string error;
    p.id = build_program(shaders::lit_vertex(kind, variant).c_str(),
                         shaders::lit_fragment(variant).c_str(), error);
    // Counted before the result is looked at, so a failed build counts as well.
    ++stats_.programs_built;
    if (!p.id) {
      p.failed = true;
      debug::log_error("lit shader variant " + std::to_string(variant) + ": " + error);
    }
  }
  return p.id ? &p : nullptr;
}

// Makes the program current before any uniform is set, as glUniform writes to the current program.
// Lighting goes up once per program and pass: of two draws with one variant, the second sends at
// most its material.
SceneView::Program* SceneView::use_lit(shaders::LitKind kind, MaterialId material,
                                       const GpuMesh& mesh, int extra) {
  Program* p = lit_program(kind, lit_variant(pass_.variant, material, mesh.vertex_lit, extra));
  if (!p) return nullptr;
  glUseProgram(p->id);
  if (p->pass != pass_.serial) set_lighting(*p);
  set_material(*p, material);
  return p;
}

// Merges the bits of pass, material and caller, then drops what the mesh does not need. A
// vertex-lit mesh with a texture and no shine loses kTextured and gains kVertexLit; with shine, in
// the world, it keeps its texture and is lit per pixel.
int SceneView::lit_variant(int pass_variant, MaterialId material, bool vertex_lit, int extra) {
  int variant = pass_variant | material_variant(material) | extra;
  // Must come before the vertex-lit test: outside the world a shining material then no longer
  // holds its mesh to per-pixel lighting.
  if (!(variant & shaders::kInWorld)) variant &= ~shaders::kShine;
  // A glint moves across a face and a texture varies along it: those stay lit at each pixel.
  if (vertex_lit && !(variant & (shaders::kShine | shaders::kFieldCells)))
    variant = (variant & ~shaders::kTextured) | shaders::kVertexLit;
  return variant;
}

// A pass with no view, eye or world bits. The lighting is static because begin_pass keeps its
// address; a local would be gone by the time set_lighting reads it.
void SceneView::begin_blank_pass() {
  static const Lighting none;
  begin_pass(Mat4{}, none, {}, false);
}

// Sends nothing to GL: it only records the pass, and programs fetch it when first used. The light
// is held by pointer and must outlive every draw of the pass.
void SceneView::begin_pass(const Mat4& view_proj, const Lighting& light, Vec3 eye, bool in_world) {
  // A new serial makes every program's stored pass number stale, so each gets its lighting again
  // at its next use.
  ++pass_.serial;
  pass_.view_proj = view_proj;
  pass_.light = &light;
  pass_.eye = eye;
  pass_.variant = in_world ? shaders::kInWorld | (light.spots > 0 ? shaders::kSpots : 0) : 0;
}

// The program must already be current. The light's air is read without a test, so even a default
// Lighting needs one.
void SceneView::set_lighting(Program& p) {
  const Lighting& l = *pass_.light;
  p.pass = pass_.serial;
  glUniformMatrix4fv(p.at("view_proj"), 1, GL_FALSE, pass_.view_proj.data());
  glUniform3f(p.at("eye"), pass_.eye.x, pass_.eye.y, pass_.eye.z);
  glUniform3f(p.at("sun_dir"), l.sun_dir.x, l.sun_dir.y, l.sun_dir.z);
  glUniform3f(p.at("sun_colour"), l.sun_colour.x, l.sun_colour.y, l.sun_colour.z);
  uniform(p.at("sky_ambient"), l.air->sky_ambient);
  uniform(p.at("ground_ambient"), l.air->ground_ambient);
  uniform(p.at("fog_colour"), l.air->horizon);
  glUniform1f(p.at("fog_density"), l.air->fog_density);
  glUniform1f(p.at("time"), time_s_);
  // Sampler uniforms take texture unit numbers: set_material binds the albedo on unit 0 and
  // draw_world the sun's map on unit 1.
  glUniform1i(p.at("albedo_map"), 0);
  glUniform1i(p.at("shadow_map"), 1);
  glUniform1i(p.at("cells"), 2);
  glUniformMatrix4fv(p.at("shadow_view_proj"), 1, GL_FALSE, l.shadow_view_proj.data());
  // Both slots go up whatever the number of spots; draw never fills more than these two.
  glUniform3fv(p.at("spot_pos"), 2, l.spot_pos);
  glUniform3fv(p.at("spot_dir"), 2, l.spot_dir);
  glUniform3fv(p.at("spot_colour"), 2, l.spot_colour);
  glUniform1fv(p.at("spot_cos"), 2, l.spot_cos);
  glUniform1fv(p.at("spot_range"), 2, l.spot_range);
}

void SceneView::set_material(Program& p, MaterialId id) {
  const looks::Material& m = looks::AssetRegistry::get().material(id);
  glActiveTexture(GL_TEXTURE0);
  // Bound before the early return, since the binding belongs to the context and not to the
  // program. If A draws material 3, B draws 5 and A draws 3 again, A's uniforms still hold but
  // unit 0 has B's texture.
  glBindTexture(GL_TEXTURE_2D, textures_[static_cast<int>(m.texture)]);
  // A program keeps its uniforms: the driver need not take the same material again.
  if (p.material == id) return;
  p.material = id;
  glUniform4f(p.at("tint"), m.tint.r, m.tint.g, m.tint.b, m.opacity);
  glUniform3f(p.at("emission"), m.emission.r, m.emission.g, m.emission.b);
  glUniform1f(p.at("world_uv"), m.world_uv_m);
  glUniform1f(p.at("uv_scale"), m.uv_scale);
  glUniform1f(p.at("shine"), m.shine);
  glUniform1f(p.at("sway"), m.sway);
}

// Points locations 4 to 7 of the bound vertex array at the instances from `first` on. OpenGL ES
// 3.0 has no base-instance draw, so the start goes into the offsets: an instance is 64 bytes, and
// for first 3 and c 2 the offset is 3 * 64 + 2 * 16 = 224.
void SceneView::bind_instances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(
        4 + c, 4, GL_FLOAT, GL_FALSE, 64,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first * 64 + c * 16)));
    glVertexAttribDivisor(4 + c, 1);
  }
}

// With a threshold of 3000, draws of 2000, 500 and 600 triangles flush after the third, at 3100,
// and the count starts again from 0.
void SceneView::count_draw(long triangles) {
  ++stats_.draw_calls;
  stats_.triangles += triangles;
  unflushed_ += triangles;
  if (flush_every_ && unflushed_ >= flush_every_) {
    glFlush();
    unflushed_ = 0;
  }
}

// Draws each range as one instanced call. With depth_only set no program is chosen here, so the
// caller must have made its own current; without it, a range whose lit program failed is skipped.
void SceneView::draw_items(std::span<const DrawRange> ranges, Program* depth_only) {
  for (const DrawRange& r : ranges) {
    const GpuMesh& mesh = gpu_mesh(r.mesh);
    if (!mesh.count) continue;
    if (!depth_only && !use_lit(shaders::LitKind::item, r.material, mesh)) continue;
    glBindVertexArray(mesh.vao);
    // Must follow the bind of the mesh's vertex array, which is where the attribute pointers are
    // stored.
    bind_instances(r.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(r.count));
    // Three indices make a triangle: a mesh of 36 indices drawn 10 times counts as 120.
    count_draw(mesh.count / 3 * static_cast<long>(r.count));
    stats_.items += static_cast<int>(r.count);
  }
  glBindVertexArray(0);
}

void SceneView::draw_world(const FramePlan& plan) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sun_map_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // The models' faces run clockwise on screen seen from outside (mesh_builder.h).
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Smallest first (the plan is in that order), the crops before anything bigger than a patch
  // chunk, and the ground last: each hides more of what follows than it is hidden by, and the
  // depth test spares what is hidden.
  const looks::AssetRegistry& assets = looks::AssetRegistry::get();
  auto big = [&](const DrawRange& r) { return assets.mesh(r.mesh).radius > kPatchChunkSide; };
  const std::span<const DrawRange> opaque = plan.opaque;
  // The split relies on the plan's rising order of size. With radii 1, 4 and 60 and a chunk side
  // between 4 and 60 it is 2; if nothing is big it is the whole length, and the last draw gets an
  // empty span.
  const auto small =
      static_cast<std::size_t>(std::find_if(opaque.begin(), opaque.end(), big) - opaque.begin());
  draw_items(opaque.first(small));
  draw_fields(plan, pass_.eye);
  // Ribbons lie almost at the ground's own depth, so the offset settles which of the two shows. It
  // is switched off again before the big items, the ground among them, or both would shift alike.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kRibbonOffsetFactor, kRibbonOffsetUnits);
  draw_ribbons();
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw_items(opaque.subspan(small));
}

void SceneView::draw_see_through(const FramePlan& plan) {
  if (!plan.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test still hides these items behind opaque ones, but they write no depth, so one
    // see-through surface cannot cut away another drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    draw_items(plan.transparent);
    // The mask must be on again by the next frame, as glClear leaves the depth buffer alone while
    // it is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

void SceneView::draw_sky(const DrawRegistry& registry, const Mat4& view_proj, Vec3 eye,
                         const Lighting& light, const FrameTarget& target) {
  const int height = target.height;
  const Mat4 inv = inverse(view_proj);
  const int floor_row = sky_floor(registry, inv, eye, height);
  // The land reaches the top of the picture, so no row of sky is left to draw.
  if (floor_row >= height) return;
  // Below the row where the land meets the sky every pixel is covered: not even tested.
  glEnable(GL_SCISSOR_TEST);
  // Scissor rows count from the bottom: with a height of 720 and a floor of 300, the 420 rows from
  // 300 up are drawn.
  glScissor(0, floor_row, target.width, height - floor_row);
  glEnable(GL_DEPTH_TEST);
  // Lets a fragment at depth 1, the value the buffer is cleared to, pass; GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  glUniformMatrix4fv(sky_.at("inverse_view_proj"), 1, GL_FALSE, inv.data());
  uniform(sky_.at("zenith"), light.air->zenith);
  uniform(sky_.at("horizon"), light.air->horizon);
  uniform(sky_.at("disc"), light.air->disc);
  glUniform1f(sky_.at("glow"), light.air->glow);
  glUniform1f(sky_.at("stars"), light.air->stars);
  glUniform3f(sky_.at("sun_dir"), light.sun_dir.x, light.sun_dir.y, light.sun_dir.z);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count_draw(1);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  // draw_world sets no depth function of its own, so the usual one has to be put back here.
  glDepthFunc(GL_LESS);
  glDisable(GL_SCISSOR_TEST);
}

// Finds the lowest screen row the sky must be drawn from, going by the first ground that has a
// land; further ones are not looked at.
int SceneView::sky_floor(const DrawRegistry& registry, const Mat4& inverse_view_proj, Vec3 eye,
                         int height) {
  const GroundShape* ground = nullptr;
  for (const GroundShape* g : registry.grounds())
    if (g->land) {
      ground = g;
      break;
    }
  // No land of its own (a menu's backdrop, a bare test scene): the whole screen, as ever.
  if (!ground) return 0;
  const std::shared_ptr<const HeightField>& field = ground->land->field();
  // The scan for the lowest height runs only when the land hands out another field object. Holding
  // the shared pointer keeps the old field alive, so a new one cannot turn up at the same address
  // and pass for it.
  if (field != sky_land_) {
    sky_land_ = field;
    // An empty field has no smallest element to dereference, so 0 stands in.
    sky_land_lowest_ = field->heights.empty()
                           ? 0.0f
                           : *std::min_element(field->heights.begin(), field->heights.end());
  }
  return sky_floor_row(inverse_view_proj, eye, kFarPlane, height, *field, sky_land_lowest_);
}

// Covers the whole target with one blended triangle, so depth is left out of it; the depth test is
// switched on again at the end.
void SceneView::draw_drops(float amount, float aspect) {
  glDisable(GL_DEPTH_TEST);
  // Whatever the passes before left: the warm-up compiled the drops for these states.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(drops_.id);
  glUniform1f(drops_.at("time"), time_s_);
  glUniform1f(drops_.at("aspect"), aspect);
  glUniform1f(drops_.at("amount"), amount);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count_draw(1);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void SceneView::draw_particles(const FramePlan& plan, const Mat4& view_proj,
                               const CameraView& view) {
  if (plan.particles.empty()) return;
  // Builds the axes that turn the quads to the camera. Looking along (0, 0, 1), right is (1, 0, 0)
  // and the cross product of forward and right gives up as (0, 1, 0); the shader receives up
  // negated.
  const Vec3 forward = normalized(view.target - view.eye);
  Vec3 right{forward.z, 0, -forward.x};
  right = normalized(right);
  const Vec3 up{forward.y * right.z - forward.z * right.y,
                forward.z * right.x - forward.x * right.z,
                forward.x * right.y - forward.y * right.x};
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(particle_.id);
  glUniformMatrix4fv(particle_.at("view_proj"), 1, GL_FALSE, view_proj.data());
  glUniform3f(particle_.at("right"), right.x, right.y, right.z);
  glUniform3f(particle_.at("up"), -up.x, -up.y, -up.z);
  glUniform3f(particle_.at("eye"), view.eye.x, view.eye.y, view.eye.z);
  // draw sets plan_air_ at the start of the frame, so it must have run that far before this is
  // called.
  uniform(particle_.at("fog_colour"), plan_air_->horizon);
  glUniform1f(particle_.at("fog_density"), plan_air_->fog_density);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  // Fresh storage each frame, so the driver need not wait for draws still reading the last one's
  // particles.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.particles.size() * sizeof(float)),
               plan.particles.data(), GL_STREAM_DRAW);
  // Eight floats a particle: 320 floats make 40 instances of two triangles each.
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(plan.particles.size() / 8));
  count_draw(2 * static_cast<long>(plan.particles.size() / 8));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Tells the driver that the depth need not be kept, which spares a tiling GPU writing it to
// memory. Nothing may read this depth afterwards, and the framebuffer stays bound.
void SceneView::discard_depth(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The window names its buffers, a framebuffer of our own its attachments.
  const GLenum window[] = {GL_DEPTH, GL_STENCIL};
  const GLenum own[] = {GL_DEPTH_ATTACHMENT};
  if (framebuffer == 0)
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, window);
  else
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, own);
}

// Runs the planner ahead without drawing, in whole steps of a thirtieth of a second. The time is
// rounded up: 0.05 s takes two steps, and 0 or less takes none.
void SceneView::settle(const DrawRegistry& registry, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 30) planner_.advance(registry, 1.0f / 30);
}

void SceneView::draw(const DrawRegistry& registry, const CameraView& view, float game_dt,
                     float time_s, const FrameTarget& target) {
  const int width = target.width, height = target.height;
  // Reset here, so the counts cover one frame.
  stats_ = {};
  time_s_ = time_s;
  const auto plan_start = std::chrono::steady_clock::now();

  Lighting light;
  // Only the first atmosphere counts; with none, the air that Lighting starts with stays.
  if (!registry.atmospheres().empty()) light.air = registry.atmospheres().front();
  plan_air_ = light.air;
  for (const Light* l : registry.lights()) {
    if (!l->enabled()) continue;
    const Transform& t = l->game_object().transform();
    // A light shines along its own positive z axis.
    const Vec3 forward = normalized(t.rotation().rotate({0, 0, 1}));
    const Vec3 colour = Vec3{l->colour.r, l->colour.g, l->colour.b} * l->intensity;
    // The first enabled sun wins and the first two enabled spots are taken; later ones are passed
    // over.
    if (l->kind == Light::Kind::sun && !light.has_sun) {
      light.has_sun = true;
      // Stored as the direction towards the sun: a light shining straight down, (0, -1, 0), gives
      // (0, 1, 0).
      light.sun_dir = forward * -1.0f;
      light.sun_colour = colour;
    } else if (l->kind == Light::Kind::spot && light.spots < 2) {
      const int i = light.spots++;
      const Vec3 p = t.position();
      for (int c = 0; c < 3; ++c) {
        // The vectors are packed three floats to a spot, as glUniform3fv expects: spot 1 fills
        // elements 3 to 5.
        light.spot_pos[i * 3 + c] = c == 0 ? p.x : c == 1 ? p.y : p.z;
        light.spot_dir[i * 3 + c] = c == 0 ? forward.x : c == 1 ? forward.y : forward.z;
        light.spot_colour[i * 3 + c] = c == 0 ? colour.x : c == 1 ? colour.y : colour.z;
      }
      // Kept as a cosine: a half angle of 60 degrees becomes 0.5, and a wider cone has a smaller
      // value.
      light.spot_cos[i] = std::cos(l->spot_half_angle_degrees * kPi / 180);
      light.spot_range[i] = l->range_m;
    }
  }
  // The sky and the shadow box read the direction even without a sun, so the default one is
  // brought to unit length.
  if (!light.has_sun) light.sun_dir = normalized(light.sun_dir);

  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const Mat4 view_proj = multiply(perspective(view.fov_degrees, aspect, view.near_plane, kFarPlane),
                                  look_at(view.eye, view.target));
  light.shadow_view_proj = sun_box(view.target, light.sun_dir);

  planner_.advance(registry, game_dt);
  // The shadow matrix is passed only when there is a sun, the same condition under which the
  // shadow map is drawn below.
  planner_.collect(registry, view_proj, light.has_sun ? &light.shadow_view_proj : nullptr, plan_,
                   ghosts_);
  stats_.plan_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - plan_start)
          .count();

  // The result is dropped: asking for each opaque mesh here gets any first-use work of gpu_mesh
  // done before the passes begin.
  for (const DrawRange& r : plan_.opaque) gpu_mesh(r.mesh);
  sync_chunks(registry);
  sync_ribbons(registry);
  // One buffer holds the instances of all the plan's ranges, so it must be filled before the first
  // draw_items. It is bound only now because the syncs above may bind other buffers.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(float)),
               plan_.instances.data(), GL_STREAM_DRAW);

  if (light.has_sun) draw_shadow_map(plan_, light.shadow_view_proj);
  // After the shadow map, which is drawn into a framebuffer of its own; the target and its
  // viewport are set from here on.
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, width, height);
  // Colour too: a phone's GPU then never reads the last frame back. The sky below the horizon is
  // its horizon colour, and that is what a pinhole in the land shows where the sky pass does not
  // reach.
  const Colour low_sky = light.air->horizon;
  glClearColor(to_srgb(low_sky.r), to_srgb(low_sky.g), to_srgb(low_sky.b), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The light is a local of this method, so the pass is valid only until it returns; drawing
  // outside it needs a begin_pass of its own.
  begin_pass(view_proj, light, view.eye, true);
  // Has to follow begin_pass, which overwrites the variant, and come before the first lit draw
  // picks its program.
  if (view.close_up) pass_.variant |= shaders::kSoftShadows;
  draw_world(plan_);
  // After the opaque world, so that covered pixels fail the depth test, and before the see-through
  // items: they write no depth, and a sky drawn later would paint over them.
  draw_sky(registry, view_proj, view.eye, light, target);
  draw_see_through(plan_);
  draw_particles(plan_, view_proj, view);
  if (view.close_up && light.air->rain > 0) draw_drops(light.air->rain, aspect);
  draw_minimap(registry, target);
  // Last, once no pass needs the depth any more.
  if (!software_) discard_depth(target.framebuffer);
}

}  // namespace furrow::render
