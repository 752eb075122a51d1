#pragma once
// Component state that the game's scripts read and write: physics flags, renderers, animators,
// sound sources and UI. Headless runs keep this state without drawing or playing anything.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/vehicle_layout.h"

namespace furrow {

class VehicleController;

/// A physics body. A kinematic body no longer takes part in the simulation.
class Rigidbody : public Component {
 public:
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic) { kinematic_ = kinematic; }
  /// Kilograms.
  float mass() const { return mass_; }
  void set_mass(float kg) { mass_ = kg; }
  /// A trolley's wheels, which the physics simulates and its looks draw; none given, it rolls on
  /// the small flatbed's.
  const VehicleSpec& wheels() const { return *wheels_; }
  void set_wheels(const VehicleSpec& wheels) { wheels_ = &wheels; }

 private:
  bool kinematic_ = false;
  float mass_ = 1000;
  const VehicleSpec* wheels_ = &kTrolleySpecs[0];
};

/// Base of the collision volumes. A disabled collider, or one on an inactive object, makes no
/// contact; a trigger reports entry and exit instead of colliding.
class Collider : public Component {
 public:
  bool is_trigger() const { return trigger_; }
  void set_trigger(bool trigger) { trigger_ = trigger; }

 private:
  bool trigger_ = false;
};

/// An axis-aligned box in the object's local frame, in metres.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void set_size(Vec3 size) { size_ = size; }
  Vec3 center() const { return center_; }
  void set_center(Vec3 center) { center_ = center; }

 private:
  Vec3 size_{1, 1, 1};
  Vec3 center_;
};

/// Its object's box collider is solid for the vehicle the object rides on, as the vehicle's
/// own box is, while the object is shown: what the vehicle carries reaching past its body (the
/// harvester's header ahead of the tractor, the plough behind it) stops at a fence. The box,
/// in its object's frame, is not turned by an animation of the object's model. Like the
/// vehicle's box it meets the triggers it reaches (a zone is reached by the header's tip).
class SolidPart : public Component {};

/// Draws the object's mesh while enabled: `mesh` in `material`, turned by `turn` and scaled by
/// `scale` in the object's frame. Without a mesh it draws nothing (a marker that only its collider
/// gives a place).
class MeshRenderer : public Component {
 public:
  MeshId mesh() const { return mesh_; }
  void set_mesh(MeshId mesh) { mesh_ = mesh; }
  MaterialId material() const { return material_; }
  void set_material(MaterialId material) { material_ = material; }
  Vec3 scale() const { return scale_; }
  void set_scale(Vec3 scale) { scale_ = scale; }
  /// Turns the mesh in the object's frame (before the scale): a gate across the road.
  Quat turn() const { return turn_; }
  void set_turn(Quat turn) { turn_ = turn; }
  /// Whether it throws a shadow in the sun.
  bool casts_shadow() const { return casts_shadow_; }
  void set_casts_shadow(bool casts) { casts_shadow_ = casts; }

 private:
  MeshId mesh_;
  MaterialId material_;
  Vec3 scale_{1, 1, 1};
  Quat turn_;
  bool casts_shadow_ = true;
};

/// A named picture; drawing resolves the name to a texture.
struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// Draws a sprite while enabled.
class SpriteRenderer : public Component {
 public:
  const Sprite& sprite() const { return sprite_; }
  void set_sprite(Sprite sprite) { sprite_ = std::move(sprite); }

 private:
  Sprite sprite_;
};

/// A ribbon through a list of world points.
class LineRenderer : public Component {
 public:
  int position_count() const { return static_cast<int>(points_.size()); }
  /// Grows with points at the origin, or drops points from the end.
  void set_position_count(int count) { points_.resize(count < 0 ? 0 : count); }
  Vec3 position(int index) const { return points_.at(index); }
  void set_position(int index, Vec3 point) { points_.at(index) = point; }
  float start_width() const { return start_width_; }
  void set_start_width(float width) { start_width_ = width; }
  float end_width() const { return end_width_; }
  void set_end_width(float width) { end_width_ = width; }

 private:
  std::vector<Vec3> points_;
  float start_width_ = 1;
  float end_width_ = 1;
};

/// A set of animation states and transitions; the scene owns it, animators point at it.
struct AnimatorController {
  std::string name;
};

/// Plays the states of its controller, driven by named parameters.
class Animator : public Component {
 public:
  /// A parameter that was never set reads false.
  bool get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void set_bool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
    ++sets_;
    if (value) last_raised_ = name;
  }
  /// Counts the calls of set_bool: each is a move of what it animates (the arm goes up or down).
  unsigned sets() const { return sets_; }
  /// The parameter most recently set to true ("" before any): what the animation shows.
  const std::string& last_raised() const { return last_raised_; }
  const AnimatorController* controller() const { return controller_; }
  void set_controller(const AnimatorController* controller) { controller_ = controller; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::string last_raised_;
  const AnimatorController* controller_ = nullptr;
  unsigned sets_ = 0;
};

