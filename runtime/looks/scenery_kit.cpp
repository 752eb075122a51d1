/*
 * Hands out mesh and material ids for roadside and farmyard scenery, building nothing twice. Each
 * mesh function packs its arguments into a key and passes a builder to the registry; a repeat call
 * with equal arguments gets the first id back. Fruit trees keep their own map, because each also
 * has a distant mesh tied to it. The two materials are made on first call and held in statics.
 */
#include "platform/scenery_kit.h"

#include <map>
#include <tuple>

#include "runtime/looks/asset_registry.h"
#include "runtime/looks/scenery_models.h"

namespace furrow::looks {

namespace {

using Key = std::tuple<int, int, float, float, float>;

/// One mesh per model, look and size; `make` runs when the model is first drawn.
template <class Make>
MeshId once(int model, int look, float a, float b, float c, Make make) {
  // Static per instantiation: each caller's lambda is a type of its own, so each has its own map.
  // Entries are never dropped, so the ids must stay good for the whole run.
  static std::map<Key, MeshId> made;
  // Whatever `make` captures must be in the key, or a second size would get the first one's mesh.
  // Floats compare exactly: lengths 4 and 4.001 make two meshes.
  const Key key{model, look, a, b, c};
  if (auto it = made.find(key); it != made.end()) return it->second;
  const MeshId id = AssetRegistry::get().add_mesh(std::move(make));
  made.emplace(key, id);
  return id;
}

// Fruit trees stand in rows of dozens: from this far their fruit and finer faces are left off.
constexpr float kFarFruitTree = 30;

}  // namespace

MeshId road_gate_leaf_mesh(float length) {
  return once(0, 0, length, 0, 0, [=] { return road_gate_leaf(length); });
}
MeshId gate_post_mesh() {
  return once(1, 0, 0, 0, 0, [] { return gate_post(); });
}
MeshId village_house_mesh(int variant, float length, float depth, float height) {
  return once(2, variant, length, depth, height,
              [=] { return village_house(variant, length, depth, height); });
}
MeshId house_lights_mesh(float length, float depth, float height) {
  return once(7, 0, length, depth, height, [=] { return house_lights(length, depth, height); });
}
MaterialId lamp_light() {
  static const MaterialId made = [] {
    Material lit;
    lit.emission = {0.85f, 0.5f, 0.18f};
    return AssetRegistry::get().add_material(lit);
  }();
  return made;
}
MeshId garden_wall_mesh(float length, float thickness, float height) {
  return once(3, 0, length, thickness, height,
              [=] { return garden_wall(length, thickness, height); });
}
MeshId parked_machine_mesh(int kind, float width, float length, float height) {
  return once(4, kind, width, length, height,
              [=] { return parked_machine(kind, width, length, height); });
}
MeshId fruit_tree_mesh(int variant) {
  static std::map<int, MeshId> made;
  if (auto it = made.find(variant); it != made.end()) return it->second;
  auto& registry = AssetRegistry::get();
  const MeshId full = registry.add_mesh([=] { return fruit_tree(variant, false); });
  // Callers get only the full mesh's id; the distant one is reached through this link.
  registry.set_distant(full, registry.add_mesh([=] { return fruit_tree(variant, true); }),
                       kFarFruitTree);
  made.emplace(variant, full);
  return full;
}
MeshId barn_mesh(float width, float depth, float height) {
  return once(5, 0, width, depth, height, [=] { return barn(width, depth, height); });
}
MaterialId yard_concrete() {
  static const MaterialId made = [] {
    Material concrete;
    // Green and blue go above 1 while red stays below, which takes the warmth out of the dirt.
    concrete.texture = Texture::road;
    // The road's dirt texture turned a pale grey: its grit reads as the concrete's.
    concrete.tint = {0.92f, 1.1f, 1.58f};
    concrete.uv_scale = 0.5f;
    return AssetRegistry::get().add_material(concrete);
  }();
  return made;
}
MeshId silo_mesh(float radius, float height) {
  return once(6, 0, radius, height, 0, [=] { return silo(radius, height); });
}

}  // namespace furrow::looks
