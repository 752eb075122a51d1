#pragma once
// The process's look assets: meshes and materials, made once by the project's own generators
// and kept for the whole run, so a handle never goes stale. The look kit (look_kit.h) fills it;
// the renderer reads them by handle. A mesh is registered with its generator and built when it
// is first read, so the models of levels never shown (all twenty are in the level scene) take no
// memory. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/looks.h"
#include "runtime/looks/mesh_builder.h"

namespace furrow::looks {

/// The generated pictures a material can carry (textures.h makes them).
enum class Texture { none, grass, road, soil, planks, straw };

struct Material {
  /// Multiplies the vertex colours and the texture.
  Colour tint;
  Texture texture = Texture::none;
  /// The texture is laid on the ground from world x and z, `world_uv_m` metres per repeat,
  /// instead of the mesh's own uv; 0 uses the mesh's uv.
  float world_uv_m = 0;
  /// Repeats of the texture per unit of the mesh's own uv (a box's uv runs in metres).
  float uv_scale = 1;
  /// Light of its own, added after shading (lamps, the finish flags).
  Colour emission{0, 0, 0};
  /// Below 1 it is drawn see-through after everything solid (cab glass, zones).
  float opacity = 1;
  /// A glint of the sun: 0 for matt paint, up to 1 for glass and metal.
  float shine = 0;
  /// Moved by the wind at the top (crops, leaves), metres at 1 m height.
  float sway = 0;
};

class AssetRegistry {
 public:
  /// The process's registry.
  static AssetRegistry& get();

  /// Registers a mesh that `make` builds on the first read.
  MeshId add_mesh(std::function<MeshData()> make);
  /// Draws `distant` for `full` wherever it is seen from further than `beyond_m`: fewer faces
  /// where they could no longer be told apart. An empty `distant` draws nothing there. A
  /// stand-in may have its own, further off.
  void set_distant(MeshId full, MeshId distant, float beyond_m);
  /// What stands for `full` from further than `beyond_m`; `full` itself, never, without one.
  struct Distant {
    MeshId mesh;
    float beyond_m;
  };
  Distant distant(MeshId full) const;
  /// What is drawn for `full` seen from `distance_m`: it, or a stand-in of it, or of that.
  MeshId shown_at(MeshId full, float distance_m) const;
  MaterialId add_material(const Material& material);

  /// The mesh of `id`, built now if this is its first read; an invalid or unknown id gives the
  /// empty mesh.
  const MeshData& mesh(MeshId id) const;
  /// The material of `id`; an unknown id gives the plain white material.
  const Material& material(MaterialId id) const;
  std::size_t mesh_count() const { return meshes_.size(); }
  std::size_t material_count() const { return materials_.size(); }
  /// How many meshes have been built so far.
  std::size_t built_count() const;

 private:
  struct Entry {
    /// Empty once built.
    std::function<MeshData()> make;
    MeshData mesh;
    Distant distant;
  };
  AssetRegistry();
  mutable std::vector<Entry> meshes_;
  std::vector<Material> materials_;
};

}  // namespace furrow::looks
