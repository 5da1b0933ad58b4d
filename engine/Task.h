#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

class Engine;

// Thrown by awaiting a canceled task and by CancellationToken::ThrowIfCancellationRequested.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- cancellation

namespace detail {
struct CancellationState {
  bool requested = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;  // in registration order
};
}  // namespace detail

// Unregisters its callback when destroyed (or disposed); empty once the callback ran.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept
      : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
      Dispose();
      state_ = std::move(other.state_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  void Dispose() noexcept;

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

// A view of a CancellationTokenSource. A default token is "none": it is never canceled.
class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const { return state_ && state_->requested; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  // Calls `callback` when cancellation is requested, or at once when it already was.
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// Copies share one source, like references to it.
class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

  // Runs the registered callbacks once, inline, in registration order. When callbacks
  // throw, all of them still run and the first exception is rethrown afterwards.
  void Cancel();
  bool IsCancellationRequested() const { return state_->requested; }
  CancellationToken Token() const { return CancellationToken(state_); }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

// ---------------------------------------------------------------- tasks

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

namespace detail {

// What a task resolves to, and who waits for it. Owns the coroutine frame of a coroutine
// task: dropping the last holder of a suspended task destroys its frame.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  enum class Status : uint8_t { Pending, Succeeded, Faulted, Canceled };

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase();

  Status status() const { return status_; }
  bool completed() const { return status_ != Status::Pending; }

  // Continuations run inline, in order, when the task completes.
  uint64_t AddContinuation(std::function<void()> fn);
  void RemoveContinuation(uint64_t id) noexcept;

  bool TrySetException(std::exception_ptr error);
  bool TrySetCanceled();
  // Throws std::logic_error while pending, rethrows a fault or cancellation.
  void ThrowIfNotSucceeded() const;

  void Forget();

  // For the coroutine promise.
  void AdoptFrame(std::coroutine_handle<> frame) { frame_ = frame; }
  void SetCoroutineError(std::exception_ptr error, bool canceled) noexcept;
  void FinishCoroutine() noexcept;

 protected:
  bool Complete(Status status, std::exception_ptr error) noexcept;

 private:
  void OnForgottenCompleted() noexcept;
  void ReportFailure() const noexcept;

  Status status_ = Status::Pending;
  bool canceledError_ = false;
  std::exception_ptr error_;
  std::coroutine_handle<> frame_;
  uint64_t nextContinuation_ = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> continuations_;
  bool forgotten_ = false;
  Engine* retainer_ = nullptr;  // cleared when the engine lets go
  uint64_t retainId_ = 0;

  friend struct ForgetKeeper;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  bool TrySetResult(T value) {
    if (completed()) return false;
    value_.emplace(std::move(value));
    return Complete(Status::Succeeded, nullptr);
  }
  void StoreResult(T value) { value_.emplace(std::move(value)); }
  T Result() const {
    ThrowIfNotSucceeded();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetResult() { return Complete(Status::Succeeded, nullptr); }
  void Result() const { ThrowIfNotSucceeded(); }
};

// Resumes the awaiting coroutine. An awaiting task is kept alive while it runs, so that
// dropping its last holder from inside only takes effect once it suspends again.
template <class P>
std::function<void()> Resumer(std::coroutine_handle<P> h);

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
  TaskAwaiter(TaskAwaiter&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  TaskAwaiter& operator=(TaskAwaiter&&) = delete;
  ~TaskAwaiter() {
    if (id_) state_->RemoveContinuation(id_);  // the awaiting frame went while suspended
  }

  bool await_ready() const {
    if (!state_) throw std::logic_error("An empty task can't be awaited.");
    return state_->completed();
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    id_ = state_->AddContinuation(Resumer(h));
  }
  T await_resume() {
    id_ = 0;
    return state_->Result();
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
  uint64_t id_ = 0;
};

class TaskPromiseBase {
 public:
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
      // May destroy this very frame; nothing touches it afterwards.
      h.promise().state_->FinishCoroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() const noexcept {
    bool canceled = false;
    try {
      throw;
    } catch (const OperationCanceledException&) {
      canceled = true;
    } catch (...) {
    }
    state_->SetCoroutineError(std::current_exception(), canceled);
  }

  TaskStateBase* state_ = nullptr;  // the state owns the frame, not the other way round
};

template <class T>
class TaskPromise : public TaskPromiseBase {
 public:
  Task<T> get_return_object();
  void return_value(T value) { static_cast<TaskState<T>*>(state_)->StoreResult(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
 public:
  Task<void> get_return_object();
  void return_void() const noexcept {}
};

template <class P>
std::function<void()> Resumer(std::coroutine_handle<P> h) {
  if constexpr (std::is_base_of_v<TaskPromiseBase, P>) {
    return [owner = h.promise().state_->weak_from_this(), h] {
      if (auto keep = owner.lock()) h.resume();
    };
  } else {
    return [h] { h.resume(); };
  }
}

}  // namespace detail

// An awaitable result, like a C# Task. A coroutine returning Task<T> starts at once and
// runs up to its first suspension; `co_await task` gives the value or rethrows. Awaiting
// coroutines resume inline when the task completes. Copies share one task.
// A suspended coroutine task is destroyed when its last holder drops it, unless Forget
// was called.
template <class T>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "a task holds a value, not a reference");

 public:
  using promise_type = detail::TaskPromise<T>;

  Task() = default;  // empty: every query throws std::logic_error

  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const { return state().completed(); }
  bool IsCompletedSuccessfully() const { return state().status() == Status::Succeeded; }
  bool IsFaulted() const { return state().status() == Status::Faulted; }
  bool IsCanceled() const { return state().status() == Status::Canceled; }
  // The value, or the rethrown exception; std::logic_error while the task is pending.
  T GetResult() const { return state().Result(); }

  // Lets the task run on its own until it completes; a fault is then logged as an error.
  void Forget() const { state().Forget(); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(std::type_identity_t<U> value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetResult(std::move(value));
    return Task(std::move(s));
  }
  static Task CompletedTask()
    requires std::is_void_v<T>
  {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetResult();
    return Task(std::move(s));
  }
  static Task FromException(std::exception_ptr error) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetException(std::move(error));
    return Task(std::move(s));
  }
  static Task FromCanceled() {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetCanceled();
    return Task(std::move(s));
  }

  detail::TaskAwaiter<T> operator co_await() const& { return detail::TaskAwaiter<T>(state_); }
  detail::TaskAwaiter<T> operator co_await() && { return detail::TaskAwaiter<T>(std::move(state_)); }

 private:
  using Status = detail::TaskStateBase::Status;
  friend class detail::TaskPromise<T>;
  friend class TaskCompletionSource<T>;

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  detail::TaskState<T>& state() const {
    if (!state_) throw std::logic_error("The task is empty.");
    return *state_;
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  auto s = std::make_shared<TaskState<T>>();
  s->AdoptFrame(std::coroutine_handle<TaskPromise>::from_promise(*this));
  state_ = s.get();
  return Task<T>(std::move(s));
}

inline Task<void> detail::TaskPromise<void>::get_return_object() {
  auto s = std::make_shared<TaskState<void>>();
  s->AdoptFrame(std::coroutine_handle<TaskPromise>::from_promise(*this));
  state_ = s.get();
  return Task<void>(std::move(s));
}

// The producer side of a task completed by hand. The first completion wins. Copies share
// one task.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> task() const { return Task<T>(state_); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(std::type_identity_t<U> value) const {
    return state_->TrySetResult(std::move(value));
  }
  bool TrySetResult() const
    requires std::is_void_v<T>
  {
    return state_->TrySetResult();
  }
  bool TrySetException(std::exception_ptr error) const { return state_->TrySetException(std::move(error)); }
  bool TrySetCanceled() const { return state_->TrySetCanceled(); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(std::type_identity_t<U> value) const {
    if (!TrySetResult(std::move(value))) ThrowCompleted();
  }
  void SetResult() const
    requires std::is_void_v<T>
  {
    if (!TrySetResult()) ThrowCompleted();
  }
  void SetException(std::exception_ptr error) const {
    if (!TrySetException(std::move(error))) ThrowCompleted();
  }
  void SetCanceled() const {
    if (!TrySetCanceled()) ThrowCompleted();
  }

 private:
  [[noreturn]] static void ThrowCompleted() { throw std::logic_error("The task has already completed."); }
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Completes on the first frame at or after `milliseconds` of real time (unaffected by the
// game-time scale); at once for 0 or less. Canceling the token cancels it.
Task<void> Delay(int milliseconds, CancellationToken token = {});

// Completes with the operation once the engine reports it done.
Task<std::shared_ptr<AsyncOperation>> AwaitOperation(std::shared_ptr<AsyncOperation> op);

}  // namespace engine
