// Bodies of the scene-object classes of platform/object.h and platform/script.h.

#include <algorithm>

#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/core/scheduler.h"

namespace furrow {

namespace {
// Aborts when no runtime is running, so the functions below that use it need one.
runtime::Runtime& rt() {
  return runtime::Runtime::running();
}
}  // namespace

// -- Transform ------------------------------------------------------------------------------------

Vec3 Transform::position() const {
  // World values are not stored but worked out by recursing up to the root, so moving a parent
  // moves its children at once and the cost grows with depth.
  const GameObject* parent = owner_->parent();
  if (!parent) return local_position_;
  const Transform& p = parent->transform();
  return p.position() + p.rotation().rotate(local_position_);
}

void Transform::set_position(Vec3 world) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    local_position_ = world;
    return;
  }
  const Transform& p = parent->transform();
  // Undoes position(): with an unrotated parent at (1,0,0), world (3,0,0) is stored as (2,0,0).
  local_position_ = p.rotation().inverse().rotate(world - p.position());
}

Quat Transform::rotation() const {
  const GameObject* parent = owner_->parent();
  return parent ? parent->transform().rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(Quat world) {
  const GameObject* parent = owner_->parent();
  // Multiplying by the parent's inverse on the left cancels the parent * local product in
  // rotation().
  local_rotation_ = parent ? parent->transform().rotation().inverse() * world : world;
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  const float len = axis.length();
  // A zero axis gives no direction and would divide by zero below, so the call does nothing.
  if (len == 0) return;
  const Quat turn = Quat::angle_axis(degrees, axis * (1.0f / len));
  // Turns the offset from the point, then the object itself: a half turn about y around (1,0,0)
  // takes (3,0,0) to (-1,0,0), as the offset (2,0,0) becomes (-2,0,0).
  set_position(point + turn.rotate(position() - point));
  set_rotation(turn * rotation());
}

// -- Component
// --------------------------------------------------------------------------------------

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the notifications so that both see the new state. A component without an owner has
  // no graph to tell.
  enabled_ = enabled;
  if (owner_) owner_->graph_->component_enabled_changed(*this);
  enabled_changed();
}

// -- GameObject
// -------------------------------------------------------------------------------------

GameObject::GameObject(runtime::SceneGraph* graph, runtime::Scene* scene, std::string name,
                       GameObject* parent)
    : graph_(graph), scene_(scene), name_(std::move(name)), parent_(parent) {}

GameObject::~GameObject() {
  graph_->release(*this);
}

void GameObject::set_active(bool active) {
  graph_->set_active(*this, active);
}

GameObject* GameObject::find_child(std::string_view name) const {
  // Looks at direct children only and returns the first match, whether active or not.
  for (GameObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

GameObject& GameObject::create_child(std::string name) {
  return graph_->create(std::move(name), this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  graph_->attach(*this, std::move(component));
}

void GameObject::dont_destroy_on_load() {
  survives_loads_ = true;
  graph_->make_survivor(*this);
}

GameObject& create_object(std::string name) {
  return rt().graph().create(std::move(name), nullptr);
}

void destroy(GameObject& object) {
  // Only requests destruction; the frame loop sweeps destroyed objects after its present steps,
  // and is_live is already false for scripts on an object pending destruction.
  rt().graph().request_destroy(object);
}

// -- Script
// -----------------------------------------------------------------------------------------

bool Script::is_live() const {
  return live_ && !game_object().pending_destroy();
}

void Script::start_sequence(Sequence sequence) {
  rt().scheduler().start_sequence(*this, sequence.release());
}

void Script::invoke(std::string_view name, float seconds, std::function<void()> fn) {
  // The due time is fixed now in game time, so a changed time scale alters the real wait: 0.15 s
  // asked at game time 2 s falls due at 2.15 s.
  rt().scheduler().invoke(*this, name, rt().game_ns() + detail::seconds_to_ns(seconds),
                          std::move(fn));
}

void Script::cancel_invoke(std::string_view name) {
  rt().scheduler().cancel_invoke(*this, name);
}

void Script::enabled_changed() {
  rt().graph().script_enabled_changed(*this);
}

// -- Sequence clocks
// --------------------------------------------------------------------------------

namespace detail {
std::int64_t clock_now_ns(Clock clock) {
  return clock == Clock::game ? rt().game_ns() : rt().real_ns();
}
// For 0.15f the product rounds to 150000 microseconds, giving exactly 150000000 ns; anything under
// half a microsecond becomes 0.
std::int64_t seconds_to_ns(float seconds) {
  // Through whole microseconds: 0.15f is 0.150000006 s, and the game means 0.15 s.
  return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) * 1000;
}
}  // namespace detail

}  // namespace furrow
