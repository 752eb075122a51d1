#pragma once
// What the renderer may draw, kept in step with the scene graph's change events, so that a frame
// touches only what is live: the mesh renderers of active objects, the patches of active fields
// (in chunks, each with two lists of instances: renderer off and renderer on), and the few
// lights, cameras, emitters, ribbons and solid boxes that are live. Inactive levels cost nothing
// per frame; a patch that is worked moves from one list to the other and marks its chunk for
// upload, and nothing else changes.
//
// Component types are told apart once, when an event arrives; the frame itself never casts or
// looks up a name. Items, lights, cameras, emitters, ribbons and walls are held by handle and
// resolved once a frame (refresh()); an object that goes inactive or is destroyed is reported
// first and its entries leave at once, and a handle gone stale all the same is dropped, never
// followed. Patches are kept by their chunk, which the patch's events alone change.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/components.h"
#include "platform/ground.h"
#include "platform/looks.h"
#include "runtime/core/handle.h"
#include "runtime/core/scene_listener.h"

namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::render {

/// A mesh renderer with the moving-part components of its object.
struct DrawItem {
  const MeshRenderer* renderer = nullptr;
  const WheelLook* wheel = nullptr;
  const AnimatorPose* pose = nullptr;
  const LimbSwing* limb = nullptr;
  const DialLook* dial = nullptr;
};

/// One patch as the GPU takes it: where it stands and its size, then how it differs from its
/// neighbours so that a field does not read as one tile repeated (a half turn or none, as
/// cosine and sine, its stalks' height and its shade), fixed by where it stands.
struct PatchInstance {
  float x, y, z, scale;
  float turn_cos, turn_sin, height, shade;
};

/// The instance of a patch of `scale` standing at `at`.
PatchInstance patch_instance(Vec3 at, float scale);

/// A whole field as it reads from afar: one square over a grid of cells, a byte a patch: 0 no
/// patch, 128 its renderer off, 255 on. One draw for the field, whatever its size.
struct FieldCells {
  Colour far[2];
  MaterialId material;
  float cells_x = 0, cells_z = 0, cell_step = 2, ground_y = 0;
  int cols = 0, rows = 0;
  std::vector<std::uint8_t> cells;
  /// Set when a cell changed since the GPU last took the grid, with the first and last row that
  /// did; the renderer clears them.
  bool changed = true;
  int changed_rows[2] = {0, -1};
  std::size_t patches = 0;
};

/// Patches are grouped in squares of this side, so that culling drops the far parts of a big
/// field, a worked patch re-uploads one square's list, not the field's, and only the squares
/// close to the eye draw their patches in full.
constexpr float kPatchChunkSide = 8.0f;

/// The live patches of one field inside one square of the ground.
struct PatchChunk {
  MeshId mesh[2];  // [0] renderer off, [1] renderer on
  MaterialId material;
  FieldCells* field = nullptr;
  std::vector<PatchInstance> instances[2];
  std::vector<const FieldPatchLook*> owners[2];
  /// Set when a list changed since the GPU last took it; the renderer clears it.
  bool changed[2] = {true, true};
  Vec3 low, high;
  /// Counts changes, for the GPU copy to notice a chunk it has not seen.
  std::uint64_t version = 0;
};

class DrawRegistry : public runtime::SceneListener {
 public:
  /// Subscribes to `graph` and takes in what is live now.
  explicit DrawRegistry(runtime::SceneGraph& graph);
  ~DrawRegistry() override;
  DrawRegistry(const DrawRegistry&) = delete;
  DrawRegistry& operator=(const DrawRegistry&) = delete;

  /// Resolves the held handles into this frame's lists below; call once a frame, before reading
  /// them. The lists stay valid until the scene next changes.
  void refresh();

  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<std::unique_ptr<PatchChunk>>& chunks() const { return chunks_; }
  /// Changes whenever a chunk is made or dropped, and differs between registries, so that a GPU
  /// copy need not look for gone chunks every frame.
  std::uint64_t chunk_set() const { return chunk_set_; }
  const std::vector<std::unique_ptr<FieldCells>>& fields() const { return fields_; }
  const std::vector<const Light*>& lights() const { return lights_.live; }
  const std::vector<const Atmosphere*>& atmospheres() const { return atmospheres_.live; }
  const std::vector<const Camera*>& cameras() const { return cameras_.live; }
  const std::vector<const ParticleEmitter*>& emitters() const { return emitters_.live; }
  const std::vector<const RibbonLook*>& ribbons() const { return ribbons_.live; }
  const std::vector<const SightKeepOut*>& keep_outs() const { return keep_outs_.live; }
  const std::vector<const MapMark*>& marks() const { return marks_.live; }
  /// The live lands; the first is the ground a camera keeps above (none: the plane y = 0).
  const std::vector<const GroundShape*>& grounds() const { return grounds_.live; }
  /// Solid boxes a camera must not pass through.
  const std::vector<const BoxCollider*>& walls() const { return walls_.live; }
  std::size_t patch_count() const { return patch_slots_.size(); }
  /// A hold on a camera across frames, and the camera it holds (null once that one is gone,
  /// even if a new one of a reloaded level took its place).
  runtime::Handle<Camera> hold(const Camera& camera) const;
  const Camera* held(runtime::Handle<Camera> h) const;

  void object_activity_changed(GameObject& object, bool active) override;
  void component_added(Component& component) override;
  void component_enabled_changed(Component& component) override;

 private:
  struct HeldItem {
    runtime::Handle<MeshRenderer> renderer;
    runtime::Handle<WheelLook> wheel;
    runtime::Handle<AnimatorPose> pose;
    runtime::Handle<LimbSwing> limb;
    runtime::Handle<DialLook> dial;
  };
  template <class T>
  struct HeldList {
    std::vector<runtime::Handle<T>> held;
    std::vector<const T*> live;
  };
  template <class T>
  void keep(HeldList<T>& list, const T& item, bool live);
  template <class T>
  void resolve(HeldList<T>& list);
  struct PatchSlot {
    PatchChunk* chunk;
    int list;
    std::size_t index;
  };
  void take(Component& component, bool live);
  void set_item(const MeshRenderer& renderer, bool live);
  void set_patch(const FieldPatchLook& patch, bool live);
  void move_patch(const FieldPatchLook& patch, int list);
  PatchChunk& chunk_for(const FieldPatchLook& patch, Vec3 at);
  void add_to_list(PatchChunk& chunk, int list, const FieldPatchLook& patch, PatchInstance at);
  void remove_from_list(const PatchSlot& slot);
  static void mark_cell(FieldCells& field, const PatchInstance& at, std::uint8_t value);
  FieldCells& field_of(const FieldPatchLook& patch, Vec3 at);

  runtime::SceneGraph& graph_;
  std::vector<HeldItem> held_items_;
  std::vector<DrawItem> items_;
  std::unordered_map<const MeshRenderer*, std::size_t> item_index_;
  std::uint64_t chunk_set_ = 0;
  std::vector<std::unique_ptr<PatchChunk>> chunks_;
  std::unordered_map<std::uint64_t, PatchChunk*> chunk_by_key_;
  std::vector<std::unique_ptr<FieldCells>> fields_;
  std::unordered_map<const GameObject*, FieldCells*> field_by_parent_;
  std::unordered_map<const FieldPatchLook*, PatchSlot> patch_slots_;
  std::unordered_map<const Component*, const FieldPatchLook*> patch_by_state_;
  HeldList<Light> lights_;
  HeldList<Atmosphere> atmospheres_;
  HeldList<Camera> cameras_;
  HeldList<ParticleEmitter> emitters_;
  HeldList<RibbonLook> ribbons_;
  HeldList<SightKeepOut> keep_outs_;
  HeldList<MapMark> marks_;
  HeldList<GroundShape> grounds_;
  HeldList<BoxCollider> walls_;
};

}  // namespace furrow::render