/// A sound: a named clip from the sound library, played once or looped. A source is heard while
/// it plays, is enabled and its object is active in the hierarchy; the master volume scales every
/// source. A clip that is not looped stops by itself at its end.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /// Starts the clip from its beginning, also when it is already playing.
  void play() {
    playing_ = true;
    ++starts_;
  }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }

  /// Set by the scene builders: which clip, how loud (0..1), how fast (1 = as recorded).
  const std::string& clip() const { return clip_; }
  void set_clip(std::string clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void set_volume(float volume) { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
  float pitch() const { return pitch_; }
  void set_pitch(float pitch) { pitch_ = pitch < 0.05f ? 0.05f : pitch; }

  /// The source plays from the start each time its cue fires: an Animator's cue fires when one of
  /// its parameters is set (a move), a Text's when the number it shows grows (a coin counter),
  /// any other component's when it comes on (enabled, on an object active in the hierarchy). A
  /// source cued by itself plays whenever its own object is shown.
  const Component* cue() const { return cue_; }
  void set_cue(const Component* cue) { cue_ = cue; }
  void set_play_on_enable() { cue_ = this; }

  /// A count that cues the source each time it grows (the gears changed, a gate passed).
  using CueCount = std::function<long long()>;
  void set_cue_count(CueCount count) { cue_count_ = std::move(count); }
  const CueCount& cue_count() const { return cue_count_; }

  /// How much of a followed sound is heard now: none at 0, as made at 1, at `pitch` times its pace.
  struct Heard {
    float level = 0;
    float pitch = 1;
  };
  /// Asked once a frame with the frame's game seconds.
  using Follow = std::function<Heard(float game_dt)>;
  /// Makes the source follow what goes on in the scene (tyres rolling, a plough in the soil): it
  /// plays while the answer's level is above 0, at its volume times that level and its pitch
  /// times the answer's.
  void follow(Follow follow) { follow_ = std::move(follow); }
  const Follow& followed() const { return follow_; }

  /// Makes the source the running engine of `vehicle`: it loops while the engine runs (after
  /// `starter`, the starting sound, has finished), its pitch and loudness rising with speed and
  /// with the load of speeding up.
  void follow_engine(const VehicleController* vehicle, const AudioSource* starter) {
    engine_ = vehicle;
    starter_ = starter;
  }
  const VehicleController* engine() const { return engine_; }
  const AudioSource* starter() const { return starter_; }

  /// Counts the calls of play(), so that a replay of a playing clip restarts it.
  unsigned starts() const { return starts_; }
  /// Unique for the process: a new source never takes an old one's sound state.
  unsigned long long id() const { return id_; }

 private:
  std::string clip_;
  const Component* cue_ = nullptr;
  const VehicleController* engine_ = nullptr;
  const AudioSource* starter_ = nullptr;
  CueCount cue_count_;
  Follow follow_;
  float volume_ = 1;
  float pitch_ = 1;
  unsigned starts_ = 0;
  unsigned long long id_;
  bool playing_ = false;
  bool loop_ = false;
};

/// UI picture.
class Image : public Component {
 public:
  const Sprite& sprite() const { return sprite_; }
  void set_sprite(Sprite sprite) { sprite_ = std::move(sprite); }

 private:
  Sprite sprite_;
};

/// UI text.
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

/// UI progress bar or slider; the value is kept within its range.
class Slider : public Component {
 public:
  float value() const { return value_; }
  void set_value(float v) { value_ = v < min_ ? min_ : (v > max_ ? max_ : v); }
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  /// Sets the range and clamps the value into it.
  void set_range(float min, float max) {
    min_ = min;
    max_ = max;
    set_value(value_);
  }

 private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
};

struct OperationInfo;

/// UI button. Each binding calls one public operation of a script when the button is pressed,
/// released, or clicked (a press followed by a release). An inactive or disabled button ignores
/// the pointer.
class Button : public Component {
 public:
  enum class Event { click, press, release };

  /// Binds `operation` of `target`; a name missing from the script's table is a scene fault
  /// and aborts the build.
  void bind(Event event, Script& target, std::string_view operation);

  /// The pointer goes down on the button: runs its press bindings.
  void press();
  /// The pointer comes up: runs its release bindings, then its click bindings if it was down.
  void release();
  /// The pointer slid off while down: runs its release bindings, and no click.
  void cancel();

  /// Whether a binding for `event` calls CLASS.OPERATION.
  bool is_bound_to(std::string_view script_class, std::string_view operation, Event event) const;
  /// Whether the pointer can reach the button now.
  bool interactable() const;
  /// The CLASS.OPERATION names its bindings call, in binding order.
  std::vector<std::string> bound_operations() const;

 private:
  struct Binding {
    Event event;
    Script* target;
    const OperationInfo* operation;
  };
  void run(Event event);
  std::vector<Binding> bindings_;
  bool down_ = false;
};

}  // namespace furrow
