/*
 * Registers meshes and materials with the AssetRegistry and hands out their ids. look_kit() fills
 * one LookKit on its first call, while the mesh functions after it serve models sized by the
 * caller, mostly through sized(), which gives back the earlier id for a size already asked.
 * ground_meshes() cuts a height field into pieces and remembers the list for that field. Meshes go
 * in as generators that run later, so their lambdas hold what they need by value. The tables of
 * ids are static and have no lock, so calls must stay on one thread.
 */
#include "platform/look_kit.h"
#include "runtime/looks/models.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/vehicle_layout.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/looks/cab_models.h"
#include "runtime/looks/ground_models.h"

namespace furrow::looks {

namespace {

/// A model, built when first drawn.
MeshId add(std::function<MeshData()> make) {
  return AssetRegistry::get().add_mesh(std::move(make));
}

MaterialId add(const Material& material) {
  return AssetRegistry::get().add_material(material);
}

/// `tile` laid out n x n, `step` apart, centred on the origin.
MeshData tiled(const MeshData& tile, int n, float step) {
  MeshData out;
  out.vertices.reserve(tile.vertices.size() * n * n);
  out.indices.reserve(tile.indices.size() * n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Centres the grid: with n = 3 and step 2 the copies sit at -2, 0 and 2 on each axis; with n
      // = 2 they sit at -1 and 1.
      const Vec3 at{(i - (n - 1) / 2.0f) * step, 0, (j - (n - 1) / 2.0f) * step};
      // The tile's indices count from its own first vertex, so each copy's are shifted by the
      // vertices already there. This must be read before the copy's vertices are pushed.
      const auto base = static_cast<std::uint32_t>(out.vertices.size());
      for (Vertex v : tile.vertices) {
        v.position = v.position + at;
        out.vertices.push_back(v);
      }
      for (std::uint32_t index : tile.indices) out.indices.push_back(base + index);
    }
  // Comes after the last copy, so that the bounds cover the whole grid of tiles.
  out.compute_bounds();
  return out;
}

// The farm's land reaches this far, beyond any level; the fog hides its edge.
constexpr float kFarmLand = 1500;
// A piece of a level's land is drawn with every so many samples from this far off, and with
// twice as few from further.
constexpr int kFarGroundStride = 4;
// Together with the strides this gives three bands: every sample up to 20 m, at most every 4th up
// to 90 m, and at most every 8th beyond.
constexpr float kFarGround = 20;
constexpr float kFartherGround = 90;

MeshData ground_plane() {
  MeshBuilder b;
  const float g = kFarmLand;
  // Corners run in the same turning order as the strips of ground_surround(), which face up; the
  // reverse order would turn the face down.
  b.colour({1, 1, 1}).quad({-g, 0, -g}, {-g, 0, g}, {g, 0, g}, {g, 0, -g});
  return b.build();
}

/// A wheel, with a stand-in for when it is far off and for its shadow.
MeshId wheel_look(float radius, float width, Colour rim) {
  const MeshId full = add([=] { return wheel(radius, width, rim); });
  AssetRegistry::get().set_distant(full, add([=] { return distant_wheel(radius, width, rim); }),
                                   30);
  return full;
}

LookKit make_kit() {
  LookKit k;
  Material glass;
  glass.tint = {0.6f, 0.75f, 0.8f};
  glass.opacity = 0.35f;
  glass.shine = 1;
  Material lamp;
  lamp.emission = {3.0f, 2.8f, 2.2f};
  Material grass;
  grass.texture = Texture::grass;
  grass.world_uv_m = 9;
  Material road;
  road.texture = Texture::road;
  // Mud, gravel, tarmac and wet road start as copies of road and so keep its texture. A copy takes
  // the fields as they stand here: a later change to road would not reach it.
  Material mud = road;
  mud.tint = {0.5f, 0.36f, 0.24f};
  mud.shine = 0.5f;
  Material gravel = road;
  gravel.tint = {0.92f, 0.9f, 0.88f};
  gravel.uv_scale = 2;
  Material tarmac = road;
  tarmac.tint = {0.3f, 0.3f, 0.32f};
  Material wet_road = road;
  wet_road.tint = {0.62f, 0.6f, 0.6f};
  wet_road.shine = 0.8f;
  Material field;
  field.texture = Texture::soil;
  field.world_uv_m = 4;
  field.sway = 0.08f;
  Material planks;
  planks.texture = Texture::planks;
  planks.uv_scale = 0.3f;
  Material straw;
  straw.texture = Texture::straw;
  straw.uv_scale = 0.8f;
  Material water;
  water.tint = {0.35f, 0.5f, 0.58f};
  water.opacity = 0.82f;
  water.shine = 1;
  Material marker;
  marker.emission = {0.25f, 0.2f, 0.1f};
  k.paint = add(Material{});
  k.glass = add(glass);
  k.lamp = add(lamp);
  k.grass = add(grass);
  k.road = add(road);
  k.wet_road = add(wet_road);
  k.mud = add(mud);
  k.gravel = add(gravel);
  k.tarmac = add(tarmac);
  k.field = add(field);
  k.planks = add(planks);
  k.straw = add(straw);
  k.marker = add(marker);
  k.water = add(water);
  // A copy of water that keeps its full shine; only tint and opacity differ.
  Material shallow = water;
  // Bluer than the bed under it, and opaque enough to read as water in a dusk's or a night's
  // dim light, with the bed's browns still showing through.
  shallow.tint = {0.26f, 0.42f, 0.52f};
  shallow.opacity = 0.7f;
  k.shallow_water = add(shallow);

  k.tractor_body = add([] { return tractor_body(); });
  k.tractor_glass = add([] { return tractor_glass(); });
  k.cab_interior = add([] { return cab_interior(); });
  k.dial_needle = add([] { return dial_needle(); });
  k.steering_wheel = add([] { return steering_wheel(); });
  const AxleSpec& front = kTractorSpec.axles[0];
  const AxleSpec& rear = kTractorSpec.axles[1];
  k.rear_wheel = wheel_look(rear.radius_m, rear.width_m, {0.85f, 0.62f, 0.05f});
  k.front_wheel = wheel_look(front.radius_m, front.width_m, {0.85f, 0.62f, 0.05f});
  k.headlamp_glow = add([] { return headlamp_glow(); });
  k.harvester_header = add([] { return harvester_header(); });
  k.plough_folded = add([] { return plough_folded(); });
  k.plough_working = add([] { return plough_working(); });
  k.drawbar = add([] { return drawbar(); });
  // Trolleys are numbered from 1 and the arrays from 0, so trolley 1 fills slot 0 and trolley 5
  // slot 4. Each lambda keeps its own copy of t.
  for (int t = 1; t <= 5; ++t) {
    k.trolleys[t - 1] = add([=] { return trolley(t); });
    // One tyre for the trolley: its axles' tyres are alike.
    const AxleSpec& a = kTrolleySpecs[static_cast<std::size_t>(t - 1)].axles[0];
    k.trolley_wheels[t - 1] = wheel_look(a.radius_m, a.width_m, {0.5f, 0.5f, 0.52f});
  }
  k.driver_torso = add([] { return driver_torso(); });
  k.driver_arm = add([] { return driver_limb(0.6f, 0.12f, {0.7f, 0.12f, 0.08f}); });
  k.driver_leg = add([] { return driver_limb(0.85f, 0.16f, {0.08f, 0.18f, 0.45f}); });
  k.crate = add([] { return crate(); });
  k.farmhouse = add([] { return farmhouse(); });
  k.windmill = add([] { return windmill(); });
  k.farm_gate = add([] { return farm_gate(); });
  k.arrow_sign = add([] { return arrow_sign(); });
  // Nine patches in a 3 x 3 square. patch() is called inside the generator too, so neither it nor
  // the tiling costs anything before the first read.
  k.cotton_bushes = add([] { return tiled(patch(PatchLook::cotton), 3, 2); });
  k.wheat_stook = add([] { return tiled(patch(PatchLook::wheat), 3, 2); });
  k.rice_pond = add([] { return tiled(patch(PatchLook::rice), 3, 2); });
  for (int i = 0; i < 4; ++i) {
    k.trees[i] = add([=] { return tree(i); });
    AssetRegistry::get().set_distant(k.trees[i], add([=] { return distant_tree(i); }), 25);
  }
  k.ground = add([] { return ground_plane(); });
  k.map_arrow = add([] { return map_arrow(); });
  k.map_finish = add([] { return map_finish(); });
  k.map_work_zone = add([] { return map_work_zone(); });
  k.map_gate = add([] { return map_gate(); });
  // The slot in k.patches is the PatchLook's own value, so the array's size must match the enum's
  // values, counted from 0 without gaps.
  for (int i = 0; i < static_cast<int>(k.patches.size()); ++i) {
    k.patches[i] = add([=] { return patch(static_cast<PatchLook>(i)); });
    k.far_colours[i] = far_colour(static_cast<PatchLook>(i));
    // A little way off, stalks and weeds can no longer be told apart; nor the bushes of a
    // cotton field, planted closer, from a little nearer.
    const auto look = static_cast<PatchLook>(i);
    const MeshId distant = add([=] { return distant_patch(look); });
    AssetRegistry::get().set_distant(k.patches[i], distant, look == PatchLook::cotton ? 9 : 14);
    if (look == PatchLook::cotton)
      AssetRegistry::get().set_distant(distant, add([] { return far_cotton_bush(); }), 20);
  }
  return k;
}

using Size = std::tuple<int, float, float, float>;

/// One mesh per model kind and size; `make` runs later, so it holds the sizes by value.
template <class Make>
MeshId sized(int kind, float w, float d, float h, Make make) {
  // Entries are never dropped, as the registry keeps its meshes for the whole run. Sizes match by
  // exact value: widths 2 and 2.001 make two meshes.
  static std::map<Size, MeshId> made;
  // The kind keeps different models of equal size apart, so each caller needs a number of its own.
  // Taken are 0 to 9, 30 to 32, and 16 plus the cargo's value, which must stay below 14 to keep
  // clear of 30.
  const Size key{kind, w, d, h};
  if (auto it = made.find(key); it != made.end()) return it->second;
  const MeshId id = add(std::move(make));
  made.emplace(key, id);
  return id;
}

}  // namespace

const LookKit& look_kit() {
  // A static local, so make_kit() registers its models and materials once, and the reference
  // handed out stays good for the rest of the run.
  static const LookKit kit = make_kit();
  return kit;
}

MeshId shed_mesh(float w, float d, float h) {
  return sized(0, w, d, h, [=] { return shed(w, d, h); });
}
MeshId fence_mesh(float w, float d, float h) {
  return sized(1, w, d, h, [=] { return fence(w, d, h); });
}
MeshId hay_stack_mesh(float w, float d, float h) {
  return sized(2, w, d, h, [=] { return hay_stack(w, d, h); });
}
MeshId cargo_mesh(CargoKind kind, float w, float d, float h) {
  return sized(16 + static_cast<int>(kind), w, d, h, [=] { return cargo(kind, w, d, h); });
}
MeshId arrow_gate_mesh(float w) {
  // Sizes the model does not have go into the key as 0.
  return sized(3, w, 0, 0, [=] { return arrow_gate(w); });
}
MeshId checkpoint_gate_mesh(float w) {
  return sized(4, w, 0, 0, [=] { return checkpoint_gate(w); });
}
MeshId finish_zone_mesh(float w, float d) {
  return sized(5, w, d, 0, [=] { return finish_zone(w, d); });
}
MeshId pond_mesh(float r) {
  return sized(8, r, 0, 0, [=] { return pond_water(r); });
}
MeshId reeds_mesh(float w, float d, float h) {
  return sized(9, w, d, h, [=] { return reeds(w, d, h); });
}
MeshId deck_mesh(float w, float l) {
  return sized(7, w, l, 0, [=] { return bridge_deck(w, l); });
}

MeshId stone_arch_mesh(float w, float l, float drop) {
  // The span leaves 1.5 m at each end but is at least 2: a length of 12 gives 9, a length of 4
  // gives 2. It follows from l alone, so the key need not hold it.
  return sized(30, w, l, drop, [=] { return stone_arch(w, l, drop, std::max(2.0f, l - 3)); });
}
MeshId stone_parapet_mesh(float w, float l, float h) {
  return sized(31, w, l, h, [=] { return stone_parapet(w, l, h); });
}
MeshId cattle_grid_mesh(float w, float d) {
  return sized(32, w, d, 0, [=] { return cattle_grid(w, d); });
}

MeshId water_mesh(std::function<std::vector<WaterPoint>()> line) {
  // Not shared through sized(), since a function cannot serve as a key: each call registers
  // another mesh, so callers should keep the id. line() itself runs only when the mesh is built.
  return add([line = std::move(line)] { return water_strip(line()); });
}

MeshId plough_zone_mesh(float w, float d) {
  return sized(6, w, d, 0, [=] { return plough_zone(w, d); });
}

}  // namespace furrow::looks

