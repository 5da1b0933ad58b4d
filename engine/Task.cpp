/*
 * Completes tasks and cancellation requests, running whoever waits on them inline on the caller's
 * stack. Cancel and Complete follow one pattern: set the state, then take callbacks off the front
 * of a list until it is empty, so a callback may add, remove or release others. Coroutines reach
 * Complete through FinishCoroutine, and hand-made tasks through the TrySet methods. Forget lends a
 * pending task to the engine, while Delay and AwaitOperation turn engine timers and operations
 * into tasks. Nothing here takes a lock.
 */
#include "engine/Task.h"

#include <algorithm>
#include <string>

#include "engine/ApplicationRunning.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- cancellation

void CancellationRegistration::Dispose() noexcept {
  // Zero marks an empty registration: default, moved from or disposed. Real ids start at 1.
  if (id_ == 0) return;
  if (auto state = state_.lock()) {
    std::erase_if(state->callbacks, [this](const auto& c) { return c.first == id_; });
  }
  state_.reset();
  id_ = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  // A late callback runs inside Register, so whatever it throws reaches the caller of Register.
  if (state_->requested) {
    callback();
    return {};
  }
  const uint64_t id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(state_, id);
}

void CancellationTokenSource::Cancel() {
  // A callback may drop this source; only the local copy is used from here on.
  const auto state = state_;
  if (state->requested) return;
  // Set before the callbacks run, so that a nested Cancel returns at once and a nested Register
  // calls its callback directly.
  state->requested = true;
  std::exception_ptr first;
  while (!state->callbacks.empty()) {
    // Taken off the list before the call, because the callback may dispose registrations and so
    // change the vector. One disposed before its turn never runs.
    auto callback = std::move(state->callbacks.front().second);
    state->callbacks.erase(state->callbacks.begin());
    try {
      callback();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// ---------------------------------------------------------------- task state

namespace detail {

// Held by the engine for a forgotten task until it completes or the engine goes.
struct ForgetKeeper {
  explicit ForgetKeeper(std::shared_ptr<TaskStateBase> s) : state(std::move(s)) {}
  ForgetKeeper(const ForgetKeeper&) = delete;
  ForgetKeeper& operator=(const ForgetKeeper&) = delete;
  // Runs on Release or when the engine drops its keepers; clearing the pointer stops a later
  // completion from calling an engine that let go.
  ~ForgetKeeper() {
    state->retainer_ = nullptr;
    state->retainId_ = 0;
  }
  std::shared_ptr<TaskStateBase> state;
};

TaskStateBase::~TaskStateBase() {
  // A finished coroutine stays suspended at its final point, so its frame has to be destroyed here
  // too.
  if (auto frame = std::exchange(frame_, {})) frame.destroy();
}

uint64_t TaskStateBase::AddContinuation(std::function<void()> fn) {
  const uint64_t id = nextContinuation_++;
  continuations_.emplace_back(id, std::move(fn));
  return id;
}

void TaskStateBase::RemoveContinuation(uint64_t id) noexcept {
  std::erase_if(continuations_, [id](const auto& c) { return c.first == id; });
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
  // With a null error, ThrowIfNotSucceeded would return as if the task had succeeded.
  if (!error) throw std::invalid_argument("A task can't fail without an exception.");
  return Complete(Status::Faulted, std::move(error));
}

bool TaskStateBase::TrySetCanceled() {
  if (completed()) return false;
  return Complete(Status::Canceled, std::make_exception_ptr(OperationCanceledException()));
}

void TaskStateBase::ThrowIfNotSucceeded() const {
  if (status_ == Status::Pending) throw std::logic_error("The task has not completed yet.");
  if (error_) std::rethrow_exception(error_);
}

// Only records the error; the task stays pending until the coroutine reaches its final suspension
// and FinishCoroutine completes it.
void TaskStateBase::SetCoroutineError(std::exception_ptr error, bool canceled) noexcept {
  error_ = std::move(error);
  canceledError_ = canceled;
}

void TaskStateBase::FinishCoroutine() noexcept {
  const Status status = !error_ ? Status::Succeeded : canceledError_ ? Status::Canceled : Status::Faulted;
  Complete(status, error_);
}

// The single way out of Pending; later attempts return false. Being noexcept, it ends the process
// if a continuation throws.
bool TaskStateBase::Complete(Status status, std::exception_ptr error) noexcept {
  if (completed()) return false;
  status_ = status;
  error_ = std::move(error);
  // A continuation may drop the last holder of this task (and with it the frame that is
  // completing); the state stays until every continuation has run.
  const auto keep = shared_from_this();
  // One at a time: a continuation may destroy an awaiter that is still waiting here.
  while (!continuations_.empty()) {
    auto fn = std::move(continuations_.front().second);
    continuations_.erase(continuations_.begin());
    fn();
  }
  return true;
}

void TaskStateBase::Forget() {
  if (completed()) {
    ReportFailure();
    return;
  }
  if (forgotten_) return;
  Engine& engine = Engine::Current();
  const uint64_t id = engine.Retain(std::make_shared<ForgetKeeper>(shared_from_this()));
  // Set only after Retain has returned, so a throw from it leaves the task unforgotten.
  forgotten_ = true;
  retainer_ = &engine;
  retainId_ = id;
  // Captures a bare `this`: a strong pointer would make the state own itself through its own
  // continuation list.
  AddContinuation([this] { OnForgottenCompleted(); });
}

void TaskStateBase::OnForgottenCompleted() noexcept {
  ReportFailure();
  // The fields are cleared before Release, which may destroy the keeper; Complete's local pointer
  // keeps this state alive meanwhile.
  if (Engine* engine = std::exchange(retainer_, nullptr)) engine->Release(std::exchange(retainId_, 0));
}

void TaskStateBase::ReportFailure() const noexcept {
  if (status_ != Status::Faulted) return;
  try {
    std::rethrow_exception(error_);
  } catch (const std::exception& e) {
    Log::Error(std::string("Task failed: ") + e.what());
  } catch (...) {
    Log::Error("Task failed.");
  }
}

}  // namespace detail

// ---------------------------------------------------------------- engine awaitables

Task<void> Delay(int milliseconds, CancellationToken token) {
  // Tested before the duration, so a canceled token gives a canceled task even for a delay of 0.
  if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
  if (milliseconds <= 0) return Task<void>::CompletedTask();

  // Owned by the engine's timer; the cancel callback only looks it up, so a timer the
  // engine drops at shutdown takes the registration with it.
  struct Pending {
    TaskCompletionSource<void> done;
    Engine* engine = nullptr;
    uint64_t timer = 0;
    CancellationRegistration registration;
  };
  Engine& engine = Engine::Current();
  auto pending = std::make_shared<Pending>();
  pending->engine = &engine;
  Task<void> task = pending->done.task();
  pending->timer = engine.AddRealtimeTimer(milliseconds / 1000.0, [pending] {
    // Unhooked first, since a continuation run by TrySetResult may cancel the token while this
    // timer is firing.
    pending->registration.Dispose();
    pending->done.TrySetResult();
  });
  if (token.CanBeCanceled()) {
    pending->registration = token.Register([weak = std::weak_ptr<Pending>(pending)] {
      // This strong pointer keeps Pending alive once canceling the timer drops the closure that
      // owned it.
      const auto p = weak.lock();
      if (!p) return;
      p->engine->CancelRealtimeTimer(p->timer);
      p->done.TrySetCanceled();
    });
  }
  return task;
}

bool ApplicationIsRunning() {
  const Engine* engine = Engine::TryCurrent();
  return engine && !engine->quitRequested();
}

Task<std::shared_ptr<AsyncOperation>> AwaitOperation(std::shared_ptr<AsyncOperation> op) {
  using Result = Task<std::shared_ptr<AsyncOperation>>;
  // Reported through the task, so the error appears where it is awaited and not at this call.
  if (!op) {
    return Result::FromException(std::make_exception_ptr(std::invalid_argument("There is no operation to await.")));
  }
  if (op->isDone()) return Result::FromResult(std::move(op));
  TaskCompletionSource<std::shared_ptr<AsyncOperation>> done;
  // Weak: the operation holds this handler, and a strong reference would keep it forever.
  op->OnCompleted([done, weak = std::weak_ptr<AsyncOperation>(op)](AsyncOperation&) {
    // The handler gets only a reference, so the shared pointer for the result comes from the weak
    // one; locking fails once the last owner is gone.
    if (auto o = weak.lock()) {
      done.TrySetResult(std::move(o));
    } else {
      done.TrySetException(std::make_exception_ptr(std::logic_error("The operation completed while being destroyed.")));
    }
  });
  return done.task();
}

}  // namespace engine
