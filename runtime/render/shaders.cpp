/*
 * Holds the GLSL source of the scene's programs and joins it into whole shaders. The lit ones are
 * put together on demand: a variant's bits become #define lines, and the shared pieces behind them
 * switch their uniforms, varyings and branches on or off. Both stages of a lit program must be
 * built from the same variant, or what the vertex shader hands on will not match what the fragment
 * shader reads. The shadow, sky, drops, particle and map shaders are fixed strings, ready once
 * static initialisation is done.
 */
#include "runtime/render/shaders.h"

namespace furrow::render::shaders {

namespace {

// GLSL ES wants #version before anything else, so this leads every shader. Fragment shaders have
// no default float precision; naming highp also keeps uniforms used in both stages, such as tint,
// at one precision, which linking demands.
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";
// What the item and patch vertex shaders share: the mesh's attributes and what they hand on.
constexpr const char* kSurface = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 colour;
layout(location = 3) in vec2 uv;
uniform mat4 view_proj;
uniform float sway;
uniform float time;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_colour;
out vec2 v_uv;
#ifdef IN_WORLD
// Where the surface falls in the sun's shadow map: the sun's view is orthographic, so this is
// exact when interpolated, and nudged along the normal so a face never shadows itself.
uniform mat4 shadow_view_proj;
out vec3 v_shadow;
void shadow_at(vec3 world, vec3 n) {
  vec4 s = shadow_view_proj * vec4(world + normalize(n) * 0.08, 1.0);
  v_shadow = s.xyz / s.w * 0.5 + 0.5;
}
#else
void shadow_at(vec3 world, vec3 n) {}
#endif
)";
// Light on a surface, in either stage: the vertex shader lights small untextured faces at their
// corners, every other surface is lit at each pixel.
constexpr const char* kShade = R"(
uniform vec3 eye;
uniform vec3 sun_dir;
uniform vec3 sun_colour;
uniform vec3 sky_ambient;
uniform vec3 ground_ambient;
uniform vec4 tint;
uniform vec3 emission;
#ifdef IN_WORLD
uniform vec3 fog_colour;
uniform float fog_density;
#endif
#ifdef SPOTS
uniform vec3 spot_pos[2];
uniform vec3 spot_dir[2];
uniform vec3 spot_colour[2];
uniform float spot_cos[2];
uniform float spot_range[2];
#endif
#ifdef SHINE
uniform float shine;
#endif

/// A surface of colour `base` facing `n` at `world`, `lit` its share of the sun, as the
/// screen's sRGB.
vec3 shade(vec3 base, vec3 n, vec3 world, float lit) {
  vec3 light = mix(ground_ambient, sky_ambient, n.y * 0.5 + 0.5);
  light += sun_colour * max(dot(n, sun_dir), 0.0) * lit;
#ifdef SPOTS
  for (int i = 0; i < 2; ++i) {
    vec3 to = spot_pos[i] - world;
    float d = length(to);
    vec3 l = to / max(d, 0.001);
    float cone = smoothstep(spot_cos[i], mix(spot_cos[i], 1.0, 0.35), dot(-l, spot_dir[i]));
    float fall = clamp(1.0 - d / max(spot_range[i], 0.001), 0.0, 1.0);
    light += spot_colour[i] * cone * fall * fall * max(dot(n, l), 0.0);
  }
#endif
  vec3 c = base * light + emission;
#ifdef SHINE
  vec3 v = normalize(eye - world);
  float spec = pow(max(dot(n, normalize(v + sun_dir)), 0.0), 48.0);
  c += sun_colour * spec * shine * lit;
#endif
  // A soft shoulder for bright light, so that sunlit paint keeps its colour.
  c = vec3(1.0) - exp(-c * 1.3);
#ifdef IN_WORLD
  vec3 to_eye = world - eye;
  float fog = 1.0 - exp(-dot(to_eye, to_eye) * fog_density * fog_density);
  c = mix(c, fog_colour, clamp(fog, 0.0, 1.0));
#endif
  return to_srgb(c);
}
)";
// The vertex-lit surface's corners: the side the eye sees, in the sun and in shadow; a pixel
// then only looks up the shadow map.
constexpr const char* kVertexLight = R"(
#ifdef VERTEX_LIT
out vec3 v_lit;
out vec3 v_dark;
void light_at(vec3 world, vec3 n, vec3 colour) {
  n = normalize(n);
  if (dot(n, eye - world) < 0.0) n = -n;
  vec3 base = colour * tint.rgb;
  v_lit = shade(base, n, world, 1.0);
  v_dark = shade(base, n, world, 0.0);
}
#else
void light_at(vec3 world, vec3 n, vec3 colour) {}
#endif
)";
// Linear light to the sRGB of the screen.
constexpr const char* kSrgb = R"(
vec3 to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  // The power curve through three square roots, within a quarter of a step of the exact one:
  // square roots are cheap where the powers are not, on every pixel of a software driver.
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
  return mix(c * 12.92, curve, step(0.0031308, c));
}
)";

}  // namespace

