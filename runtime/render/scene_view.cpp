#include "runtime/render/scene_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ground.h"
#include "platform/look_kit.h"
#include "platform/math.h"
#include "platform/services.h"
#include "platform/vehicle.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/looks/textures.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/gl_program.h"
#include "runtime/render/shaders.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::render {

namespace {

constexpr int kFloatsPerVertex = 11;
// A ribbon on a land is cut into this many strips across, and lies this far above it.
constexpr int kDrapedAcross = 3;
constexpr float kRibbonLift = 0.04f;
constexpr GLsizei kShadowSize = 1024;
constexpr long kSoftwareFlushTriangles = 3000;
constexpr float kVertexLitRadius = 4.0f;
// Half the side of the sun's shadow box about the view's target, and the far plane: what lies
// beyond is faded into the fog anyway.
constexpr float kShadowReach = 34.0f;
constexpr float kShadowBoxStepTexels = 48;
constexpr float kFarPlane = 700.0f;
// How far from the eye a field's patches, or their distant stand-ins (the asset registry's),
// stand on the field's square, which alone shows the rest.
constexpr float kPatchStandInReach = 40.0f;
// The minimap is drawn into a picture that reaches this much further than the map shows, and
// drawn again when its target nears the picture's edge or after this many seconds of play; in
// between, the map pans over the picture, so it costs a few pixels a frame.
constexpr float kMapMargin = 1.25f;
constexpr float kMapRefresh = 0.1f;

/// The farm's clear noon sky, where nothing says otherwise.
const Atmosphere& clear_noon() {
  static const Atmosphere air;
  return air;
}

void uniform(GLint at, Colour c) {
  glUniform3f(at, c.r, c.g, c.b);
}

Vec3 normalized(Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 1, 0};
}

Mat4 inverse(const Mat4& m) {
  // Cofactor expansion; enough for the sky's one inverse a frame.
  Mat4 inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (std::fabs(det) < 1e-12f) return m;
  for (float& v : inv) v /= det;
  return inv;
}

std::vector<float> flat_vertices(const looks::MeshData& mesh) {
  std::vector<float> out;
  out.reserve(mesh.vertices.size() * kFloatsPerVertex);
  for (const looks::Vertex& v : mesh.vertices)
    out.insert(out.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                           v.normal.z, v.colour.r, v.colour.g, v.colour.b, v.u, v.v});
  return out;
}

/// The variant bits that a material brings.
int material_variant(MaterialId id) {
  const looks::Material& m = looks::AssetRegistry::get().material(id);
  return (m.texture != looks::Texture::none ? shaders::kTextured : 0) |
         (m.shine > 0 ? shaders::kShine : 0);
}

GLuint upload_texture(looks::Texture kind) {
  const looks::TextureImage image = looks::make_texture(kind);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image.size, image.size, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

}  // namespace

/// The sun, the sky's ambient and up to two spot lights, as this frame has them.
struct SceneView::Lighting {
  Vec3 sun_dir{0.4f, 0.8f, -0.3f};
  Vec3 sun_colour{1, 1, 1};
  bool has_sun = false;
  int spots = 0;
  float spot_pos[6] = {}, spot_dir[6] = {}, spot_colour[6] = {};
  float spot_cos[2] = {}, spot_range[2] = {};
  Mat4 shadow_view_proj{};
  const Atmosphere* air = &clear_noon();
};

GLint SceneView::Program::at(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(id, name);
  uniforms.emplace(name, location);
  return location;
}

SceneView::SceneView() = default;

