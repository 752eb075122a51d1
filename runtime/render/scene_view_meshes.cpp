// The mesh and chunk cache: models reach the GPU on first use and stay; a patch chunk's
// instances and a field's cells are sent again only where they changed.

#include <algorithm>

#include "runtime/looks/asset_registry.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

// Compared with a mesh's bounding radius, this limit itself included: a radius of 4.0 may still be
// lit at the corners, 4.1 may not.
constexpr float kVertexLitRadius = 4.0f;

// Interleaves each vertex as position, normal, colour and u, v, eleven floats in all.
// point_vertex_attributes() reads them back by the same order and widths, so the two must change
// together.
std::vector<float> flat_vertices(const looks::MeshData& mesh) {
  std::vector<float> out;
  out.reserve(mesh.vertices.size() * kFloatsPerVertex);
  for (const looks::Vertex& v : mesh.vertices)
    out.insert(out.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                           v.normal.z, v.colour.r, v.colour.g, v.colour.b, v.u, v.v});
  return out;
}

}  // namespace

SceneView::GpuMesh SceneView::upload(const std::vector<float>& vertices,
                                     const std::vector<std::uint32_t>& indices) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  // Each attribute pointer captures the buffer bound at this moment, so the vertex buffer has to
  // be bound first.
  point_vertex_attributes();
  glGenBuffers(1, &g.ibo);
  // The index buffer's binding is stored in the vertex array, so it is made while that array is
  // bound and is not undone before the array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
  return g;
}

// Attributes 0 to 3 start at floats 0, 3, 6 and 9, which is bytes 0, 12, 24 and 36 of a vertex.
void SceneView::point_vertex_attributes() {
  const int sizes[] = {3, 3, 3, 2};
  int offset = 0;
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloatsPerVertex * 4,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * 4)));
    offset += sizes[a];
  }
}

void SceneView::release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  // Zeroed names make a second release harmless.
  m = {};
}

// The reference points into `meshes_`, which a later call with a higher index may reallocate, so
// it must not be held across another call.
const SceneView::GpuMesh& SceneView::gpu_mesh(MeshId id) {
  if (id.index >= meshes_.size()) meshes_.resize(id.index + 1);
  GpuMesh& g = meshes_[id.index];
  if (!g.vao && id.valid()) {
    const looks::MeshData& mesh = looks::AssetRegistry::get().mesh(id);
    // This assignment resets both flags, so they are set after it. A single vertex with u of 0 or
    // more rules out corner lighting, however small the mesh.
    g = upload(flat_vertices(mesh), mesh.indices);
    // Light changes little across small faces; fog and the headlights' pools do across big ones.
    g.vertex_lit = mesh.radius <= kVertexLitRadius &&
                   std::none_of(mesh.vertices.begin(), mesh.vertices.end(),
                                [](const looks::Vertex& v) { return v.u >= 0; });
    g.grows_with_patch = mesh.grows_with_patch;
  }
  return g;
}

// draw_fields() looks its buffers and textures up in the maps filled here, so this has to run
// before it.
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
      // A sweep also visits unchanged chunks; those are only marked as seen and keep their
      // buffers.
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
    // Cells are one byte each with no padding between rows: at the default alignment of 4, a row
    // of 10 cells would be read as 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!gpu.cells) {
      gpu.cells = new_cells_texture(field->cols, field->rows, field->cells.data());
    } else {
      // Only the rows that changed since the last frame: one patch worked is one row.
      glBindTexture(GL_TEXTURE_2D, gpu.cells);
      // Both ends are included: rows 4 to 6 send three rows, starting 4 * cols bytes in.
      const int first = field->changed_rows[0], last = field->changed_rows[1];
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, field->cols, last - first + 1, GL_RED,
                      GL_UNSIGNED_BYTE,
                      field->cells.data() + static_cast<std::size_t>(first) * field->cols);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    field->changed = false;
    // An empty range, first beyond last, so that widening it by row 5 gives just 5 to 5.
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
  // Without a sweep, unchanged chunks were skipped above and their marks are old, so nothing may
  // be freed then.
  for (auto it = chunks_.begin(); sweep && it != chunks_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    glDeleteBuffers(2, it->second.vbo);
    it = chunks_.erase(it);
  }
}

GLuint SceneView::new_cells_texture(int cols, int rows, const unsigned char* cells) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, cols, rows, 0, GL_RED, GL_UNSIGNED_BYTE, cells);
  // Cells hold states, which must not blend with their neighbours; the default filter would also
  // need mipmaps, which this texture lacks.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace furrow::render
