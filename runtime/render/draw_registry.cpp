/*
 * Turns scene events into lists of things to draw. Events funnel through take, which picks
 * set_item, set_patch or keep by the component's type; items and plain lists are stored as
 * handles, which refresh turns into the pointers that callers read. Patches take another path:
 * chunk_for and field_of find or make their group, and patch_slots_ remembers where each instance
 * sits. Removal fills the gap with the last element, so list order is not kept, and the index maps
 * must be corrected in the same step.
 */
#include "runtime/render/draw_registry.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "runtime/core/scene_graph.h"

namespace furrow::render {

namespace {

// Floor rather than truncation keeps negatives in range too: -0.25 gives 0.75.
float fraction(float v) {
  return v - std::floor(v);
}

// One counter serves all registries of the process, so two of them do not hand out the same
// number. It starts at 1, which sets a given version apart from the 0 that fields start with.
std::uint64_t next_version() {
  static std::uint64_t counter = 0;
  return ++counter;
}

}  // namespace

// Subscribes before refreshing, so whatever is reported during the subscription is already held
// when the first lists are built.
DrawRegistry::DrawRegistry(runtime::SceneGraph& graph) : graph_(graph) {
  graph_.add_listener(*this);
  refresh();
}

template <class T>
void DrawRegistry::keep(HeldList<T>& list, const T& item, bool live) {
  const runtime::Handle<T> h = graph_.handle_of(item);
  // Looking the handle up first makes a repeated event harmless: a live item is not added twice,
  // and dropping an absent one does nothing.
  auto it = std::find(list.held.begin(), list.held.end(), h);
  if (live && it == list.held.end()) list.held.push_back(h);
  if (!live && it != list.held.end()) {
    *it = list.held.back();
    list.held.pop_back();
  }
}

template <class T>
void DrawRegistry::resolve(HeldList<T>& list) {
  list.live.clear();
  // The predicate does two jobs in one pass: it fills live with what still resolves and has the
  // stale handles erased from held.
  std::erase_if(list.held, [&](runtime::Handle<T> h) {
    const T* item = graph_.resolve(h);
    if (item) list.live.push_back(item);
    return !item;
  });
}

// An item whose renderer no longer resolves is left out of items_ but stays in held_items_,
// because item_index_ stores positions there and erasing in this loop would shift them.
void DrawRegistry::refresh() {
  items_.clear();
  for (const HeldItem& held : held_items_)
    if (const MeshRenderer* renderer = graph_.resolve(held.renderer))
      items_.push_back({renderer, graph_.resolve(held.wheel), graph_.resolve(held.pose),
                        graph_.resolve(held.limb), graph_.resolve(held.dial)});
  resolve(lights_);
  resolve(atmospheres_);
  resolve(cameras_);
  resolve(emitters_);
  resolve(ribbons_);
  resolve(marks_);
  resolve(keep_outs_);
  resolve(grounds_);
  resolve(walls_);
}

// The graph is held by reference and called here, so it must outlive the registry.
DrawRegistry::~DrawRegistry() {
  graph_.remove_listener(*this);
}

void DrawRegistry::object_activity_changed(GameObject& object, bool active) {
  for (const auto& component : object.components()) take(*component, active);
}

void DrawRegistry::component_added(Component& component) {
  take(component, true);
}

void DrawRegistry::component_enabled_changed(Component& component) {
  // The renderer that stands for a patch's state is looked up first: its switch moves the patch
  // between the two lists and must not reach set_item.
  if (auto it = patch_by_state_.find(&component); it != patch_by_state_.end()) {
    move_patch(*it->second, component.enabled() ? 1 : 0);
    return;
  }
  // Only renderers come and go with their enabled flag. Lists filled by keep hold disabled
  // components too, so their readers test enabled() themselves, as the particle step does. A
  // renderer on an inactive object waits for the activity event, when take reads its flag.
  if (auto* renderer = dynamic_cast<const MeshRenderer*>(&component))
    if (renderer->game_object().active_in_hierarchy()) set_item(*renderer, renderer->enabled());
}

// The first matching type wins, and types not named here are ignored, as are trigger boxes.
void DrawRegistry::take(Component& c, bool live) {
  if (auto* renderer = dynamic_cast<const MeshRenderer*>(&c)) {
    set_item(*renderer, live && renderer->enabled());
  } else if (auto* patch = dynamic_cast<const FieldPatchLook*>(&c)) {
    set_patch(*patch, live);
  } else if (auto* light = dynamic_cast<const Light*>(&c)) {
    keep(lights_, *light, live);
  } else if (auto* air = dynamic_cast<const Atmosphere*>(&c)) {
    keep(atmospheres_, *air, live);
  } else if (auto* camera = dynamic_cast<const Camera*>(&c)) {
    keep(cameras_, *camera, live);
  } else if (auto* emitter = dynamic_cast<const ParticleEmitter*>(&c)) {
    keep(emitters_, *emitter, live);
  } else if (auto* ribbon = dynamic_cast<const RibbonLook*>(&c)) {
    keep(ribbons_, *ribbon, live);
  } else if (auto* keep_out = dynamic_cast<const SightKeepOut*>(&c)) {
    keep(keep_outs_, *keep_out, live);
  } else if (auto* mark = dynamic_cast<const MapMark*>(&c)) {
    keep(marks_, *mark, live);
  } else if (auto* ground = dynamic_cast<const GroundShape*>(&c)) {
    keep(grounds_, *ground, live);
  } else if (auto* box = dynamic_cast<const BoxCollider*>(&c); box && !box->is_trigger()) {
    keep(walls_, *box, live);
  }
}

void DrawRegistry::set_item(const MeshRenderer& renderer, bool live) {
  const auto it = item_index_.find(&renderer);
  // Returns when the wanted state is already there, so below this line a removal has a valid
  // iterator and an addition is new.
  if (live == (it != item_index_.end())) return;
  if (!live) {
    const std::size_t i = it->second;
    item_index_.erase(it);
    // The last item moves into the gap and its index entry must follow: removing position 1 of 5
    // puts item 4 at 1. Without that its own later removal would hit the wrong entry.
    if (i + 1 != held_items_.size()) {
      held_items_[i] = held_items_.back();
      item_index_[graph_.resolve(held_items_[i].renderer)] = i;
    }
    held_items_.pop_back();
    return;
  }
  const GameObject& o = renderer.game_object();
  // A patch's own renderer is its state, shown through its chunk, not as an item.
  if (o.get_component<FieldPatchLook>()) return;
  // Recorded before the push_back, while the size still equals the position the item is about to
  // take.
  item_index_.emplace(&renderer, held_items_.size());
  auto handle = [this](const auto* c) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(c)>>;
    return c ? graph_.handle_of(*c) : runtime::Handle<T>{};
  };
  held_items_.push_back({graph_.handle_of(renderer), handle(o.get_component<WheelLook>()),
                         handle(o.get_component<AnimatorPose>()),
                         handle(o.get_component<LimbSwing>()),
                         handle(o.get_component<DialLook>())});
}