// The matrix takes locations 4 to 7, a column each, fed per instance or, with those arrays
// disabled, from constant attributes as the ribbons do. Sway uses the mesh's own height before the
// model matrix: with sway 0.1, a vertex at height 2 shifts by at most 0.2 and one at 0 stays put.
// The normal is left unnormalised, since shadow_at, light_at and the fragment shader each
// normalise it.
constexpr const char* kItemMain = R"(
layout(location = 4) in mat4 model;
void main() {
  vec4 world = model * vec4(position, 1.0);
  // The wind bends what stands tall, more at the top.
  world.x += sway * position.y * sin(time * 1.7 + world.x * 0.35 + world.z * 0.21);
  v_world = world.xyz;
  v_normal = mat3(model) * normal;
  v_colour = colour;
  v_uv = uv;
  shadow_at(world.xyz, v_normal);
  light_at(world.xyz, v_normal, v_colour);
  gl_Position = view_proj * world;
}
)";

// An instance here is two vec4s, not a matrix. The scale always widens the model but raises it
// only as far as grows says: with height 1.5 and scale 2, it stands 1.5 tall at grows 0 and 3 at
// grows 1. GLSL fills mat2 by columns, so cosine 0 and sine 1 take x 1, z 0 to x 0, z 1. The
// normal gets the same turn but no scaling.
constexpr const char* kPatchMain = R"(
layout(location = 8) in vec4 patch_at;    // x, y, z, scale
layout(location = 9) in vec4 patch_look;  // its turn's cosine and sine, height, shade
// 1 for a model that grows with its patch upwards too (a bush), 0 for stalks, as tall in any.
uniform float grows;
void main() {
  mat2 turn = mat2(patch_look.x, patch_look.y, -patch_look.y, patch_look.x);
  vec2 xz = turn * position.xz * patch_at.w;
  float up = patch_look.z * mix(1.0, patch_at.w, grows);
  vec3 world = patch_at.xyz + vec3(xz.x, position.y * up, xz.y);
  world.x += sway * position.y * sin(time * 1.7 + world.x * 0.35 + world.z * 0.21);
  v_world = world;
  vec2 n = turn * normal.xz;
  v_normal = vec3(n.x, normal.y, n.y);
  v_colour = colour * patch_look.w;
  v_uv = uv;
  shadow_at(world, v_normal);
  light_at(world, v_normal, v_colour);
  gl_Position = view_proj * vec4(world, 1.0);
}
)";

