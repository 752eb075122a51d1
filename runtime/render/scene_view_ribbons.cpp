// Route ribbons: each line renderer's points made into a strip lying on the ground (draped over
// a land, ribbon_mesh.h), rebuilt only when its points or widths change, and drawn a hair above
// the ground.

#include "platform/ground.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/ribbon_mesh.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

// A ribbon lies this far above the ground, a layer above another this much more.
constexpr float kRibbonLift = 0.04f;

}  // namespace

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
    const HeightField* land =
        ribbon->ground && ribbon->ground->land ? ribbon->ground->land->field().get() : nullptr;
    const RibbonMesh mesh = ribbon_mesh(points, start_width, end_width, ribbon->texture_length_m,
                                        land, kRibbonLift * static_cast<float>(1 + ribbon->layer));
    gpu.mesh = upload(mesh.vertices, mesh.indices);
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

}  // namespace furrow::render
