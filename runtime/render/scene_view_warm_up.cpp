// The world's shaders compiled before the world needs them. A driver builds a program's code at
// its first draw in each state it meets (the target's formats, blending, depth, the vertex
// layout, the textures bound), so each program the world can ask for is drawn once, with
// nothing to show, in each of the states the frame draws it in. Models are left to their first
// draw: each is built and sent in well under a millisecond, and most are never shown.

#include <chrono>
#include <cstdint>

#include "platform/look_kit.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

/// Draws after which Mesa takes a vertex array re-pointed at each for one that changes often.
constexpr int kRepointsToGoOver = 6;

}  // namespace

std::vector<SceneView::WarmUp> SceneView::list_warm_ups() const {
  using P = WarmUp::Pass;
  using shaders::LitKind;
  std::vector<WarmUp> out{{P::shadow}, {P::sky}, {P::drops}, {P::particles}, {P::map_frame}};
  auto add = [&out](P pass, LitKind kind, int pass_variant, MaterialId material, bool vertex_lit,
                    int extra, bool one_matrix) {
    const WarmUp w{pass,      kind,       lit_variant(pass_variant, material, vertex_lit, extra),
                   material,  vertex_lit, extra,
                   one_matrix};
    for (const WarmUp& o : out)
      if (o.pass == w.pass && o.kind == w.kind && o.variant == w.variant &&
          o.one_matrix == w.one_matrix)
        return;
    out.push_back(w);
  };
  // The kit's materials are the world's: made now if no scene has asked for them yet.
  looks::look_kit();
  const looks::AssetRegistry& assets = looks::AssetRegistry::get();
  constexpr int kWorld = shaders::kInWorld;
  const std::pair<P, int> passes[] = {{P::world, kWorld},
                                      {P::world, kWorld | shaders::kSpots},
                                      {P::world, kWorld | shaders::kSoftShadows},
                                      {P::world, kWorld | shaders::kSpots | shaders::kSoftShadows},
                                      {P::map_picture, 0}};
  for (std::uint32_t i = 0; i < assets.material_count(); ++i) {
    const MaterialId m{i};
    const bool see_through = assets.material(m).opacity < 1;
    for (const bool vertex_lit : {false, true}) {
      for (const auto& [pass, variant] : passes) {
        if (see_through) {
          if (pass == P::world)
            add(P::see_through, LitKind::item, variant, m, vertex_lit, 0, false);
          continue;
        }
        // Models one matrix an instance, ribbons one for the draw, patches, far fields.
        add(pass, LitKind::item, variant, m, vertex_lit, 0, false);
        add(pass, LitKind::item, variant, m, vertex_lit, 0, true);
        add(pass, LitKind::patch, variant, m, vertex_lit, 0, false);
        add(pass, LitKind::item, variant, m, false, shaders::kFieldCells, true);
      }
      // The minimap's markers, over its picture.
      if (!see_through) add(P::marker, LitKind::item, 0, m, vertex_lit, 0, false);
    }
  }
  return out;
}

bool SceneView::warm_up(const FrameTarget& target, double budget_ms) {
  if (warm_) return true;
  stats_ = {};
  if (warm_ups_.empty()) {
    warm_ups_ = list_warm_ups();
    // The minimap's picture as it is made (a colour texture and a 16-bit depth), a field's
    // cells, and instances of zero size, which draw nothing. The picture's sides are not powers
    // of two, as the minimap's are not: a driver builds other code for a texture whose are.
    glGenFramebuffers(1, &warm_fbo_);
    glGenTextures(1, &warm_colour_);
    glBindTexture(GL_TEXTURE_2D, warm_colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &warm_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, warm_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 3, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, warm_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, warm_colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, warm_depth_);
    // A field's cells are as many as its rows and columns: either side a power of two or not.
    const unsigned char cells[9] = {};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t k = 0; k < warm_cells_.size(); ++k)
      warm_cells_[k] = new_cells_texture(k & 1 ? 3 : 1, k & 2 ? 3 : 1, cells);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const float zeros[32] = {};
    glGenBuffers(1, &warm_instances_);
    glBindBuffer(GL_ARRAY_BUFFER, warm_instances_);
    glBufferData(GL_ARRAY_BUFFER, sizeof zeros, zeros, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glBufferData(GL_ARRAY_BUFFER, 32, zeros, GL_STREAM_DRAW);
    warm_vao_ = square_vao();
  }
  const auto started = std::chrono::steady_clock::now();
  do {
    warm(warm_ups_[warmed_++], target);
  } while (warmed_ < warm_ups_.size() &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                   .count() < budget_ms);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
  if (warmed_ == warm_ups_.size()) {
    end_warm_up();
    warm_ = true;
  }
  return warm_;
}

