#include "runtime/looks/asset_registry.h"

#include <limits>

namespace furrow::looks {

AssetRegistry& AssetRegistry::get() {
  static AssetRegistry registry;
  return registry;
}

// Slot 0 of each list is what a default handle means: no mesh, plain white.
AssetRegistry::AssetRegistry() : materials_(1) {
  meshes_.push_back({nullptr, {}, {{}, std::numeric_limits<float>::infinity()}});
}

MeshId AssetRegistry::add_mesh(std::function<MeshData()> make) {
  const MeshId id{static_cast<std::uint32_t>(meshes_.size())};
  meshes_.push_back({std::move(make), {}, {id, std::numeric_limits<float>::infinity()}});
  return id;
}

void AssetRegistry::set_distant(MeshId full, MeshId distant, float beyond_m) {
  if (full.index > 0 && full.index < meshes_.size())
    meshes_[full.index].distant = {distant, beyond_m};
}

AssetRegistry::Distant AssetRegistry::distant(MeshId full) const {
  if (full.index < meshes_.size()) return meshes_[full.index].distant;
  return {full, std::numeric_limits<float>::infinity()};
}

MeshId AssetRegistry::shown_at(MeshId full, float distance_m) const {
  // A few steps at most, so that stand-ins set in a ring still end.
  for (int step = 0; step < 4; ++step) {
    const Distant far = distant(full);
    // Exactly at the limit the nearer mesh is still drawn. With limits of 9 and 20, a distance of
    // 12 takes one step and 25 takes two.
    if (distance_m <= far.beyond_m || far.mesh == full) break;
    full = far.mesh;
  }
  return full;
}

MaterialId AssetRegistry::add_material(const Material& material) {
  materials_.push_back(material);
  return {static_cast<std::uint32_t>(materials_.size() - 1)};
}

// The generator must not register meshes itself, since growing the list could move the entry held
// here. For the same reason the returned reference is good only until the next add_mesh.
const MeshData& AssetRegistry::mesh(MeshId id) const {
  Entry& e = meshes_[id.index < meshes_.size() ? id.index : 0];
  if (e.make) {
    e.mesh = e.make();
    e.make = nullptr;
  }
  return e.mesh;
}

// Slot 0 has no generator and counts as built, so the result is at least 1.
std::size_t AssetRegistry::built_count() const {
  std::size_t n = 0;
  for (const Entry& e : meshes_) n += e.make ? 0 : 1;
  return n;
}

const Material& AssetRegistry::material(MaterialId id) const {
  return id.index < materials_.size() ? materials_[id.index] : materials_[0];
}

}  // namespace furrow::looks
