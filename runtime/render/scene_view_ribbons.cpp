// Route ribbons: each line renderer's points made into a strip lying on the ground (draped over
// a land), rebuilt only when its points or widths change, and drawn a hair above the ground.

#include <algorithm>
#include <cmath>

#include "platform/ground.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

// A ribbon on a land is cut into this many strips across, and lies this far above it.
constexpr int kDrapedAcross = 3;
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