bool SceneView::init(std::string& error) {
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
  for (int k = 0; k < static_cast<int>(textures_.size()); ++k)
    textures_[k] = upload_texture(static_cast<looks::Texture>(k));

  glGenBuffers(1, &instance_vbo_);
  glGenBuffers(1, &near_patch_vbo_);
  glGenVertexArrays(1, &empty_vao_);
  // A far chunk's square: 0..1 on the ground, scaled over the chunk's cells.
  unit_square_ = upload({0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0,
                         1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0},
                        {0, 1, 2, 0, 2, 3});

  // Particles: a unit quad and a stream of (position, size, colour) per particle.
  const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f,  0.5f, 0,
                        -0.5f, -0.5f, 0, 0.5f, 0.5f,  0, -0.5f, 0.5f, 0};
  glGenVertexArrays(1, &particle_vao_);
  glBindVertexArray(particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glGenBuffers(1, &particle_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  for (int a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(9 + a);
    glVertexAttribPointer(9 + a, 4, GL_FLOAT, GL_FALSE, 32,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a * 16)));
    glVertexAttribDivisor(9 + a, 1);
  }
  glBindVertexArray(0);

  // A software driver sorts triangles into screen tiles on this thread and draws them on its
  // own threads only once told to start: handed over in parts, the frame keeps both busy.
  software_ = software_renderer();
  flush_every_ = software_ ? kSoftwareFlushTriangles : 0;

  bool complete = true;
  for (auto [fbo, depth] :
       {std::pair{&shadow_fbo_, &shadow_depth_}, std::pair{&still_fbo_, &still_depth_}}) {
    glGenTextures(1, depth);
    glBindTexture(GL_TEXTURE_2D, *depth);
    // Sixteen bits part depths 6 mm apart over the sun's 400 m: far finer than the shadow's bias.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  sun_map_ = shadow_depth_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the GL driver cannot draw the sun's shadow map";
    return false;
  }
  return true;
}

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

SceneView::GpuMesh SceneView::upload(const std::vector<float>& vertices,
                                     const std::vector<std::uint32_t>& indices) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  const int sizes[] = {3, 3, 3, 2};
  int offset = 0;
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloatsPerVertex * 4,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * 4)));
    offset += sizes[a];
  }
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
  return g;
}

void SceneView::release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = {};
}

const SceneView::GpuMesh& SceneView::gpu_mesh(MeshId id) {
  if (id.index >= meshes_.size()) meshes_.resize(id.index + 1);
  GpuMesh& g = meshes_[id.index];
  if (!g.vao && id.valid()) {
    const looks::MeshData& mesh = looks::AssetRegistry::get().mesh(id);
    g = upload(flat_vertices(mesh), mesh.indices);
    // Light changes little across small faces; fog and the headlights' pools do across big ones.
    g.vertex_lit = mesh.radius <= kVertexLitRadius &&
                   std::none_of(mesh.vertices.begin(), mesh.vertices.end(),
                                [](const looks::Vertex& v) { return v.u >= 0; });
    g.grows_with_patch = mesh.grows_with_patch;
  }
  return g;
}

void SceneView::sync_chunks(const DrawRegistry& registry) {
  // A big field has thousands of chunks: only when one was made or dropped are they all looked
  // up, to free what is gone; otherwise only the changed ones are.
  const bool sweep = registry.chunk_set() != chunk_set_;
  chunk_set_ = registry.chunk_set();
  if (sweep)
    for (auto& [chunk, gpu] : chunks_) gpu.seen = false;
  for (const auto& chunk : registry.chunks()) {
    if (!sweep && !chunk->changed[0] && !chunk->changed[1]) continue;
    GpuChunk& gpu = chunks_[chunk.get()];
    gpu.seen = true;
    for (int list = 0; list < 2; ++list) {
      if (gpu.vbo[list] && !chunk->changed[list]) continue;
      if (!gpu.vbo[list]) glGenBuffers(1, &gpu.vbo[list]);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo[list]);
      const auto& inst = chunk->instances[list];
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(PatchInstance)),
                   inst.data(), GL_DYNAMIC_DRAW);
      gpu.count[list] = static_cast<GLsizei>(inst.size());
      chunk->changed[list] = false;
    }
  }
  for (auto& [field, gpu] : fields_) gpu.seen = false;
  for (const auto& field : registry.fields()) {
    GpuField& gpu = fields_[field.get()];
    gpu.seen = true;
    if (gpu.cells && !field->changed) continue;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!gpu.cells) {
      gpu.cells = new_cells_texture(field->cols, field->rows, field->cells.data());
    } else {
      // Only the rows that changed since the last frame: one patch worked is one row.
      glBindTexture(GL_TEXTURE_2D, gpu.cells);
      const int first = field->changed_rows[0], last = field->changed_rows[1];
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, field->cols, last - first + 1, GL_RED,
                      GL_UNSIGNED_BYTE,
                      field->cells.data() + static_cast<std::size_t>(first) * field->cols);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    field->changed = false;
    field->changed_rows[0] = field->rows;
    field->changed_rows[1] = -1;
  }
  for (auto it = fields_.begin(); it != fields_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.cells);
    it = fields_.erase(it);
  }
  for (auto it = chunks_.begin(); sweep && it != chunks_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    glDeleteBuffers(2, it->second.vbo);
    it = chunks_.erase(it);
  }
}