namespace {
// The lit surface, shared by everything solid.
const std::string kLitBody = R"(
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec3 v_colour;
in vec2 v_uv;
uniform sampler2D albedo_map;
uniform float world_uv;
uniform float uv_scale;
#ifdef IN_WORLD
in vec3 v_shadow;
uniform sampler2DShadow shadow_map;
#endif
#ifdef VERTEX_LIT
in vec3 v_lit;
in vec3 v_dark;
#endif
#ifdef FIELD_CELLS
// A field's chunk seen from afar: one square over a grid of its patches' states.
uniform sampler2D cells;
uniform vec4 cells_rect;  // the grid's corner (x, z), then its width and depth
uniform vec3 far_off;
uniform vec3 far_on;
#endif
out vec4 frag;

float sunlit() {
#ifdef IN_WORLD
  vec3 p = v_shadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef SOFT_SHADOWS
  // Four such comparisons half a texel apart: a wider filter for surfaces close to the eye,
  // where one texel spans many pixels and a single one shows its grid along a shadow's edge.
  vec2 h = 0.5 / vec2(textureSize(shadow_map, 0));
  return 0.25 * (texture(shadow_map, vec3(p.xy + vec2(-h.x, -h.y), p.z - 0.0015)) +
                 texture(shadow_map, vec3(p.xy + vec2(h.x, -h.y), p.z - 0.0015)) +
                 texture(shadow_map, vec3(p.xy + vec2(-h.x, h.y), p.z - 0.0015)) +
                 texture(shadow_map, vec3(p.xy + vec2(h.x, h.y), p.z - 0.0015)));
#else
  // One comparison, filtered by the sampler over the four nearest texels.
  return texture(shadow_map, vec3(p.xy, p.z - 0.0015));
#endif
#else
  return 1.0;
#endif
}

void main() {
#ifdef VERTEX_LIT
  frag = vec4(mix(v_dark, v_lit, sunlit()), tint.a);
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 base = v_colour * tint.rgb;
#if defined(TEXTURED) && !defined(FIELD_CELLS)
  if (v_uv.x >= 0.0) {
    vec2 uv = world_uv > 0.0 ? v_world.xz / world_uv : v_uv * uv_scale;
    base *= texture(albedo_map, uv).rgb;
  }
#endif
#ifdef FIELD_CELLS
  float state = texture(cells, (v_world.xz - cells_rect.xy) / cells_rect.zw).r;
  if (state < 0.25) discard;
  base = (state > 0.75 ? far_on : far_off) * texture(albedo_map, v_world.xz / world_uv).rgb;
#endif
  frag = vec4(shade(base, n, v_world, sunlit()), tint.a);
#endif
}
)";
}  // namespace

// Each directive needs a line of its own, hence the newlines. Variant 0 gives an empty string: a
// plain lit surface, as the minimap's picture uses.
std::string lit_defines(int variant) {
  std::string out;
  // Without this, shade has no fog, shadow_at does nothing and sunlit returns 1, so the shadow
  // uniforms need not be set.
  if (variant & kInWorld) out += "#define IN_WORLD\n";
  // The loop runs over both spots whatever their number; an unused one must have a black colour to
  // add nothing. A cone reaches full strength 0.35 of the way from its edge cosine to 1: an edge
  // of 0.8 gives 0.87.
  if (variant & kSpots) out += "#define SPOTS\n";
  // The highlight is scaled by the share of sun, so it goes out in shadow.
  if (variant & kShine) out += "#define SHINE\n";
  // A negative u marks a vertex as untextured, so one mesh can mix both kinds of face. A world_uv
  // above zero lays the texture by ground position instead of by the mesh's coordinates.
  if (variant & kTextured) out += "#define TEXTURED\n";
  // Takes the place of the TEXTURED branch. A cell below 0.25 is cut away, one above 0.75 takes
  // far_on and the rest far_off. It divides by world_uv, which must not be zero, and has no effect
  // together with VERTEX_LIT, whose branch comes first.
  if (variant & kFieldCells) out += "#define FIELD_CELLS\n";
  // The pixel then blends two finished sRGB colours by its share of the sun and reads no albedo
  // texture, so this suits untextured materials only.
  if (variant & kVertexLit) out += "#define VERTEX_LIT\n";
  // Counts only along with IN_WORLD, as its test sits inside that one. Each of the four reads
  // weighs a quarter: three fully lit and one dark give 0.75.
  if (variant & kSoftShadows) out += "#define SOFT_SHADOWS\n";
  return out;
}