FieldCells& DrawRegistry::field_of(const FieldPatchLook& patch, Vec3 at) {
  const GameObject* parent = patch.game_object().parent();
  // Patches without a parent share the null key, and so one field.
  if (auto it = field_by_parent_.find(parent); it != field_by_parent_.end()) return *it->second;
  auto made = std::make_unique<FieldCells>();
  FieldCells& f = *made;
  f.far[0] = patch.far_when_off;
  f.far[1] = patch.far_when_on;
  f.material = patch.material;
  f.ground_y = at.y;
  // The grid is the field's own: the first patch's cell, spread over all its siblings once.
  const float step = std::max(patch.scale * 2, 0.1f);
  Vec3 lo = at, hi = at;
  if (parent)
    for (const GameObject* sibling : parent->children()) {
      const Vec3 p = sibling->transform().position();
      lo = {std::min(lo.x, p.x), lo.y, std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), hi.y, std::max(hi.z, p.z)};
    }
  f.cell_step = step;
  // The grid is shifted so that the first patch sits in the middle of a cell. With at.x 10, lo.x
  // 3, hi.x 15 and step 2 it starts at 10 - 1 - 8 = 1 and gets 9 columns, reaching 19, with room
  // past the last sibling.
  f.cells_x = at.x - step / 2 - step * std::ceil((at.x - lo.x) / step);
  f.cells_z = at.z - step / 2 - step * std::ceil((at.z - lo.z) / step);
  f.cols = static_cast<int>(std::ceil((hi.x + step / 2 - f.cells_x) / step)) + 1;
  f.rows = static_cast<int>(std::ceil((hi.z + step / 2 - f.cells_z) / step)) + 1;
  f.cells.assign(static_cast<std::size_t>(f.cols) * f.rows, 0);
  // First row past the end and last row -1 make an empty range, which the first mark_cell closes
  // to its own row.
  f.changed_rows[0] = f.rows;
  fields_.push_back(std::move(made));
  field_by_parent_.emplace(parent, &f);
  return f;
}

