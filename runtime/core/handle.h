#pragma once
// Handles: how anything that outlives a frame (a physics body, a draw item, a pressed button)
// refers to an object or a component. A handle is a slot index plus the generation the slot had
// when the handle was made; the generation moves on when the slot's occupant is destroyed, so a
// stale handle resolves to null, even when a new object now lives at the freed address.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace furrow::runtime {

template <class T>
struct Handle {
  /// Slot 0 is never used: a default handle is the null handle.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  Handle() = default;
  Handle(std::uint32_t i, std::uint32_t g) : index(i), generation(g) {}
  /// A handle to a derived type is also a handle to its base.
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(Handle<U> other)
      : index(other.index), generation(other.generation) {}

  explicit operator bool() const { return index != 0; }
  friend bool operator==(Handle, Handle) = default;
};

/// The live items of one kind (objects, or components of any type) by slot. Freed slots are
/// reused most recent first; a 32-bit generation per slot tells the occupants apart.
template <class Base>
class SlotTable {
 public:
  SlotTable() : slots_(1) {}

  /// Gives `item` a slot and returns its index.
  std::uint32_t add(Base* item) {
    std::uint32_t index;
    if (free_.empty()) {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    } else {
      index = free_.back();
      free_.pop_back();
    }
    slots_[index].item = item;
    return index;
  }

  /// Frees the slot; every handle made for its occupant goes stale.
  void remove(std::uint32_t index) {
    if (index == 0 || index >= slots_.size() || !slots_[index].item) return;
    slots_[index].item = nullptr;
    ++slots_[index].generation;
    free_.push_back(index);
  }

  template <class T>
  Handle<T> handle(std::uint32_t index) const {
    if (index == 0 || index >= slots_.size() || !slots_[index].item) return {};
    return {index, slots_[index].generation};
  }

  /// The item the handle was made for, or null once it is gone. The handle's type was checked
  /// when it was made, so the cast down from the base is sound.
  template <class T>
  T* resolve(Handle<T> h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[h.index];
    if (slot.generation != h.generation || !slot.item) return nullptr;
    return static_cast<T*>(slot.item);
  }

 private:
  struct Slot {
    Base* item = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace furrow::runtime
