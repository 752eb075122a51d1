#pragma once
// Handles of the shared look assets: meshes and materials live in the runtime's asset registry
// for the whole process; components keep these small ids, never pointers into it.

#include <cstdint>

namespace furrow {

/// A mesh in the asset registry; the default id is "no mesh" and draws nothing.
struct MeshId {
  std::uint32_t index = 0;
  bool valid() const { return index != 0; }
  friend bool operator==(MeshId, MeshId) = default;
};

/// A material in the asset registry; the default id is the registry's plain white material.
struct MaterialId {
  std::uint32_t index = 0;
  friend bool operator==(MaterialId, MaterialId) = default;
};

}  // namespace furrow
