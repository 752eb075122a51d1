/*
 * Turns the overlaps of one moment into entry and exit reports by comparing them with the contacts
 * held since the last update. A rebuild comes first: it files the mover handles, the static shapes
 * and the grid that the search reads. Each update then searches afresh, carries over or drops the
 * old contacts, and takes in the new ones. Handles are resolved again at each use, because a
 * report can change the scene midway.
 */
#include "runtime/physics/trigger_contacts.h"

#include <algorithm>

namespace furrow::runtime {

bool usable(const BoxCollider& box) {
  const GameObject& o = box.game_object();
  return box.enabled() && o.active_in_hierarchy() && !o.pending_destroy();
}

namespace {

const BoxCollider* usable(const SceneGraph& graph, Handle<BoxCollider> h) {
  const BoxCollider* box = graph.resolve(h);
  return box && runtime::usable(*box) ? box : nullptr;
}

GameObject* present(const SceneGraph& graph, Handle<GameObject> h) {
  GameObject* o = graph.resolve(h);
  return o && o->active_in_hierarchy() && !o->pending_destroy() ? o : nullptr;
}

}  // namespace

// Handles, shapes and bounds are filled in one order, so an index from the grid fits all three.
void TriggerContacts::rebuild(const SceneGraph& graph, std::vector<MoverBox> movers,
                              const std::vector<BoxCollider*>& static_triggers) {
  movers_ = std::move(movers);
  statics_.clear();
  static_shapes_.clear();
  std::vector<Bounds> bounds;
  for (const BoxCollider* box : static_triggers) {
    statics_.push_back(graph.handle_of(*box));
    static_shapes_.push_back(OrientedBox::of(*box));
    bounds.push_back(static_shapes_.back().bounds());
  }
  grid_.build(bounds);
  std::erase_if(held_, [&](const Contact& c) {
    return !graph.resolve(c.body) || !graph.resolve(c.mover) || !graph.resolve(c.other);
  });
}

void TriggerContacts::find(const SceneGraph& graph, std::vector<Contact>& out) {
  out.clear();
  const auto add = [&out](const Contact& c) {
    // The mover box is not compared, so the first box in mover order stands for its body.
    if (std::none_of(out.begin(), out.end(), [&](const Contact& o) { return o.same(c); }))
      out.push_back(c);
  };
  for (const MoverBox& m : movers_) {
    const BoxCollider* mover = usable(graph, m.box);
    if (!mover || mover->is_trigger()) continue;
    const OrientedBox shape = OrientedBox::of(*mover);
    grid_.query(shape.bounds(), candidates_);
    for (std::size_t i : candidates_) {
      // The filing is as old as the last rebuild, so whether the box is still a usable trigger is
      // asked now.
      const BoxCollider* other = usable(graph, statics_[i]);
      if (other && other->is_trigger() && overlap(shape, static_shapes_[i]))
        add({m.body, m.box, statics_[i]});
    }
    for (const MoverBox& zone : movers_) {
      if (zone.group == m.group) continue;
      const BoxCollider* box = usable(graph, zone.box);
      if (box && box->is_trigger() && overlap(shape, OrientedBox::of(*box)))
        add({m.body, m.box, zone.box});
    }
  }
}

void TriggerContacts::update(Runtime& rt) {
  const SceneGraph& graph = rt.graph();
  find(graph, now_);
  // Exits first, then entries, each in a fixed order; a script's answer to one report (a patch
  // harvested, an arrow hidden) is seen by the reports after it.
  const auto in = [](const std::vector<Contact>& list, const Contact& c) {
    return std::find_if(list.begin(), list.end(), [&](const Contact& o) { return o.same(c); });
  };
  const std::vector<Contact> before = std::move(held_);
  held_.clear();
  entries_.clear();
  for (const Contact& c : before) {
    const BoxCollider* other = usable(graph, c.other);
    GameObject* body = present(graph, c.body);
    if (!other || !body) continue;
    if (auto it = in(now_, c); it != now_.end()) {
      // The fresh contact replaces the old one: if box A leaves while box B of the same body still
      // touches, B takes over without an exit.
      held_.push_back(*it);
    } else if (usable(graph, c.mover)) {
      rt.report_trigger(*body, other->game_object(), false);
    }
  }
  for (const Contact& c : now_) {
    if (in(held_, c) != held_.end()) continue;
    const BoxCollider* other = usable(graph, c.other);
    GameObject* body = present(graph, c.body);
    // A contact passed over here is not held, so it can still enter at a later update.
    if (!usable(graph, c.mover) || !other || !body) continue;
    held_.push_back(c);
    entries_.push_back({c.mover, c.other});
    rt.report_trigger(*body, other->game_object(), true);
  }
}

}  // namespace furrow::runtime