void SceneView::warm(const WarmUp& w, const FrameTarget& target) {
  using P = WarmUp::Pass;
  glBindFramebuffer(GL_FRAMEBUFFER, w.pass == P::shadow        ? still_fbo_
                                    : w.pass == P::map_picture ? warm_fbo_
                                                               : target.framebuffer);
  // One pixel in the corner at most: only the sky, the rain and the minimap's frame cover any.
  glViewport(0, 0, 1, 1);
  // Each pass's states as the frame sets them: the driver's code differs with the culling and
  // the polygon offset as much as with the blending and the depth test.
  const bool lit_world = w.pass == P::world || w.pass == P::see_through || w.pass == P::map_picture;
  const bool field_square = w.extra & shaders::kFieldCells;
  const bool ribbon =
      lit_world && w.kind == shaders::LitKind::item && w.one_matrix && !field_square;
  const bool cull = lit_world && w.kind == shaders::LitKind::item && !field_square;
  const bool depth_test = w.pass != P::map_frame && w.pass != P::marker && w.pass != P::drops;
  const bool depth_write = w.pass == P::shadow || w.pass == P::world || w.pass == P::map_picture;
  const bool blend = w.pass == P::see_through || w.pass == P::particles || w.pass == P::drops;
  auto set = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
  set(GL_DEPTH_TEST, depth_test);
  set(GL_CULL_FACE, cull);
  set(GL_POLYGON_OFFSET_FILL, ribbon);
  set(GL_BLEND, blend);
  glFrontFace(GL_CW);
  glPolygonOffset(kRibbonOffsetFactor, kRibbonOffsetUnits);
  glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
  glDepthFunc(w.pass == P::sky ? GL_LEQUAL : GL_LESS);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, still_depth_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, warm_cells_[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, warm_colour_);

  // Instances at `offset` in the buffer of zeros: two of them fit.
  auto instances = [this](GLuint first_attribute, int attributes, GLsizei stride, int offset = 0) {
    glBindBuffer(GL_ARRAY_BUFFER, warm_instances_);
    for (int a = 0; a < attributes; ++a) {
      glEnableVertexAttribArray(first_attribute + a);
      glVertexAttribPointer(
          first_attribute + a, 4, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset + a * 16)));
      glVertexAttribDivisor(first_attribute + a, 1);
    }
  };
  switch (w.pass) {
    case P::sky:
      glUseProgram(sky_.id);
      glBindVertexArray(empty_vao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      return;
    case P::drops:
      glUseProgram(drops_.id);
      glBindVertexArray(empty_vao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      return;
    case P::particles:
      glUseProgram(particle_.id);
      glBindVertexArray(particle_vao_);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
      return;
    case P::map_frame:
      glUseProgram(map_.id);
      glUniform1i(map_.at("picture"), 0);
      glBindVertexArray(empty_vao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      return;
    default:
      break;
  }
  if (w.pass == P::shadow) {
    glUseProgram(shadow_.id);
  } else {
    begin_blank_pass();
    Program* p = lit_program(w.kind, w.variant);
    if (!p) return;
    glUseProgram(p->id);
    set_lighting(*p);
    set_material(*p, w.material);
  }
  auto draw = [&](GLuint vao, int offset) {
    glBindVertexArray(vao);
    if (w.kind == shaders::LitKind::patch) {
      for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(4 + c);
      instances(8, 2, 32, offset);
      glDrawElementsInstanced(GL_TRIANGLES, unit_square_.count, GL_UNSIGNED_INT, nullptr, 1);
      for (int a = 0; a < 2; ++a) glDisableVertexAttribArray(8 + a);
    } else if (w.one_matrix) {
      for (int c = 0; c < 4; ++c) {
        glDisableVertexAttribArray(4 + c);
        glVertexAttrib4f(4 + c, 0, 0, 0, 0);
      }
      glDrawElements(GL_TRIANGLES, unit_square_.count, GL_UNSIGNED_INT, nullptr);
    } else {
      instances(4, 4, 64, offset);
      glDrawElementsInstanced(GL_TRIANGLES, unit_square_.count, GL_UNSIGNED_INT, nullptr, 1);
    }
  };
  // Mesa lays a vertex array's attributes out by buffer while the array is new, and one buffer
  // each once it has been re-pointed a few times: its code differs. A model drawn from one
  // place each frame keeps the first, one drawn in the shadow and the world too goes over to
  // the second; so each program is drawn from a new array and from the kept one. The shadow,
  // first in the list, re-points the kept array until it has gone over.
  const GLuint fresh = square_vao();
  draw(fresh, 0);
  // A field's square, once for each kind of cells texture: only its pixels' code differs.
  for (std::size_t k = 1; field_square && k < warm_cells_.size(); ++k) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, warm_cells_[k]);
    glActiveTexture(GL_TEXTURE0);
    draw(fresh, 0);
  }
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &fresh);
  for (int i = 0, times = w.pass == P::shadow ? kRepointsToGoOver : 1; i < times; ++i)
    draw(warm_vao_, (i % 2) * 64);
}

GLuint SceneView::square_vao() const {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, unit_square_.vbo);
  point_vertex_attributes();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unit_square_.ibo);
  return vao;
}

void SceneView::end_warm_up() {
  glDeleteFramebuffers(1, &warm_fbo_);
  glDeleteTextures(1, &warm_colour_);
  glDeleteRenderbuffers(1, &warm_depth_);
  glDeleteTextures(static_cast<GLsizei>(warm_cells_.size()), warm_cells_.data());
  warm_cells_ = {};
  glDeleteBuffers(1, &warm_instances_);
  glDeleteVertexArrays(1, &warm_vao_);
  warm_fbo_ = warm_colour_ = warm_depth_ = warm_instances_ = warm_vao_ = 0;
  warm_ups_ = {};
  warmed_ = 0;
}

}  // namespace furrow::render
