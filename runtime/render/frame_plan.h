#pragma once
// The CPU half of drawing a frame, with no GL: the moving parts are advanced (wheels roll with
// the ground they cover, the arm eases towards what its animator last asked, the driver's limbs
// swing with his steps, particles fly), then the live items are culled against the view and the
// sun's shadow box and grouped by mesh and material, each group one instanced draw. The patch
// chunks that meet the view are listed as they are; their instances live with the registry.

#include <cstddef>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/render/camera.h"
#include "runtime/render/draw_registry.h"

namespace furrow::render {

/// Planes of a view's box, to drop what lies wholly outside it.
class Frustum {
 public:
  explicit Frustum(const Mat4& view_proj);
  bool sphere_visible(Vec3 centre, float radius) const;
  bool box_visible(Vec3 low, Vec3 high) const;

 private:
  float planes_[6][4];
};

/// One instanced draw: `count` model matrices from instance `first` of the plan.
struct DrawRange {
  MeshId mesh;
  MaterialId material;
  std::size_t first = 0;
  std::size_t count = 0;
};

struct FramePlan {
  /// Model matrices, 16 floats each, column-major.
  std::vector<float> instances;
  std::vector<DrawRange> opaque;
  std::vector<DrawRange> transparent;
  /// What throws a shadow and moved since the last frame, and what stood still: the sun's map
  /// of the still casters is kept, and drawn again only when `still_shadow_key` changes.
  std::vector<DrawRange> shadow;
  std::vector<DrawRange> still_shadow;
  std::uint64_t still_shadow_key = 0;
  /// Where the moving casters fall on the sun's map, 0..1 across it: the part of it that their
  /// shadows change. Empty (low above high) when nothing moves.
  struct Footprint {
    float low[2] = {1, 1};
    float high[2] = {0, 0};
    bool empty() const { return low[0] > high[0] || low[1] > high[1]; }
  } moving_footprint;
  /// The patch chunks in view, nearest first.
  std::vector<const PatchChunk*> chunks;
  std::vector<const FieldCells*> fields;
  /// Live particles, 8 floats each: x, y, z, size, r, g, b, a.
  std::vector<float> particles;
  void clear();
};

/// A run's ghost: the live subtree of `root` drawn again with `root` standing at `at`, turned
/// by `turn`, see-through at `opacity` (0 to 1) and throwing no shadow. It is only drawn: it
/// touches and triggers nothing. A part under a deeper ghost's root follows that one (a trolley
/// hitched inside the tractor's subtree). Its wheels are its own: they roll by `rolled_m`, the
/// metres it has travelled, and the steered ones turn by `steer_degrees`, whatever the live
/// rig's do. The subtrees of `leave_out` (what the live rig carries that the run did not show:
/// its implement, the cab's inside) are not drawn in it.
struct Ghost {
  const GameObject* root = nullptr;
  Vec3 at;
  Quat turn;
  float opacity = 0.4f;
  float rolled_m = 0;
  float steer_degrees = 0;
  std::span<const GameObject* const> leave_out;
};

class FramePlanner {
 public:
  /// Moves the animated parts and the particles on by `game_dt` seconds.
  void advance(const DrawRegistry& registry, float game_dt);
  /// Fills `out` with what `view_proj` sees; with `shadow_view_proj`, also what throws a
  /// shadow inside the sun's box, parted into what moved since the last such call and what
  /// stood still.
  void collect(const DrawRegistry& registry, const Mat4& view_proj, const Mat4* shadow_view_proj,
               FramePlan& out, std::span<const Ghost> ghosts = {});

 private:
  struct Wheel {
    float degrees = 0;
    Vec3 last;
    bool seen = false;
  };
  struct Swing {
    float travelled = 0;
    float weight = 0;
    Vec3 last;
    bool seen = false;
  };
  struct Particle {
    Vec3 at, velocity;
    float age, life;
    bool alt;
  };
  struct Spray {
    std::vector<Particle> live;
    float owed = 0;
    bool seen = false;
  };
  /// The object's world matrix with its part's own motion; a ghost's wheels roll and steer
  /// by `ghost`'s own.
  Mat4 model_of(const DrawItem& item, const Ghost* ghost = nullptr) const;
  void advance_particles(const DrawRegistry& registry, float dt);

  std::unordered_map<const MeshRenderer*, Wheel> wheels_;
  /// How far each posed part is lowered, 0 to 1.
  std::unordered_map<const MeshRenderer*, float> poses_;
  std::unordered_map<const MeshRenderer*, Swing> swings_;
  std::unordered_map<const ParticleEmitter*, Spray> sprays_;
  struct LastModel {
    Mat4 model;
    bool seen = false;
  };
  /// Each caster's world matrix at the last shadowed collect, to tell what stood still.
  std::unordered_map<const MeshRenderer*, LastModel> last_models_;
  std::uint32_t random_ = 12345;
  // Kept between frames so that planning allocates nothing once warm.
  std::unordered_map<std::uint64_t, std::vector<Mat4>> opaque_groups_, transparent_groups_,
      shadow_groups_, still_shadow_groups_;
  std::vector<std::pair<float, const PatchChunk*>> chunk_depths_;
};

/// A rotation and translation as a matrix.
Mat4 rigid(Vec3 position, Quat rotation);

}  // namespace furrow::render
