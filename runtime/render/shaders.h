#pragma once
// The world's shaders, GLSL ES 3.00 so that they run unchanged on phones and WebGL 2.
//
// Every lit surface is shaded in linear light and written as sRGB: the sun with a shadow map
// (four-tap filtered), a sky-to-ground hemispheric ambient, up to two spot lights (the
// headlights), a glint for shiny materials, light of the material's own, and fog that fades
// into the sky's horizon colour with distance. Each of these is compiled in only where it is
// needed (LitVariant).
//
// Vertex attributes: 0 position, 1 normal, 2 colour, 3 uv (u below 0: untextured); items take
// their model matrix at 4..7 per instance, patches a vec4 (x, y, z, scale) at 8 and a vec4
// (turn's cosine and sine, height, shade) at 9 per instance,
// particles a vec4 (x, y, z, size) at 9 and a colour at 10 per instance over a unit quad at 0.

#include <string>

namespace furrow::render::shaders {

/// What a lit surface's shaders leave out when it does not need it: every pixel of the screen
/// pays for each of these on a phone's GPU or a software driver.
enum LitVariant : int {
  /// The player's view: shadows and fog (the minimap has neither).
  kInWorld = 1,
  /// The headlights, when on.
  kSpots = 2,
  /// The sun's glint on glass and metal.
  kShine = 4,
  /// The material has a texture.
  kTextured = 8,
  /// A field's chunk seen from afar: cells of patch states over one square.
  kFieldCells = 16,
  /// Lit at the corners, not at each pixel: small untextured faces, whose light barely
  /// changes across them (a crop's blades, a fence's rails); the pixel looks up its shadow.
  kVertexLit = 32,
  /// Shadows filtered wider, for a view close to what it looks at (the cab over the bonnet).
  kSoftShadows = 64,
};
inline constexpr int kLitVariants = 128;

/// The vertex stream a lit surface comes from: items take their model matrix per instance,
/// patches a vec4 (x, y, z, scale).
enum class LitKind { item, patch };

std::string lit_vertex(LitKind kind, int variant);
std::string lit_fragment(int variant);
extern const std::string kShadowItemVertex;
extern const std::string kShadowFragment;
extern const std::string kSkyVertex;
extern const std::string kSkyFragment;
/// Rain on the cab's glass: drops over the whole screen, blended over the view.
extern const std::string kDropsVertex;
extern const std::string kDropsFragment;
extern const std::string kParticleVertex;
extern const std::string kParticleFragment;
/// The minimap's cached picture over its viewport.
extern const std::string kMapVertex;
extern const std::string kMapFragment;

}  // namespace furrow::render::shaders