void SceneView::sync_ribbons(const DrawRegistry& registry) {
  for (auto& [ribbon, gpu] : ribbons_) gpu.seen = false;
  for (const RibbonLook* ribbon : registry.ribbons()) {
    const LineRenderer* line = ribbon->game_object().get_component<LineRenderer>();
    if (!line) continue;
    GpuRibbon& gpu = ribbons_[ribbon];
    gpu.seen = true;
    std::vector<Vec3> points;
    for (int i = 0; i < line->position_count(); ++i) {
      const Vec3 p = line->position(i);
      // The line's doubled last point adds nothing to the road.
      if (points.empty() || (p - points.back()).length() > 0.01f) points.push_back(p);
    }
    const bool own_width = ribbon->width_m > 0;
    const float start_width = own_width ? ribbon->width_m : line->start_width();
    const float end_width = own_width ? ribbon->width_m : line->end_width();
    if (points == gpu.points && gpu.widths[0] == start_width && gpu.widths[1] == end_width)
      continue;
    gpu.points = points;
    gpu.widths[0] = start_width;
    gpu.widths[1] = end_width;
    release(gpu.mesh);
    if (points.size() < 2) continue;
    // A strip lying on the ground, whatever the points' height, mitred at the bends (capped so
    // that a hairpin does not throw a spike) and reaching half a width past both ends: its two
    // edges at each point, and how far along its texture is there.
    struct Section {
      Vec3 left, right;
      float v;
    };
    std::vector<Section> sections;
    float along = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[i + 1 < n ? i + 1 : n - 1];
      Vec3 dir = next - prev;
      dir.y = 0;
      dir = normalized(dir);
      const Vec3 side{dir.z, 0, -dir.x};
      float miter = 1;
      if (i > 0 && i + 1 < n) {
        Vec3 in = points[i] - points[i - 1];
        in.y = 0;
        in = normalized(in);
        miter = 1 / std::max(0.5f, in.x * dir.x + in.z * dir.z);
      }
      const float t = static_cast<float>(i) / (n - 1);
      const float half = (gpu.widths[0] + (gpu.widths[1] - gpu.widths[0]) * t) / 2 * miter;
      Vec3 c{points[i].x, 0, points[i].z};
      if (i > 0) along += (points[i] - points[i - 1]).length();
      if (i == 0) c = c - dir * (half / miter);
      if (i + 1 == n) c = c + dir * (half / miter);
      sections.push_back(
          {c - side * half, c + side * half, along / std::max(ribbon->texture_length_m, 0.1f)});
    }
    // On a land, the strip is cut finely enough to follow it, along and across.
    const HeightField* land =
        ribbon->ground && ribbon->ground->land ? ribbon->ground->land->field().get() : nullptr;
    const int across = land ? kDrapedAcross : 2;
    const float piece = land ? land->step : 1e9f;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t rows = 0;
    auto row = [&](const Section& a, const Section& b, float t) {
      const Vec3 l = a.left + (b.left - a.left) * t, r = a.right + (b.right - a.right) * t;
      const float v = a.v + (b.v - a.v) * t;
      for (int k = 0; k < across; ++k) {
        const float u = static_cast<float>(k) / (across - 1);
        Vec3 p = l + (r - l) * u;
        Vec3 normal{0, 1, 0};
        if (land) {
          p.y = land->height_at(p.x, p.z);
          const float dx = land->height_at(p.x + 0.5f, p.z) - land->height_at(p.x - 0.5f, p.z);
          const float dz = land->height_at(p.x, p.z + 0.5f) - land->height_at(p.x, p.z - 0.5f);
          normal = normalized(Vec3{-dx, 1, -dz});
        }
        p.y += kRibbonLift * static_cast<float>(1 + ribbon->layer);
        vertices.insert(vertices.end(),
                        {p.x, p.y, p.z, normal.x, normal.y, normal.z, 1, 1, 1, u, v});
      }
      if (rows > 0) {
        const auto b0 = (rows - 1) * static_cast<std::uint32_t>(across);
        const auto b1 = rows * static_cast<std::uint32_t>(across);
        for (std::uint32_t k = 0; k + 1 < static_cast<std::uint32_t>(across); ++k)
          indices.insert(indices.end(),
                         {b0 + k, b1 + k, b0 + k + 1, b0 + k + 1, b1 + k, b1 + k + 1});
      }
      ++rows;
    };
    row(sections[0], sections[0], 0);
    for (std::size_t i = 1; i < n; ++i) {
      const Section &a = sections[i - 1], &b = sections[i];
      const float reach = std::max((b.left - a.left).length(), (b.right - a.right).length());
      const int cuts = std::max(1, static_cast<int>(std::ceil(reach / piece)));
      for (int c = 1; c <= cuts; ++c) row(a, b, static_cast<float>(c) / cuts);
    }
    gpu.mesh = upload(vertices, indices);
  }
  for (auto it = ribbons_.begin(); it != ribbons_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    release(it->second.mesh);
    it = ribbons_.erase(it);
  }
}

