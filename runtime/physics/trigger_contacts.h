#pragma once
// Trigger contacts: turns box overlaps into the entries and exits that the game's scripts hear.
//
// A contact needs a solid box on a mover and a trigger box: a static one anywhere in the scene,
// or one carried by the other group of movers (the tractor's entry zone meets the walker). Two
// triggers never meet, so the entry zone does not touch the field patches. A solid box reports
// for the body it belongs to: a box on the tractor or on one of its children (the lowered
// implement that sweeps the patches) reports as the tractor, a trolley's as the trolley, the
// walker's as the walker; one body touching one trigger with two boxes is one contact.
//
// Static trigger boxes are filed in a uniform grid once per rebuild and are assumed not to move,
// so the cost of a step does not grow with their number. Boxes and bodies are held by handle:
// one destroyed is simply gone, even when a new one takes its memory in the same frame. Each
// contact that begins is reported as an entry, each that ends as an exit. A contact whose trigger
// or body went inactive or was destroyed, or whose boxes were all disabled, is forgotten without an
// exit: hiding the walker as the driver climbs in leaves the entry zone's flag set, and a harvested
// patch (its collider off) does not report the tractor leaving it.

#include <cstddef>
#include <vector>

#include "platform/components.h"
#include "runtime/core/handle.h"
#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/oriented_box.h"
#include "runtime/physics/trigger_grid.h"

namespace furrow::runtime {

struct MoverBox {
  Handle<BoxCollider> box;
  /// The object whose scripts hear this box's contacts.
  Handle<GameObject> body;
  /// 0 the tractor and what it carries, 1 the walker.
  int group;
};

class TriggerContacts {
 public:
  /// Files the boxes of a scene. Contacts whose boxes are still there are kept.
  void rebuild(const SceneGraph& graph, std::vector<MoverBox> movers,
               const std::vector<BoxCollider*>& static_triggers);
  /// Finds the contacts as they stand now and reports what began and ended.
  void update(Runtime& rt);

  /// The contacts that began at the last update: which mover box met which trigger.
  struct Entry {
    Handle<BoxCollider> mover;
    Handle<BoxCollider> other;
  };
  const std::vector<Entry>& entries() const { return entries_; }

  std::size_t static_count() const { return statics_.size(); }
  std::size_t contact_count() const { return held_.size(); }

 private:
  struct Contact {
    Handle<GameObject> body;
    Handle<BoxCollider> mover;
    Handle<BoxCollider> other;
    bool same(const Contact& c) const { return body == c.body && other == c.other; }
  };
  void find(const SceneGraph& graph, std::vector<Contact>& out);

  std::vector<MoverBox> movers_;
  std::vector<Handle<BoxCollider>> statics_;
  std::vector<OrientedBox> static_shapes_;
  TriggerGrid grid_;
  std::vector<Contact> held_;
  std::vector<Contact> now_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> candidates_;
};

/// A box that can touch: enabled, on an object active in the hierarchy and not being destroyed.
bool usable(const BoxCollider& box);

}  // namespace furrow::runtime
