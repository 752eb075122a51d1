#pragma once
// Timed sequences and delayed calls, both owned by a script.
//
// Sequences resume in the order they were started; one that was started during this step waits
// for the next frame. A sequence is destroyed at its current wait when its object is deactivated
// or destroyed; when that happens from inside the sequence's own step, it is destroyed as soon as
// the step reaches its next wait. Delayed calls run in game time, earliest due first, calls due at
// the same time in the order they were made; a call made during this step runs at the earliest in
// the next frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace furrow::runtime {

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void start_sequence(Script& owner, Sequence::Handle handle);
  /// Resumes every sequence whose wait has ended on its clock.
  void run_sequences(std::int64_t game_ns, std::int64_t real_ns);
  /// Ends every sequence of the object's scripts.
  void cancel_sequences(const GameObject& object);
  std::size_t sequence_count() const;

  void invoke(Script& owner, std::string_view name, std::int64_t due_game_ns,
              std::function<void()> fn);
  void cancel_invoke(const Script& owner, std::string_view name);
  /// Runs the delayed calls due at `game_ns`.
  void run_delayed_calls(std::int64_t game_ns);
  std::size_t delayed_call_count() const { return calls_.size(); }

  /// Drops every sequence and delayed call of a script that is going away.
  void forget(const Script& owner);

 private:
  struct SequenceEntry {
    Sequence::Handle handle;
    const Script* owner;
    const GameObject* object;
    bool running = false;
    bool cancelled = false;
  };
  struct DelayedCall {
    const Script* owner;
    std::string name;
    std::int64_t due_ns;
    std::uint64_t order;
    std::function<void()> fn;
  };
  void end(SequenceEntry& entry);

  std::vector<SequenceEntry> sequences_;
  std::vector<DelayedCall> calls_;
  std::uint64_t next_order_ = 0;
};

}  // namespace furrow::runtime