GLuint SceneView::new_cells_texture(int cols, int rows, const unsigned char* cells) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, cols, rows, 0, GL_RED, GL_UNSIGNED_BYTE, cells);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

SceneView::Program* SceneView::lit_program(shaders::LitKind kind, int variant) {
  // Built on first use: a level asks for a handful of the variants, and the driver keeps over
  // a megabyte for each program linked (a millisecond's link, its code compiled at the first
  // draw either way). One that fails is said once and not tried again.
  Program& p = lit_[static_cast<int>(kind)][variant];
  if (!p.id && !p.failed) {
    std::string error;
    p.id = build_program(shaders::lit_vertex(kind, variant).c_str(),
                         shaders::lit_fragment(variant).c_str(), error);
    ++stats_.programs_built;
    if (!p.id) {
      p.failed = true;
      debug::log_error("lit shader variant " + std::to_string(variant) + ": " + error);
    }
  }
  return p.id ? &p : nullptr;
}

SceneView::Program* SceneView::use_lit(shaders::LitKind kind, MaterialId material,
                                       const GpuMesh& mesh, int extra) {
  Program* p = lit_program(kind, lit_variant(pass_.variant, material, mesh.vertex_lit, extra));
  if (!p) return nullptr;
  glUseProgram(p->id);
  if (p->pass != pass_.serial) set_lighting(*p);
  set_material(*p, material);
  return p;
}

int SceneView::lit_variant(int pass_variant, MaterialId material, bool vertex_lit, int extra) {
  int variant = pass_variant | material_variant(material) | extra;
  if (!(variant & shaders::kInWorld)) variant &= ~shaders::kShine;
  // A glint moves across a face and a texture varies along it: those stay lit at each pixel.
  if (vertex_lit && !(variant & (shaders::kShine | shaders::kFieldCells)))
    variant = (variant & ~shaders::kTextured) | shaders::kVertexLit;
  return variant;
}

void SceneView::begin_blank_pass() {
  static const Lighting none;
  begin_pass(Mat4{}, none, {}, false);
}