namespace furrow::looks {

std::vector<MeshId> ground_meshes(const std::shared_ptr<const LazyHeightField>& land) {
  // Keyed by address, and the entry also holds the field's shared_ptr: were the field freed, a new
  // one could land at the same address and be given the old one's meshes.
  static std::map<const LazyHeightField*,
                  std::pair<std::shared_ptr<const LazyHeightField>, std::vector<MeshId>>>
      made;
  // operator[] makes an empty entry for a new field, so a null kept means its meshes are still to
  // be registered. land must not be null, as it is read just below.
  auto& [kept, meshes] = made[land.get()];
  if (kept) return meshes;
  kept = land;
  const HeightField& frame = land->frame();
  // Rows of samples bound one square fewer, hence the + 1: with 33 rows pieces start at 0 and 16,
  // and none at 32, where no square is left.
  for (int j = 0; j + 1 < frame.rows; j += kGroundPieceSquares)
    for (int i = 0; i + 1 < frame.cols; i += kGroundPieceSquares) {
      // Only frame() is read while registering; field() waits inside the generators until a piece
      // is first read. Each generator shares ownership of land.
      const MeshId full = add([land, i, j] { return ground_piece(*land->field(), i, j); });
      // Afar, a software driver's cost is in its triangles, and a square of land a few pixels
      // wide shows nothing of its cut.
      const MeshId far =
          add([land, i, j] { return ground_piece(*land->field(), i, j, kFarGroundStride); });
      const MeshId farther =
          add([land, i, j] { return ground_piece(*land->field(), i, j, 2 * kFarGroundStride); });
      AssetRegistry::get().set_distant(full, far, kFarGround);
      AssetRegistry::get().set_distant(far, farther, kFartherGround);
      meshes.push_back(full);
    }
  meshes.push_back(add([land] { return ground_surround(land->frame(), kFarmLand); }));
  return meshes;
}

}  // namespace furrow::looks
