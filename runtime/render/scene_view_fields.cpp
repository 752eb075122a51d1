// The fields: near patch chunks drawn patch by patch, nearest first, each in the look its
// distance asks for; far ones as their stand-ins; and each field's square showing the rest
// from its cells.

#include <algorithm>

#include "runtime/looks/asset_registry.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

// How far from the eye a field's patches, or their distant stand-ins (the asset registry's),
// stand on the field's square, which alone shows the rest.
constexpr float kPatchStandInReach = 40.0f;

}  // namespace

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

}  // namespace furrow::render
