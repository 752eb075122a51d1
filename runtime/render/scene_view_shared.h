#pragma once
// What the scene view's own files share: the vertex layout, the sun's map size, the frame's
// lighting and small GL helpers. Not for use outside the scene view.

#include <GLES3/gl3.h>

#include "platform/looks.h"
#include "platform/math.h"
#include "runtime/render/scene_view.h"

namespace furrow::render {

/// Floats per vertex sent to the GPU: position, normal, colour, texture coordinates.
inline constexpr int kFloatsPerVertex = 11;
inline constexpr GLsizei kShadowSize = 1024;
/// How far the route ribbons are pulled towards the eye (glPolygonOffset's factor and units):
/// they lie a hair above the ground and must never flicker through it.
inline constexpr GLfloat kRibbonOffsetFactor = -2, kRibbonOffsetUnits = -4;

/// The farm's clear noon sky, where nothing says otherwise.
inline const Atmosphere& clear_noon() {
  static const Atmosphere air;
  return air;
}

inline void uniform(GLint at, Colour c) {
  glUniform3f(at, c.r, c.g, c.b);
}

inline Vec3 normalized(Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 1, 0};
}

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

}  // namespace furrow::render
