#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Engine;

namespace detail {
struct RoutineState;

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Predicate, Routine };

// Implemented by the engine: records what a suspended routine waits for. The engine puts
// it on the matching wait list once the resume returns.
void SuspendRoutine(RoutineState& state, WaitKind kind, double seconds);
void SuspendRoutineUntil(RoutineState& state, std::function<bool()> ready);
void SuspendRoutineOnRoutine(RoutineState& state, uint64_t routine_id);

// A routine's coroutine frame is made with its engine state just before it, in one block,
// so that a resume reads one place. The block goes once neither the frame nor the engine
// holds the state.
void* NewRoutineFrame(std::size_t size);
void DeleteRoutineFrame(void* frame) noexcept;
// The state of the frame made last on this thread, taken by its promise as it is made.
RoutineState* TakeNewRoutineState() noexcept;
// Logs the failure in flight of the routine whose body threw.
void RoutineFailed(RoutineState& state) noexcept;
}  // namespace detail

// Identifies a running routine; empty when the routine finished at once or never ran.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A routine: a coroutine owned by a component, resumed by the engine's frame loop.
// Started with Component::StartCoroutine; it runs at once up to its first wait.
//
//   Routine Blink() {
//     while (true) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to the caller (the engine).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of game time (stands still while the game-time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of real time; ends on the first frame after the period.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits, checking once a frame, until the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits until another routine has finished.
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept { return !routine; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

namespace detail {
// Anything with IsCompleted() and GetResult() (an engine Task) can be awaited in a
// routine: the routine is resumed on the first frame check after it completed.
template <class A>
concept PollableAwaitable = requires(const A& a) {
  { a.IsCompleted() } -> std::convertible_to<bool>;
  a.GetResult();
};

template <class A>
struct PollAwaiter {
  A awaited;
  bool await_ready() const { return awaited.IsCompleted(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  decltype(auto) await_resume() const { return awaited.GetResult(); }
};

// Starts a nested routine under the same owner and waits for it.
struct NestedRoutineAwaiter {
  Routine child;
  RoutineHandle started;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Routine::promise_type {
  static void* operator new(std::size_t size) { return detail::NewRoutineFrame(size); }
  static void operator delete(void* frame) noexcept { detail::DeleteRoutineFrame(frame); }

  // In front of this frame. The promise holds nothing else, which keeps small frames
  // within the cache line they share with the state's hot end.
  detail::RoutineState* state = detail::TakeNewRoutineState();

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  // Logged at once; the routine then ends.
  void unhandled_exception() noexcept { detail::RoutineFailed(*state); }

  template <class A>
  decltype(auto) await_transform(A&& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, Routine>) {
      return detail::NestedRoutineAwaiter{std::forward<A>(a), {}};
    } else if constexpr (std::is_same_v<D, RoutineHandle>) {
      return WaitForRoutine{a};
    } else if constexpr (std::is_same_v<D, NextFrame> || std::is_same_v<D, WaitForSeconds> ||
                         std::is_same_v<D, WaitForSecondsRealtime> || std::is_same_v<D, WaitForEndOfFrame> ||
                         std::is_same_v<D, WaitUntil> || std::is_same_v<D, WaitForRoutine>) {
      return std::forward<A>(a);
    } else {
      static_assert(detail::PollableAwaitable<D>, "a routine can await only routine waits, routines and tasks");
      return detail::PollAwaiter<D>{std::forward<A>(a)};
    }
  }
};

namespace detail {
// A routine's state, 64 bytes just before its coroutine frame in the same block, and the
// blocks of routines started together lie together. What a frame's resume reads of the
// state comes last, so that it shares a cache line with the head of the frame.
struct RoutineState {
  RoutineState* nextOfOwner = nullptr;  // the owner's routine started before this one
  int64_t queuedAt = 0;    // the frame it last went on a wait list in
  uint64_t id = 0;         // also the start order, the order routines resume in within a pass
  Component* owner = nullptr;
  union {
    double until = 0.0;    // a timed wait's end
    uint64_t waitRoutine;  // the routine waited for
  };
  std::unique_ptr<std::function<bool()>> predicate;

  Routine::Handle handle;
  // What it waits for; None while it runs (a resume clears it, the wait's suspend sets it).
  WaitKind wait = WaitKind::None;
  bool stopRequested = false;
  bool finished = false;
  // On one of the engine's wait lists. A routine stopped meanwhile is freed by the list
  // when it comes up there.
  bool queued = false;
  // Started and not yet let go by the engine. While held, its frame lives as long as
  // `handle` is set: the engine clears it when it destroys the frame.
  bool held = false;
  uint16_t blockBytes = 0;  // the block's size; 0 when too large to note
};
// The part of the state a resume reads: its last bytes.
inline constexpr std::size_t kRoutineStateHotBytes = 16;
static_assert(offsetof(RoutineState, handle) == sizeof(RoutineState) - kRoutineStateHotBytes,
              "what a resume reads of a state is its last bytes");
static_assert(sizeof(RoutineState) == 64 && sizeof(RoutineState) % alignof(std::max_align_t) == 0,
              "a routine's state keeps its frame aligned");
}  // namespace detail

// The commonest wait only notes itself: no call, nothing else to record.
inline void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().state->wait = detail::WaitKind::NextFrame;
}
inline void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SuspendRoutine(*h.promise().state, detail::WaitKind::GameSeconds, seconds);
}
inline void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SuspendRoutine(*h.promise().state, detail::WaitKind::RealSeconds, seconds);
}
inline void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().state->wait = detail::WaitKind::EndOfFrame;
}
inline void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SuspendRoutineUntil(*h.promise().state, predicate);
}
inline void WaitForRoutine::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SuspendRoutineOnRoutine(*h.promise().state, routine.id);
}

template <class A>
void detail::PollAwaiter<A>::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  detail::SuspendRoutineUntil(*h.promise().state, [this] { return awaited.IsCompleted(); });
}

}  // namespace engine