PatchInstance patch_instance(Vec3 at, float scale) {
  // The same spot gives the same h, so a patch looks alike each time it goes live. With h 0.7 the
  // turn is pi, the height 0.85 + 0.3 * 0.9 = 1.12 and the shade 0.9 + 0.2 * 0.1 = 0.92.
  const float h = fraction(std::sin(at.x * 12.9898f + at.z * 78.233f) * 43758.5453f);
  // Half turns only: a field's rows and furrows run one way across it, as they are sown.
  const float turn = std::floor(h * 2) * kPi;
  return {at.x,
          at.y,
          at.z,
          scale,
          std::cos(turn),
          std::sin(turn),
          0.85f + 0.3f * fraction(h * 7),
          0.9f + 0.2f * fraction(h * 13)};
}

PatchChunk& DrawRegistry::chunk_for(const FieldPatchLook& patch, Vec3 at) {
  // Floor keeps the squares on both sides of zero apart: x = -0.5 falls in square -1, where a
  // plain cast would put it in 0 with x = 0.5.
  const auto cx = static_cast<std::int64_t>(std::floor(at.x / kPatchChunkSide));
  const auto cz = static_cast<std::int64_t>(std::floor(at.z / kPatchChunkSide));
  const GameObject* field = patch.game_object().parent();
  std::uint64_t key = reinterpret_cast<std::uintptr_t>(field) * 0x9E3779B97F4A7C15ull;
  // The masks stop a negative square number from setting the upper bits of the key: -1 goes in as
  // 0xffffff.
  key ^= (static_cast<std::uint64_t>(cx) & 0xffffff) << 24 ^
         (static_cast<std::uint64_t>(cz) & 0xffffff);
  // Meshes and material are part of the key because a chunk carries one pair of meshes and one
  // material for its whole list.
  key ^= (static_cast<std::uint64_t>(patch.mesh_when_off.index) << 48) ^
         (static_cast<std::uint64_t>(patch.mesh_when_on.index) << 56) ^
         (static_cast<std::uint64_t>(patch.material.index) << 40);
  if (auto it = chunk_by_key_.find(key); it != chunk_by_key_.end()) return *it->second;
  auto chunk = std::make_unique<PatchChunk>();
  chunk->mesh[0] = patch.mesh_when_off;
  chunk->mesh[1] = patch.mesh_when_on;
  chunk->material = patch.material;
  chunk->field = &field_of(patch, at);
  chunk->low = chunk->high = at;
  chunk->version = next_version();
  chunk_set_ = next_version();
  PatchChunk& ref = *chunk;
  chunks_.push_back(std::move(chunk));
  chunk_by_key_.emplace(key, &ref);
  return ref;
}

void DrawRegistry::add_to_list(PatchChunk& chunk, int list, const FieldPatchLook& patch,
                               PatchInstance at) {
  // The slot is taken from the size before the push. instances and owners must grow together, as
  // one index serves both.
  patch_slots_[&patch] = {&chunk, list, chunk.instances[list].size()};
  chunk.instances[list].push_back(at);
  chunk.owners[list].push_back(&patch);
  mark_cell(*chunk.field, at, list ? 255 : 128);
  chunk.changed[list] = true;
  chunk.version = next_version();
}

