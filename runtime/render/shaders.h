#pragma once
// The world's shaders, GLSL ES 3.00 so that they run unchanged on phones and WebGL 2.
//
// Every lit surface is shaded in linear light and written as sRGB: the sun with a shadow map
// (four-tap filtered), a sky-to-ground hemispheric ambient, up to two spot lights (the
// headlights), a glint for shiny materials, light of the material's own, and fog that fades
// into the sky's horizon colour with distance.
//
// Vertex attributes: 0 position, 1 normal, 2 colour, 3 uv (u below 0: untextured); items take
// their model matrix at 4..7 per instance, patches a vec4 (x, y, z, scale) at 8 per instance,
// particles a vec4 (x, y, z, size) at 9 and a colour at 10 per instance over a unit quad at 0.

#include <string>

namespace furrow::render::shaders {

extern const std::string kItemVertex;
extern const std::string kPatchVertex;
extern const std::string kLitFragment;
/// kLitFragment for a field's chunk seen from afar (cells of patch states over one square).
extern const std::string kFieldFragment;
extern const std::string kShadowItemVertex;
extern const std::string kShadowFragment;
extern const std::string kSkyVertex;
extern const std::string kSkyFragment;
extern const std::string kParticleVertex;
extern const std::string kParticleFragment;
extern const std::string kEdgeVertex;
extern const std::string kEdgeFragment;

}  // namespace furrow::render::shaders