// GLSL needs a function declared before it is called, which fixes the order: to_srgb, then shade,
// then light_at, then the main that calls them. A kind other than patch gets the item main.
std::string lit_vertex(LitKind kind, int variant) {
  // The header is a bare pointer; adding the std::string from lit_defines first makes the rest of
  // the chain string joins.
  return kHeader + lit_defines(variant) + kSurface + kSrgb + kShade + kVertexLight +
         (kind == LitKind::patch ? kPatchMain : kItemMain);
}

// Needs no kind, because both vertex mains hand on the same varyings.
std::string lit_fragment(int variant) {
  // kShade is needed even when the vertices are lit, as it declares tint, whose alpha the fragment
  // still writes.
  return kHeader + lit_defines(variant) + kSrgb + kShade + kLitBody;
}

// Reads position and matrix from the same locations as the item shader, so one vertex array serves
// both. It leaves out the sway: a caster bending in the wind would make the kept map of still
// casters stale each frame.
const std::string kShadowItemVertex = std::string(kHeader) + R"(
layout(location = 0) in vec3 position;
layout(location = 4) in mat4 model;
uniform mat4 view_proj;
void main() { gl_Position = view_proj * model * vec4(position, 1.0); }
)";

// The shadow framebuffers have no colour buffer, so this output goes nowhere; the depth is written
// without it. GLES still needs a fragment shader in the program.
const std::string kShadowFragment = std::string(kHeader) + R"(
out vec4 frag;
void main() { frag = vec4(1.0); }
)";

// Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), which cover the screen with no
// vertex buffer. The depth comes out as exactly 1, equal to a cleared buffer, so the sky must be
// drawn with GL_LEQUAL; GL_LESS would reject it.
const std::string kSkyVertex = std::string(kHeader) + R"(
uniform mat4 inverse_view_proj;
out vec3 v_dir;
void main() {
  // One triangle over the whole screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = inverse_view_proj * vec4(p, 1.0, 1.0);
  vec4 near = inverse_view_proj * vec4(p, -1.0, 1.0);
  v_dir = far.xyz / far.w - near.xyz / near.w;
  // At the far plane: drawn after the world, it fills only what nothing covers.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon, up is clamped to 0 and the plain horizon colour shows. The 900th power makes
// the tight disc, falling to about 0.29 at 3 degrees from the sun, and the 12th the broad glow.
// About one star cell in 250 passes the 0.996 step.
const std::string kSkyFragment = std::string(kHeader) + kSrgb + R"(
in vec3 v_dir;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 sun_dir;
uniform vec3 disc;
uniform float glow;
uniform float stars;
out vec4 frag;
void main() {
  vec3 d = normalize(v_dir);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 c = mix(horizon, zenith, pow(up, 0.55));
  float sun = max(dot(d, sun_dir), 0.0);
  c += disc * (pow(sun, 900.0) * 6.0 + pow(sun, 12.0) * glow);
  if (stars > 0.0) {
    // A fixed scatter of points over the dome, brighter overhead than low in the haze.
    vec3 cell = floor(d * 180.0);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    c += vec3(0.8, 0.85, 1.0) * step(0.996, h) * stars * up;
  }
  frag = vec4(to_srgb(c), 1.0);
}
)";

