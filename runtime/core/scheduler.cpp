/*
 * Polls coroutines and delayed calls against the clock values passed in each frame. Both lists
 * hold raw pointers to the owning script, so forget() must run before a script is freed. Ending a
 * sequence only empties or flags its entry, and run_sequences() erases the emptied ones after its
 * loop, which keeps indices steady while sequences run.
 */
#include "runtime/core/scheduler.h"

#include <algorithm>

namespace furrow::runtime {

Scheduler::~Scheduler() {
  for (auto& entry : sequences_)
    if (entry.handle) entry.handle.destroy();
}

// Takes over the handle: a finished sequence, or one whose owner is inactive, is destroyed here
// instead of queued.
void Scheduler::start_sequence(Script& owner, Sequence::Handle handle) {
  if (!handle) return;
  if (handle.done() || !owner.game_object().active_in_hierarchy()) {
    handle.destroy();
    return;
  }
  sequences_.push_back({handle, &owner, &owner.game_object()});
}

void Scheduler::end(SequenceEntry& entry) {
  // A coroutine may be destroyed only while suspended, so a running one is just flagged.
  if (entry.running) {
    entry.cancelled = true;  // destroyed once its step returns
    return;
  }
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
}

void Scheduler::run_sequences(std::int64_t game_ns, std::int64_t real_ns) {
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!sequences_[i].handle || sequences_[i].cancelled) continue;
    const auto& promise = sequences_[i].handle.promise();
    const std::int64_t now = promise.clock == Clock::game ? game_ns : real_ns;
    // With 16,666,667 ns frames from zero, a wake time of 50,000,000 is met on frame 3, at
    // 50,000,001.
    if (now < promise.wake_ns) continue;
    sequences_[i].running = true;
    Sequence::Handle handle = sequences_[i].handle;
    handle.resume();
    // The step may have started sequences, so the vector may have moved.
    SequenceEntry& entry = sequences_[i];
    entry.running = false;
    if (handle.done() || entry.cancelled) {
      handle.destroy();
      entry.handle = {};
    }
  }
  std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.handle; });
}

void Scheduler::cancel_sequences(const GameObject& object) {
  for (auto& entry : sequences_)
    if (entry.object == &object && entry.handle) end(entry);
}

std::size_t Scheduler::sequence_count() const {
  return std::count_if(sequences_.begin(), sequences_.end(),
                       [](const SequenceEntry& e) { return e.handle && !e.cancelled; });
}

void Scheduler::invoke(Script& owner, std::string_view name, std::int64_t due_game_ns,
                       std::function<void()> fn) {
  calls_.push_back({&owner, std::string(name), due_game_ns, next_order_++, std::move(fn)});
}

void Scheduler::cancel_invoke(const Script& owner, std::string_view name) {
  std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::run_delayed_calls(std::int64_t game_ns) {
  // Bounds this step: if next_order_ is 5, a zero-delay call made by a callback gets order 5 and
  // is skipped, so self-repeating calls cannot loop forever.
  const std::uint64_t made_before = next_order_;
  for (;;) {
    // Searched afresh each round, because the callback may have added or cancelled calls.
    auto due = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->due_ns > game_ns || it->order >= made_before) continue;
      if (due == calls_.end() || it->due_ns < due->due_ns ||
          (it->due_ns == due->due_ns && it->order < due->order))
        due = it;
    }
    if (due == calls_.end()) return;
    // Taken out before it runs, so that it may schedule or cancel calls freely.
    std::function<void()> fn = std::move(due->fn);
    calls_.erase(due);
    fn();
  }
}

void Scheduler::forget(const Script& owner) {
  for (auto& entry : sequences_)
    if (entry.owner == &owner && entry.handle) end(entry);
  std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner == &owner; });
}

}  // namespace furrow::runtime