void SceneView::begin_pass(const Mat4& view_proj, const Lighting& light, Vec3 eye, bool in_world) {
  ++pass_.serial;
  pass_.view_proj = view_proj;
  pass_.light = &light;
  pass_.eye = eye;
  pass_.variant = in_world ? shaders::kInWorld | (light.spots > 0 ? shaders::kSpots : 0) : 0;
}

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
  glUniform1i(p.at("albedo_map"), 0);
  glUniform1i(p.at("shadow_map"), 1);
  glUniform1i(p.at("cells"), 2);
  glUniformMatrix4fv(p.at("shadow_view_proj"), 1, GL_FALSE, l.shadow_view_proj.data());
  glUniform3fv(p.at("spot_pos"), 2, l.spot_pos);
  glUniform3fv(p.at("spot_dir"), 2, l.spot_dir);
  glUniform3fv(p.at("spot_colour"), 2, l.spot_colour);
  glUniform1fv(p.at("spot_cos"), 2, l.spot_cos);
  glUniform1fv(p.at("spot_range"), 2, l.spot_range);
}

void SceneView::set_material(Program& p, MaterialId id) {
  const looks::Material& m = looks::AssetRegistry::get().material(id);
  glActiveTexture(GL_TEXTURE0);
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

void SceneView::count_draw(long triangles) {
  ++stats_.draw_calls;
  stats_.triangles += triangles;
  unflushed_ += triangles;
  if (flush_every_ && unflushed_ >= flush_every_) {
    glFlush();
    unflushed_ = 0;
  }
}

void SceneView::draw_items(std::span<const DrawRange> ranges, Program* depth_only) {
  for (const DrawRange& r : ranges) {
    const GpuMesh& mesh = gpu_mesh(r.mesh);
    if (!mesh.count) continue;
    if (!depth_only && !use_lit(shaders::LitKind::item, r.material, mesh)) continue;
    glBindVertexArray(mesh.vao);
    bind_instances(r.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(r.count));
    count_draw(mesh.count / 3 * static_cast<long>(r.count));
    stats_.items += static_cast<int>(r.count);
  }
  glBindVertexArray(0);
}

void SceneView::draw_fields(const FramePlan& plan, Vec3 eye) {
  // A chunk seen as one stand-in throughout is drawn whole. One near the eye draws each patch
  // in view as it looks from where it stands (crops are open panels, seen from both sides),
  // nearest first, so that the depth test spares what their blades hide: culled and put in
  // that order each frame.
  const Frustum view(pass_.view_proj);
  std::vector<ShownChunk>& shown = shown_chunks_;
  shown.clear();
  near_patches_.clear();
  const looks::AssetRegistry& assets = looks::AssetRegistry::get();
  for (const PatchChunk* chunk : plan.chunks) {
    const Vec3 nearest{std::clamp(eye.x, chunk->low.x, chunk->high.x),
                       std::clamp(eye.y, chunk->low.y, chunk->high.y),
                       std::clamp(eye.z, chunk->low.z, chunk->high.z)};
    const float distance = (nearest - eye).length();
    if (distance > kPatchStandInReach) continue;
    // Its farthest corner: a chunk seen at one distance throughout is drawn whole.
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 at{corner & 1 ? chunk->high.x : chunk->low.x,
                    corner & 2 ? chunk->high.y : chunk->low.y,
                    corner & 4 ? chunk->high.z : chunk->low.z};
      farthest = std::max(farthest, (at - eye).length());
    }
    for (int list = 0; list < 2; ++list) {
      const auto& patches = chunk->instances[list];
      if (patches.empty()) continue;
      const MeshId full = chunk->mesh[list];
      const MeshId near_look = assets.shown_at(full, distance);
      if (!(near_look == full) && near_look == assets.shown_at(full, farthest)) {
        shown.push_back({chunk, list, near_look, kOwnCopy, static_cast<GLsizei>(patches.size())});
        continue;
      }
      // Otherwise in runs of one look each, nearest first (a stand-in is made after what it
      // stands for, so the nearer look's run comes first).
      patch_order_.clear();
      for (std::uint32_t i = 0; i < patches.size(); ++i) {
        const PatchInstance& p = patches[i];
        // A patch spans its scale each way from its middle, and its crop stands up to about a
        // metre and a half (the chunk's own box).
        const float radius = p.scale * 1.42f + 0.75f;
        if (!view.sphere_visible({p.x, p.y + 0.75f, p.z}, radius)) continue;
        const float d = (Vec3{p.x, p.y + 0.75f, p.z} - eye).length();
        const MeshId look = assets.shown_at(full, d - radius);
        patch_order_.push_back({look.index, d, i});
      }
      std::sort(patch_order_.begin(), patch_order_.end());
      for (std::size_t run = 0; run < patch_order_.size();) {
        std::size_t end = run;
        while (end < patch_order_.size() && patch_order_[end].look == patch_order_[run].look) ++end;
        shown.push_back({chunk, list, MeshId{patch_order_[run].look}, near_patches_.size(),
                         static_cast<GLsizei>(end - run)});
        for (; run < end; ++run) near_patches_.push_back(patches[patch_order_[run].index]);
      }
    }
  }
  if (!near_patches_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, near_patch_vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(near_patches_.size() * sizeof(PatchInstance)),
                 near_patches_.data(), GL_STREAM_DRAW);
  }

  glDisable(GL_CULL_FACE);
  for (const ShownChunk& s : shown) {
    const GpuChunk& gpu = chunks_[s.chunk];
    const GpuMesh& mesh = gpu_mesh(s.mesh);
    if (!s.count || !mesh.count) continue;
    Program* program = use_lit(shaders::LitKind::patch, s.chunk->material, mesh);
    if (!program) continue;
    glUniform1f(program->at("grows"), mesh.grows_with_patch ? 1.0f : 0.0f);
    const bool own = s.first == kOwnCopy;
    const std::size_t first = own ? 0 : s.first;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, own ? gpu.vbo[s.list] : near_patch_vbo_);
    for (int a = 0; a < 2; ++a) {
      glEnableVertexAttribArray(8 + a);
      glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, sizeof(PatchInstance),
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(
                                first * sizeof(PatchInstance) + a * 16)));
      glVertexAttribDivisor(8 + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, s.count);
    for (int a = 0; a < 2; ++a) glDisableVertexAttribArray(8 + a);
    count_draw(mesh.count / 3 * static_cast<long>(s.count));
  }

  glBindVertexArray(unit_square_.vao);
  for (const FieldCells* field : plan.fields) {
    Program* far_program =
        use_lit(shaders::LitKind::item, field->material, unit_square_, shaders::kFieldCells);
    if (!far_program) continue;
    const float w = field->cols * field->cell_step, d = field->rows * field->cell_step;
    const float columns[4][4] = {{w, 0, 0, 0},
                                 {0, 1, 0, 0},
                                 {0, 0, d, 0},
                                 {field->cells_x, field->ground_y + 0.01f, field->cells_z, 1}};
    for (int c = 0; c < 4; ++c) {
      glDisableVertexAttribArray(4 + c);
      glVertexAttrib4fv(4 + c, columns[c]);
    }
    glUniform4f(far_program->at("cells_rect"), field->cells_x, field->cells_z, w, d);
    glUniform3f(far_program->at("far_off"), field->far[0].r, field->far[0].g, field->far[0].b);
    glUniform3f(far_program->at("far_on"), field->far[1].r, field->far[1].g, field->far[1].b);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, fields_[field].cells);
    glActiveTexture(GL_TEXTURE0);
    glDrawElements(GL_TRIANGLES, unit_square_.count, GL_UNSIGNED_INT, nullptr);
    count_draw(unit_square_.count / 3);
    stats_.patches += static_cast<int>(field->patches);
  }
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneView::draw_ribbons() {
  for (auto& [ribbon, gpu] : ribbons_) {
    if (!gpu.mesh.count || !use_lit(shaders::LitKind::item, ribbon->material, gpu.mesh)) continue;
    glBindVertexArray(gpu.mesh.vao);
    for (int c = 0; c < 4; ++c) {
      glDisableVertexAttribArray(4 + c);
      glVertexAttrib4f(4 + c, c == 0, c == 1, c == 2, c == 3);
    }
    glDrawElements(GL_TRIANGLES, gpu.mesh.count, GL_UNSIGNED_INT, nullptr);
    count_draw(gpu.mesh.count / 3);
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
  const auto small =
      static_cast<std::size_t>(std::find_if(opaque.begin(), opaque.end(), big) - opaque.begin());
  draw_items(opaque.first(small));
  draw_fields(plan, pass_.eye);
  // The ribbons lie a hair above the ground: pulled forward so they never flicker through it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -4);
  draw_ribbons();
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw_items(opaque.subspan(small));
}

void SceneView::draw_see_through(const FramePlan& plan) {
  if (!plan.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    draw_items(plan.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

void SceneView::draw_shadow_map(const FramePlan& plan, const Mat4& shadow_view_proj) {
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both faces: thin parts (the cab roof, fence rails) still throw their shadow.
  glDisable(GL_CULL_FACE);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.at("view_proj"), 1, GL_FALSE, shadow_view_proj.data());
  // A tiling GPU (a phone's) would load and store the whole map to mend it: there, a frame with
  // something moving draws every caster into a cleared map, and the kept map waits for a frame
  // where all stands still.
  if (!plan.shadow.empty() && !software_) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_items(plan.still_shadow, &shadow_);
    draw_items(plan.shadow, &shadow_);
    sun_map_ = shadow_depth_;
    return;
  }
  // Fences, sheds and trees stand still: their map is drawn again only when one of them, or the
  // sun's box, moved. On a software driver each frame starts from a copy of it and adds what
  // moves.
  if (!still_drawn_ || plan.still_shadow_key != still_key_) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_fbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_items(plan.still_shadow, &shadow_);
    still_key_ = plan.still_shadow_key;
    still_drawn_ = true;
    // The copy is stale all over.
    copy_stale_ = {0, 0, kShadowSize, kShadowSize};
  }
  // With nothing moving (the tractor stands), the world reads the kept map itself.
  sun_map_ = still_depth_;
  if (plan.shadow.empty()) return;
  // The copy keeps the kept map but for where the moving casters fell last time: only that part
  // is copied again before they are drawn where they are now.
  const ShadowRect now = texels_of(plan.moving_footprint);
  const ShadowRect& stale = copy_stale_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_fbo_);
  if (stale.x1 > stale.x0 && stale.y1 > stale.y0)
    glBlitFramebuffer(stale.x0, stale.y0, stale.x1, stale.y1, stale.x0, stale.y0, stale.x1,
                      stale.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  draw_items(plan.shadow, &shadow_);
  copy_stale_ = now;
  sun_map_ = shadow_depth_;
}

SceneView::ShadowRect SceneView::texels_of(const FramePlan::Footprint& f) {
  if (f.empty()) return {};
  // A texel more each way: the map is read through a four-texel filter.
  auto texel = [](float at, int round_out) {
    const float t = at * kShadowSize + static_cast<float>(round_out);
    return static_cast<GLint>(std::clamp(round_out < 0 ? std::floor(t) : std::ceil(t), 0.0f,
                                         static_cast<float>(kShadowSize)));
  };
  return {texel(f.low[0], -1), texel(f.low[1], -1), texel(f.high[0], 1), texel(f.high[1], 1)};
}

void SceneView::draw_sky(const Mat4& view_proj, const Lighting& light) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  const Mat4 inv = inverse(view_proj);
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
  glDepthFunc(GL_LESS);
}

