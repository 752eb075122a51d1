// The sun's shadow map: a depth picture of what casts, in a box about the view's target. The
// still casters' map is kept and drawn again only when they or the box move; what moves is
// drawn over a copy of it each frame.

#include <algorithm>
#include <cmath>

#include "runtime/render/scene_view.h"
#include "runtime/render/scene_view_shared.h"

namespace furrow::render {

namespace {

// Half the side of the sun's shadow box about the view's target: what lies beyond is faded
// into the fog anyway.
constexpr float kShadowReach = 34.0f;
constexpr float kShadowBoxStepTexels = 48;

}  // namespace

bool SceneView::init_shadow_maps() {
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
  return complete;
}

Mat4 SceneView::sun_box(Vec3 target, Vec3 sun_dir) {
  // The sun's box follows the view's target in steps of whole texels, so that shadows do not
  // crawl, and of some metres, so that the still casters' map lasts a while.
  const float step = 2 * kShadowReach / kShadowSize * kShadowBoxStepTexels;
  const Vec3 focus{std::round(target.x / step) * step, 0, std::round(target.z / step) * step};
  return multiply(orthographic(kShadowReach, kShadowReach, 1, 400),
                  look_at(focus + sun_dir * 200.0f, focus));
}

void SceneView::draw_shadow_map(const FramePlan& plan, const Mat4& shadow_view_proj) {
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both faces: thin parts (the cab roof, fence rails) still throw their shadow.
  glDisable(GL_CULL_FACE);
  // Depth alone, but a driver builds its code for the blending left on by the HUD as well.
  glDisable(GL_BLEND);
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

}  // namespace furrow::render
