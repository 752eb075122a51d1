#pragma once
// A trolley's load on Bullet: each Cargo child of the trolley is a box resting on the bed (the
// top of the trolley's box). While the trolley runs smoothly the load rides with it, costing
// nothing; a jolt, a hard sway or a tilt throws it loose, and then each piece is a body of its
// own in the vehicles' collision group that slides and tumbles on the bed, can be thrown off
// and lies where it fell; one that settles on the bed rides again, leaning on what stopped it
// while the sway keeps pushing it there (a long hard turn does not keep it sliding). The pieces
// start where their objects stand when the trolley's body is made, go back there when the trolley
// is put somewhere (a level begun again), and write their poses back to their objects. A water load
// (the tanker's) sloshes instead: a damped swing of its surface along and across the tank, driven
// by the trolley's acceleration, that slops water out while it rises past the hatch.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "runtime/core/handle.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/bullet_world.h"

namespace furrow::runtime {

/// A piece's own friction: on the trolley's bed, and on another piece, the product with theirs
/// holds (about 0.22 either way: a load shifts in a hard turn, not in a gentle one).
inline constexpr float kCargoFriction = 0.6f;

class TrolleyLoad {
 public:
  /// The pieces of `trolley`'s load: its direct children that carry Cargo, a box collider and a
  /// Rigidbody, present in the scene.
  TrolleyLoad(BulletWorld& world, SceneGraph& graph, GameObject& trolley);
  ~TrolleyLoad();
  TrolleyLoad(const TrolleyLoad&) = delete;
  TrolleyLoad& operator=(const TrolleyLoad&) = delete;

  /// Every piece back on the bed where it started, riding.
  void reload(const GameObject& trolley);
  /// After a step: `trolley` moving at `velocity` and turning at `spin` (world, rad/s), jolted
  /// or not (a knock, a jack-knife). Throws the load loose or lets settled pieces ride again,
  /// and sloshes a water load.
  void ride(const GameObject& trolley, Vec3 velocity, Vec3 spin, bool jolted, float dt);
  void set_frozen(bool frozen);
  /// Puts each piece's object where its body is, in the trolley's frame.
  void write_back(const GameObject& trolley);
  /// The share of the pieces still on the bed: over the trolley's box, no lower than its top.
  float share_on_board(const GameObject& trolley) const;
  std::size_t size() const { return pieces_.size() + (water_ ? 1 : 0); }
  /// The pieces that are bodies of their own now.
  std::size_t loose_count() const;
  void hash_into(const std::function<void(float)>& mix) const;

 private:
  struct Piece;
  void slosh(Vec3 velocity, Quat rotation, float dt);
  /// Makes riding pieces bodies of their own: every one, or those the sway now shifts.
  void throw_loose(const Transform& t, Vec3 velocity, Vec3 spin, bool every_piece);
  /// Where the trolley stands, with the rotation back into its own frame.
  struct Frame {
    Vec3 position;
    Quat back;
  };
  static Frame frame_of(const GameObject& trolley);
  bool on_bed(const Frame& trolley, const Piece& p) const;
  /// The water's surface: how far it stands up at the tank's end and side over its level at
  /// rest, metres, and how fast that changes; the share of it still in the tank.
  struct Water {
    Handle<GameObject> hatch;
    float along = 0, across = 0;
    float along_rate = 0, across_rate = 0;
    float share = 1;
    Vec3 last_velocity;
    bool moving = false;
  };
  BulletWorld& world_;
  SceneGraph& graph_;
  std::vector<std::unique_ptr<Piece>> pieces_;
  std::optional<Water> water_;
  /// The trolley's box, whose top is the bed: half its size and its centre, in its frame.
  struct Bed {
    Vec3 half, centre;
  };
  std::optional<Bed> bed_;
  /// The trolley's smoothed sway in its own frame, and its velocity after the last step.
  Vec3 sway_;
  Vec3 last_velocity_;
  bool swaying_ = false;
};

}  // namespace furrow::runtime