void SceneView::draw_drops(float amount, float aspect) {
  glDisable(GL_DEPTH_TEST);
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
  uniform(particle_.at("fog_colour"), plan_air_->horizon);
  glUniform1f(particle_.at("fog_density"), plan_air_->fog_density);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.particles.size() * sizeof(float)),
               plan.particles.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(plan.particles.size() / 8));
  count_draw(2 * static_cast<long>(plan.particles.size() / 8));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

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
  const Lighting flat = map_light();
  begin_pass(c.view_proj, flat, at + Vec3{0, 300, 0}, false);
  draw_world(map_plan_);
  if (!software_) discard_depth(c.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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

void SceneView::settle(const DrawRegistry& registry, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 30) planner_.advance(registry, 1.0f / 30);
}

void SceneView::draw(const DrawRegistry& registry, const CameraView& view, float game_dt,
                     float time_s, const FrameTarget& target) {
  const int width = target.width, height = target.height;
  stats_ = {};
  time_s_ = time_s;
  const auto plan_start = std::chrono::steady_clock::now();

  Lighting light;
  if (!registry.atmospheres().empty()) light.air = registry.atmospheres().front();
  plan_air_ = light.air;
  for (const Light* l : registry.lights()) {
    if (!l->enabled()) continue;
    const Transform& t = l->game_object().transform();
    const Vec3 forward = normalized(t.rotation().rotate({0, 0, 1}));
    const Vec3 colour = Vec3{l->colour.r, l->colour.g, l->colour.b} * l->intensity;
    if (l->kind == Light::Kind::sun && !light.has_sun) {
      light.has_sun = true;
      light.sun_dir = forward * -1.0f;
      light.sun_colour = colour;
    } else if (l->kind == Light::Kind::spot && light.spots < 2) {
      const int i = light.spots++;
      const Vec3 p = t.position();
      for (int c = 0; c < 3; ++c) {
        light.spot_pos[i * 3 + c] = c == 0 ? p.x : c == 1 ? p.y : p.z;
        light.spot_dir[i * 3 + c] = c == 0 ? forward.x : c == 1 ? forward.y : forward.z;
        light.spot_colour[i * 3 + c] = c == 0 ? colour.x : c == 1 ? colour.y : colour.z;
      }
      light.spot_cos[i] = std::cos(l->spot_half_angle_degrees * kPi / 180);
      light.spot_range[i] = l->range_m;
    }
  }
  if (!light.has_sun) light.sun_dir = normalized(light.sun_dir);

  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const Mat4 view_proj = multiply(perspective(view.fov_degrees, aspect, view.near_plane, kFarPlane),
                                  look_at(view.eye, view.target));
  // The sun's box follows the view's target in steps of whole texels, so that shadows do not
  // crawl, and of some metres, so that the still casters' map lasts a while.
  const float step = 2 * kShadowReach / kShadowSize * kShadowBoxStepTexels;
  const Vec3 focus{std::round(view.target.x / step) * step, 0,
                   std::round(view.target.z / step) * step};
  light.shadow_view_proj = multiply(orthographic(kShadowReach, kShadowReach, 1, 400),
                                    look_at(focus + light.sun_dir * 200.0f, focus));

  planner_.advance(registry, game_dt);
  planner_.collect(registry, view_proj, light.has_sun ? &light.shadow_view_proj : nullptr, plan_);
  stats_.plan_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - plan_start)
          .count();

  for (const DrawRange& r : plan_.opaque) gpu_mesh(r.mesh);
  sync_chunks(registry);
  sync_ribbons(registry);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(float)),
               plan_.instances.data(), GL_STREAM_DRAW);

  if (light.has_sun) draw_shadow_map(plan_, light.shadow_view_proj);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, width, height);
  // Colour too, though the sky covers it all: a phone's GPU then never reads the last frame back.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  begin_pass(view_proj, light, view.eye, true);
  if (view.close_up) pass_.variant |= shaders::kSoftShadows;
  draw_world(plan_);
  draw_sky(view_proj, light);
  draw_see_through(plan_);
  draw_particles(plan_, view_proj, view);
  if (view.close_up && light.air->rain > 0) draw_drops(light.air->rain, aspect);
  draw_minimap(registry, target);
  if (!software_) discard_depth(target.framebuffer);
}

}  // namespace furrow::render