// Leaves the removed patch's own entry in patch_slots_ pointing at its old place; the caller has
// to erase it, as set_patch does, or overwrite it through add_to_list, as move_patch does.
void DrawRegistry::remove_from_list(const PatchSlot& slot) {
  PatchChunk& chunk = *slot.chunk;
  auto& instances = chunk.instances[slot.list];
  auto& owners = chunk.owners[slot.list];
  // Clears the cell first: after the swap below, this index belongs to another patch.
  mark_cell(*chunk.field, instances[slot.index], 0);
  if (slot.index + 1 != instances.size()) {
    instances[slot.index] = instances.back();
    owners[slot.index] = owners.back();
    patch_slots_[owners[slot.index]].index = slot.index;
  }
  instances.pop_back();
  owners.pop_back();
  chunk.changed[slot.list] = true;
  chunk.version = next_version();
}

void DrawRegistry::mark_cell(FieldCells& field, const PatchInstance& at, std::uint8_t value) {
  const int col = static_cast<int>(std::floor((at.x - field.cells_x) / field.cell_step));
  const int row = static_cast<int>(std::floor((at.z - field.cells_z) / field.cell_step));
  // The grid is sized once, from where the siblings stood then, so a patch outside it gets no
  // cell, though its chunk still holds it.
  if (col < 0 || row < 0 || col >= field.cols || row >= field.rows) return;
  field.cells[static_cast<std::size_t>(row) * field.cols + col] = value;
  field.changed = true;
  field.changed_rows[0] = std::min(field.changed_rows[0], row);
  field.changed_rows[1] = std::max(field.changed_rows[1], row);
}

void DrawRegistry::set_patch(const FieldPatchLook& patch, bool live) {
  const auto it = patch_slots_.find(&patch);
  if (live == (it != patch_slots_.end())) return;
  if (!live) {
    // A copy, since the map entry is erased below while the chunk pointer is still needed.
    const PatchSlot slot = it->second;
    remove_from_list(slot);
    patch_slots_.erase(&patch);
    if (patch.state) patch_by_state_.erase(patch.state);
    FieldCells* field = slot.chunk->field;
    // The field's last patch is also the last of its chunk, so the chunk is dropped just below and
    // its pointer to the field goes with it. The lookup entries leave before the owning pointers.
    if (--field->patches == 0) {
      std::erase_if(field_by_parent_, [&](const auto& e) { return e.second == field; });
      std::erase_if(fields_, [&](const auto& f) { return f.get() == field; });
    }
    if (slot.chunk->instances[0].empty() && slot.chunk->instances[1].empty()) {
      std::erase_if(chunk_by_key_, [&](const auto& e) { return e.second == slot.chunk; });
      std::erase_if(chunks_, [&](const auto& c) { return c.get() == slot.chunk; });
      chunk_set_ = next_version();
    }
    return;
  }
  const Vec3 at = patch.game_object().transform().position();
  PatchChunk& chunk = chunk_for(patch, at);
  const float reach = patch.scale * 1.5f;
  // The bounds grow with each patch and do not shrink when one leaves, so culling may keep a chunk
  // slightly too long but does not cut off a live patch.
  chunk.low = {std::min(chunk.low.x, at.x - reach), std::min(chunk.low.y, at.y),
               std::min(chunk.low.z, at.z - reach)};
  chunk.high = {std::max(chunk.high.x, at.x + reach), std::max(chunk.high.y, at.y + 1.5f),
                std::max(chunk.high.z, at.z + reach)};
  if (patch.state) patch_by_state_[patch.state] = &patch;
  // Counted here and taken back on removal; the field lives as long as this stays above zero.
  ++chunk.field->patches;
  const int list = patch.state && patch.state->enabled() ? 1 : 0;
  add_to_list(chunk, list, patch, patch_instance(at, patch.scale));
}

void DrawRegistry::move_patch(const FieldPatchLook& patch, int list) {
  const auto it = patch_slots_.find(&patch);
  if (it == patch_slots_.end() || it->second.list == list) return;
  const PatchSlot slot = it->second;
  // Copied before the removal overwrites it, and reused as it is, so that switching a patch keeps
  // its turn, height and shade.
  const PatchInstance at = slot.chunk->instances[slot.list][slot.index];
  remove_from_list(slot);
  add_to_list(*slot.chunk, list, patch, at);
}

runtime::Handle<Camera> DrawRegistry::hold(const Camera& camera) const {
  return graph_.handle_of(camera);
}

const Camera* DrawRegistry::held(runtime::Handle<Camera> h) const {
  return graph_.resolve(h);
}

}  // namespace furrow::render