// The depth is a middling 0.5, so the drops cover nearer things only when drawn with the depth
// test off, as the warm-up does.
const std::string kDropsVertex = std::string(kHeader) + R"(
out vec2 v_uv;
void main() {
  // One triangle over the whole screen, in front of everything.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Multiplying x by the aspect keeps the cells square, 9 or 15 to the screen's height. Adding time
// to q.y moves the pattern down, by 0.04 to 0.24 cells per unit of time. About three cells in ten
// hold a drop, and overlapping layers take the larger cover, so alpha never exceeds 0.3 of amount.
const std::string kDropsFragment = std::string(kHeader) + R"(
in vec2 v_uv;
uniform float time;
uniform float aspect;
uniform float amount;
out vec4 frag;
float hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
void main() {
  // Two sizes of drop, each on a grid of cells that holds one or none, running slowly down the
  // glass, each column at its own pace.
  float cover = 0.0;
  for (int layer = 0; layer < 2; ++layer) {
    float size = layer == 0 ? 9.0 : 15.0;
    vec2 q = vec2(v_uv.x * aspect, v_uv.y) * size;
    float column = floor(q.x);
    q.y += time * (0.04 + 0.2 * hash(vec2(column, float(layer))));
    vec2 cell = floor(q);
    vec2 f = fract(q) - 0.5;
    float seed = hash(cell + float(layer) * 17.0);
    if (seed < 0.3) {
      vec2 centre = vec2(hash(cell + 3.1) - 0.5, hash(cell + 7.7) - 0.5) * 0.6;
      float r = 0.07 + 0.1 * hash(cell + 1.3);
      float d = length((f - centre) * vec2(1.0, 0.75));
      cover = max(cover, smoothstep(r, r * 0.55, d));
    }
  }
  frag = vec4(0.8, 0.84, 0.9, cover * 0.3 * amount);
}
)";

// The fog follows the same curve as in shade, so dust and ground fade alike: at density 0.01 and
// distance 100 it is 1 - exp(-1), about 0.63.
const std::string kParticleVertex = std::string(kHeader) + kSrgb + R"(
layout(location = 0) in vec3 corner;
layout(location = 9) in vec4 at;
layout(location = 10) in vec4 colour;
uniform mat4 view_proj;
uniform vec3 right;
uniform vec3 up;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform float fog_density;
out vec2 v_corner;
out vec4 v_colour;
void main() {
  vec3 world = at.xyz + (right * corner.x + up * corner.y) * at.w;
  v_corner = corner.xy;
  // A particle is one colour, fogged by its distance: worked out at its corners, not at each of
  // the many pixels that a cloud of dust lays over each other.
  vec3 to_eye = world - eye;
  float fog = 1.0 - exp(-dot(to_eye, to_eye) * fog_density * fog_density);
  v_colour = vec4(to_srgb(mix(colour.rgb, fog_colour, fog)), colour.a);
  gl_Position = view_proj * vec4(world, 1.0);
}
)";

// A corner offset of length 0.5 gives r = 1, the particle's rim. Pixels with alpha under 0.01 are
// dropped before blending.
const std::string kParticleFragment = std::string(kHeader) + R"(
in vec2 v_corner;
in vec4 v_colour;
out vec4 frag;
void main() {
  float r = length(v_corner) * 2.0;
  float a = v_colour.a * smoothstep(1.0, 0.6, r);
  if (a < 0.01) discard;
  frag = vec4(v_colour.rgb, a);
}
)";

// A window of (0.5, 0.5, 0.25, 0.25) shows the picture from 0.25 to 0.75 each way.
const std::string kMapVertex = std::string(kHeader) + R"(
uniform vec4 window;  // the map's centre in its picture, then half the map's width and height
out vec2 v_uv;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_uv = window.xy + p * window.zw;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The picture's colours went through to_srgb when it was drawn, so they are passed on as they are;
// converting again would wash them out.
const std::string kMapFragment = std::string(kHeader) + R"(
in vec2 v_uv;
uniform sampler2D picture;
out vec4 frag;
void main() { frag = vec4(texture(picture, v_uv).rgb, 1.0); }
)";

}  // namespace furrow::render::shaders
