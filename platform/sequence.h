#pragma once
// Timed sequences: script routines that run in steps separated by waits.
//
//   Sequence loadlevel() {
//     ad_panel->set_active(true);
//     co_await game_seconds(2.5f);   // stops while the time scale is 0
//     ...
//     co_await real_seconds(1.0f);   // runs on while the time scale is 0
//   }
//   ...
//   start_sequence(loadlevel());
//
// Calling the routine runs its steps up to the first wait at once. Script::start_sequence hands
// it to the runtime, which resumes it on the main thread, after the frame's updates, once its wait
// is over. It belongs to the script's object: deactivating that object or discarding its scene
// destroys it at its current wait. A wait of S seconds started at time T ends on the first frame
// whose clock reaches T + S.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace furrow {

enum class Clock { game, real };

namespace detail {
/// Current time of a clock, in nanoseconds since the runtime started.
std::int64_t clock_now_ns(Clock clock);
std::int64_t seconds_to_ns(float seconds);
}  // namespace detail

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    Clock clock = Clock::game;
    std::int64_t wake_ns = 0;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine (the runtime takes it).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Awaitable wait on one of the two clocks.
struct Wait {
  Clock clock;
  std::int64_t duration_ns;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().clock = clock;
    h.promise().wake_ns = detail::clock_now_ns(clock) + duration_ns;
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (frame time × time scale).
inline Wait game_seconds(float seconds) {
  return {Clock::game, detail::seconds_to_ns(seconds)};
}
/// Waits `seconds` of real time, also while the time scale is 0.
inline Wait real_seconds(float seconds) {
  return {Clock::real, detail::seconds_to_ns(seconds)};
}

}  // namespace furrow
