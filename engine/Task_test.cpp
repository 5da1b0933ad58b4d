/*
 * Runs the coroutine tasks from end to end: completion sources, cancellation, delays, and their
 * links to routines, scene loading and engine shutdown. Small coroutines report what they do
 * through pointers to journals, flags and counters that belong to the test body, so those have to
 * outlive them. A typical test parks a coroutine on a TaskCompletionSource, completes the source
 * and checks at once, because the waiting coroutine goes on inside the completing call. Where time
 * matters, the engine is stepped by hand with a manual clock, which makes frame counts exact.
 */
#include "engine/Task.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ApplicationRunning.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Marks when the coroutine local holding it is destroyed.
struct Sentinel {
  explicit Sentinel(bool* destroyed) : destroyed_(destroyed) {}
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() { *destroyed_ = true; }
  bool* destroyed_;
};

// Writes to the journal on destruction, so its place there shows whether the locals of the frame
// die before or after the awaiter goes on.
struct Cleanup {
  Journal* journal;
  ~Cleanup() { journal->push_back("inner cleaned up"); }
};

// Takes the source by value: the parameter moves into the coroutine frame and keeps the awaited
// task alive for as long as the frame waits. A source value of 20 becomes 40 here, 41 in Middle
// and the text "41" in Outer.
Task<int> Inner(Task<int> source, Journal* journal) {
  const Cleanup cleanup{journal};
  journal->push_back("inner started");
  // A fault or cancellation is thrown from this co_await, so "inner resumed" is then missing while
  // the unwinding still destroys cleanup.
  const int v = co_await source;
  journal->push_back("inner resumed");
  co_return v * 2;
}

Task<int> Middle(Task<int> source, Journal* journal) {
  // The Inner task is a temporary of this expression, so it stays in Middle's frame across the
  // suspension.
  const int v = co_await Inner(std::move(source), journal);
  co_return v + 1;
}

Task<std::string> Outer(Task<int> source, Journal* journal) {
  const int v = co_await Middle(std::move(source), journal);
  journal->push_back("outer resumed");
  co_return std::to_string(v);
}

Task<void> Note(Task<void> awaited, Journal* journal, std::string line) {
  co_await awaited;
  journal->push_back(std::move(line));
}

// clock stands before engine because members are initialized in declaration order and the engine
// is built from it.
struct TaskTest : ::testing::Test {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};
};

TEST_F(TaskTest, OutcomePropagatesInlineThroughNestedAwaits) {
  struct Case {
    const char* name;
    std::function<void(const TaskCompletionSource<int>&)> complete;
    std::function<void(const Task<std::string>&)> check;
    Journal journal;
  };
  const Case cases[] = {
      {"value", [](const auto& s) { s.SetResult(20); },
       [](const auto& t) {
         EXPECT_TRUE(t.IsCompletedSuccessfully());
         EXPECT_EQ(t.GetResult(), "41");
       },
       // The finished coroutine cleans up before its awaiter goes on.
       {"inner started", "inner resumed", "inner cleaned up", "outer resumed"}},
      {"fault", [](const auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("broken pipe"))); },
       [](const auto& t) {
         EXPECT_TRUE(t.IsFaulted());
         try {
           (void)t.GetResult();
           ADD_FAILURE() << "no exception";
         } catch (const std::runtime_error& e) {
           EXPECT_STREQ(e.what(), "broken pipe");
         }
       },
       {"inner started", "inner cleaned up"}},
      {"cancel", [](const auto& s) { s.SetCanceled(); },
       [](const auto& t) {
         EXPECT_TRUE(t.IsCanceled());
         EXPECT_FALSE(t.IsFaulted());
         EXPECT_THROW((void)t.GetResult(), OperationCanceledException);
       },
       {"inner started", "inner cleaned up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskCompletionSource<int> source;
    Journal journal;
    Task<std::string> outer = Outer(source.task(), &journal);
    // Started at once, up to the first real suspension.
    EXPECT_EQ(journal, Journal{"inner started"});
    EXPECT_FALSE(outer.IsCompleted());
    EXPECT_THROW((void)outer.GetResult(), std::logic_error);
    c.complete(source);
    // No frame in between: the whole chain finished inside the completion.
    EXPECT_TRUE(outer.IsCompleted());
    c.check(outer);
    EXPECT_EQ(journal, c.journal);
  }
}

TEST_F(TaskTest, FirstCompletionWinsAndAwaitersResumeInOrder) {
  using Source = TaskCompletionSource<int>;
  struct Case {
    const char* name;
    std::function<bool(const Source&)> first;
    std::function<void(const Task<int>&)> check;
  };
  const Case cases[] = {
      {"result", [](const Source& s) { return s.TrySetResult(7); },
       [](const Task<int>& t) { EXPECT_EQ(t.GetResult(), 7); }},
      {"exception", [](const Source& s) { return s.TrySetException(std::make_exception_ptr(std::out_of_range("x"))); },
       [](const Task<int>& t) { EXPECT_THROW((void)t.GetResult(), std::out_of_range); }},
      {"canceled", [](const Source& s) { return s.TrySetCanceled(); },
       [](const Task<int>& t) { EXPECT_THROW((void)t.GetResult(), OperationCanceledException); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Source source;
    const Task<int> task = source.task();
    EXPECT_TRUE(c.first(source));
    EXPECT_FALSE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(1), std::logic_error);
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("late"))), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    c.check(task);
  }

  TaskCompletionSource<void> gate;
  Journal journal;
  // Note runs up to its co_await inside the call, so a waits on the gate before b does.
  Task<void> a = Note(gate.task(), &journal, "a");
  Task<void> b = Note(gate.task(), &journal, "b");
  EXPECT_TRUE(gate.TrySetResult());
  EXPECT_FALSE(gate.TrySetResult());
  EXPECT_EQ(journal, (Journal{"a", "b"}));
  EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully());
}

Task<int> ThrowsAtOnce() {
  throw std::runtime_error("too early");
  // Never reached, but its co_return makes this function a coroutine. Without it the throw would
  // go straight to the caller.
  co_return 0;
}

// co_await binds tighter than +, so this is (co_await ready) + 1: a ready 1 gives 2.
Task<int> AddsReady(Task<int> ready) { co_return co_await ready + 1; }

TEST_F(TaskTest, ReadyMadeTasksAndCoroutinesThatNeverSuspend) {
  EXPECT_EQ(Task<int>::FromResult(5).GetResult(), 5);
  EXPECT_TRUE(Task<>::CompletedTask().IsCompletedSuccessfully());
  EXPECT_TRUE(Task<int>::FromCanceled().IsCanceled());
  const auto failed = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW((void)Task<int>::FromException(nullptr), std::invalid_argument);

  // A throw before the first suspension goes into the task, not to the caller.
  Task<int> thrown = ThrowsAtOnce();
  EXPECT_TRUE(thrown.IsFaulted());
  EXPECT_THROW((void)thrown.GetResult(), std::runtime_error);

  EXPECT_EQ(AddsReady(Task<int>::FromResult(1)).GetResult(), 2);

  const Task<int> empty;
  EXPECT_FALSE(empty.valid());
  EXPECT_THROW((void)empty.IsCompleted(), std::logic_error);
}

// Ends in one of two visible ways: resumed is set if the co_await returns, destroyed is set when
// the frame goes, finished or not.
Task<void> Waiter(Task<void> awaited, bool* destroyed, bool* resumed) {
  Sentinel local(destroyed);
  co_await awaited;
  *resumed = true;
}

Task<void> Chain(Task<void> awaited, bool* outer_destroyed, bool* inner_destroyed, bool* resumed) {
  Sentinel local(outer_destroyed);
  // The Waiter task lives as a temporary in this frame, so destroying this frame destroys the
  // inner one with it.
  co_await Waiter(std::move(awaited), inner_destroyed, resumed);
  *resumed = true;
}

TEST_F(TaskTest, DroppedSuspendedTaskIsDestroyedAndNeverResumes) {
  TaskCompletionSource<void> gate;
  bool outer_destroyed = false;
  bool inner_destroyed = false;
  bool resumed = false;
  Task<void> task = Chain(gate.task(), &outer_destroyed, &inner_destroyed, &resumed);
  Task<void> copy = task;
  task = {};
  EXPECT_FALSE(outer_destroyed);  // a copy still holds it
  copy = {};
  EXPECT_TRUE(outer_destroyed);
  EXPECT_TRUE(inner_destroyed);  // only the outer frame held the inner task
  // The gate completes after both frames are gone; resumed staying false shows that no
  // continuation was left to run.
  gate.SetResult();
  EXPECT_FALSE(resumed);
}

// self points at the optional that holds this very task. The reset drops that holder while the
// body is on the stack, so the frame has to last until the next co_await; destroyed is set there
// and the second increment is never reached.
Task<void> DropsItselfWhileRunning(std::optional<Task<void>>* self, Task<void> first, Task<void> second,
                                   bool* destroyed, int* steps) {
  Sentinel local(destroyed);
  co_await first;
  self->reset();
  ++*steps;  // still running: the drop takes effect at the next suspension
  co_await second;
  ++*steps;
}

Task<int> Produce(Task<void> gate) {
  co_await gate;
  co_return 3;
}

// Resumed from inside the completion of the task in held. The result is copied into v first, since
// the reset lets go of the task that produced it.
Task<int> ConsumeAndDrop(std::optional<Task<int>>* held) {
  const int v = co_await **held;
  held->reset();  // the producer's frame is still completing below us
  co_return v;
}

Task<void> DropsSource(std::optional<TaskCompletionSource<void>>* source) {
  co_await (*source)->task();
  source->reset();
}

TEST_F(TaskTest, DroppingTheLastHolderFromInsideIsSafe) {
  TaskCompletionSource<void> first;
  TaskCompletionSource<void> second;
  std::optional<Task<void>> self;
  bool destroyed = false;
  int steps = 0;
  self.emplace(DropsItselfWhileRunning(&self, first.task(), second.task(), &destroyed, &steps));
  first.SetResult();
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(destroyed);
  second.SetResult();
  EXPECT_EQ(steps, 1);

  TaskCompletionSource<void> gate;
  std::optional<Task<int>> held;
  held.emplace(Produce(gate.task()));
  Task<int> consumer = ConsumeAndDrop(&held);
  // One call runs it all: Produce finishes with 3, ConsumeAndDrop goes on inside that completion
  // and empties held.
  gate.SetResult();
  EXPECT_FALSE(held.has_value());
  EXPECT_EQ(consumer.GetResult(), 3);

  // The continuation drops the source, the last holder of the completing task.
  std::optional<TaskCompletionSource<void>> source;
  source.emplace();
  Task<void> dropper = DropsSource(&source);
  source->SetResult();
  EXPECT_FALSE(source.has_value());
  EXPECT_TRUE(dropper.IsCompletedSuccessfully());
}

// A coroutine of no engine type, destroyed by hand.
struct Bare {
  // Starts at once and knows nothing of tasks, so awaiting a Task from here works only if its
  // awaiter asks nothing special of the promise.
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Suspending at the end keeps the frame until Destroy. Were it suspend_never, a finished
    // coroutine would free itself and leave handle dangling.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  explicit Bare(std::coroutine_handle<promise_type> h) : handle(h) {}
  Bare(Bare&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Bare& operator=(Bare&&) = delete;
  ~Bare() { Destroy(); }
  void Destroy() {
    // The handle is cleared before destroy() runs, so a repeated call or the destructor finds
    // nothing to do.
    if (handle) std::exchange(handle, {}).destroy();
  }
  std::coroutine_handle<promise_type> handle;
};

Bare AwaitBare(Task<void> awaited, bool* resumed) {
  co_await awaited;
  *resumed = true;
}

Task<void> DestroysBare(Task<void> awaited, std::optional<Bare>* bare) {
  co_await awaited;
  bare->reset();
}

TEST_F(TaskTest, AwaiterUnregistersWhenItsFrameGoes) {
  TaskCompletionSource<void> gate;
  bool resumed = false;
  {
    // Destroyed at the closing brace while still waiting, so its awaiter has to withdraw from the
    // gate as the frame goes.
    Bare bare = AwaitBare(gate.task(), &resumed);
  }
  gate.SetResult();
  EXPECT_FALSE(resumed);

  // An earlier continuation destroys a coroutine waiting on the same completion.
  TaskCompletionSource<void> shared;
  std::optional<Bare> victim;
  // The dropper must start waiting before the victim: awaiters resume in order, so it destroys the
  // victim while that one's continuation is still due in the same SetResult.
  Task<void> dropper = DestroysBare(shared.task(), &victim);
  victim.emplace(AwaitBare(shared.task(), &resumed));
  shared.SetResult();
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(dropper.IsCompletedSuccessfully());
}

enum class Outcome { Result, Fault, Cancel };

// frame_alive is held by the coroutine frame, so a weak_ptr to it tells whether the frame still
// exists. finished is set before the throws, so it shows that the body ran in each outcome.
Task<int> Work(Task<void> gate, Outcome outcome, std::shared_ptr<int> frame_alive, bool* finished) {
  co_await gate;
  *finished = true;
  if (outcome == Outcome::Fault) throw std::runtime_error("disk full");
  if (outcome == Outcome::Cancel) throw OperationCanceledException();
  co_return *frame_alive;
}

TEST_F(TaskTest, ForgottenTaskRunsOnItsOwnAndLogsOnlyFaults) {
  struct Case {
    const char* name;
    Outcome outcome;
    bool done_before_forget;
    bool logs;
  };
  const Case cases[] = {
      {"result", Outcome::Result, false, false},
      {"fault", Outcome::Fault, false, true},
      {"cancel", Outcome::Cancel, false, false},
      {"fault before forget", Outcome::Fault, true, true},
      {"cancel before forget", Outcome::Cancel, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TaskCompletionSource<void> gate;
    auto frame_alive = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = frame_alive;
    bool finished = false;
    {
      Task<int> task = Work(gate.task(), c.outcome, std::move(frame_alive), &finished);
      // Here the outcome is already known when Forget is called, so no later completion is left to
      // set off the logging.
      if (c.done_before_forget) gate.SetResult();
      task.Forget();
    }
    if (!c.done_before_forget) {
      EXPECT_FALSE(watch.expired());  // kept by the engine, not by a holder
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
      gate.SetResult();
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(watch.expired());  // let go once done
    // A forgotten task has nobody to read its exception, hence one error line for a fault; a
    // cancellation counts as an ordinary end.
    EXPECT_EQ(log.Count(LogLevel::Error), c.logs ? 1u : 0u);
    if (c.logs) {
      EXPECT_TRUE(log.Contains("Task failed: disk full", LogLevel::Error));
    }
  }
}

Task<void> StampFrame(Task<void> awaited, Engine* engine, int64_t* frame) {
  co_await awaited;
  *frame = engine->frameCount();
}

TEST_F(TaskTest, DelayEndsOnTheFirstFrameAfterItsPeriodOfRealTime) {
  engine.set_timeScale(0);  // real time goes on
  struct Case {
    int ms;
    double step;
    int64_t frames;
  };
  // A delay ends on the first frame whose summed steps reach the period. 100 ms at 40 ms a frame:
  // 40, 80, 120, so three frames; at 50 ms the second frame hits 100 exactly and counts.
  const Case cases[] = {{100, 0.04, 3}, {100, 0.05, 2}, {250, 0.1, 3}, {1, 0.016, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const int64_t start = engine.frameCount();
    int64_t frame = -1;
    Task<void> stamp = StampFrame(Delay(c.ms), &engine, &frame);
    // The cap of 20 frames turns a delay that never ends into a failed check, with frame still -1,
    // and not into a hang.
    for (int i = 0; i < 20 && frame < 0; ++i) engine.Step(c.step);
    EXPECT_EQ(frame - start, c.frames);
    EXPECT_TRUE(stamp.IsCompletedSuccessfully());
  }
  EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
  EXPECT_TRUE(Delay(-5).IsCompletedSuccessfully());
}

// The cancellation arrives as an exception thrown from the awaited Delay, so an ordinary catch
// turns it into a result.
Task<bool> CatchesCancel(CancellationToken token) {
  try {
    co_await Delay(1000, token);
  } catch (const OperationCanceledException&) {
    co_return true;
  }
  co_return false;
}

TEST_F(TaskTest, CancelingADelayBeforeOrDuringIt) {
  CancellationTokenSource early;
  early.Cancel();
  EXPECT_TRUE(Delay(100, early.Token()).IsCanceled());
  EXPECT_TRUE(Delay(0, early.Token()).IsCanceled());

  CancellationTokenSource source;
  Task<bool> caught = CatchesCancel(source.Token());
  Task<void> plain = Delay(1000, source.Token());
  engine.Step(0.5);
  EXPECT_FALSE(caught.IsCompleted());
  source.Cancel();
  EXPECT_TRUE(caught.GetResult());
  EXPECT_TRUE(plain.IsCanceled());
  // Now 1.5 s in, past the 1 s period: a timer left over would fire here.
  engine.Step(1.0);  // the timer went with the cancellation
  EXPECT_TRUE(plain.IsCanceled());

  // Once a delay has ended, canceling its token changes nothing.
  CancellationTokenSource late;
  Task<void> done = Delay(10, late.Token());
  engine.Step(0.02);
  late.Cancel();
  EXPECT_TRUE(done.IsCompletedSuccessfully());
}

TEST(CancellationTest, CallbacksRunOnceInOrderUnlessUnregistered) {
  CancellationTokenSource source;
  const CancellationToken token = source.Token();
  Journal calls;
  std::optional<CancellationRegistration> later;
  CancellationRegistration a = token.Register([&] {
    calls.push_back("a");
    later.reset();  // unregistering one that has not run yet
  });
  // Moved into a scope that ends on the next line, so the registration goes with its new owner and
  // this callback is never called.
  CancellationRegistration b = token.Register([&] { calls.push_back("b"); });
  { CancellationRegistration moved = std::move(b); }
  CancellationRegistration c = token.Register([&] {
    calls.push_back("c");
    throw std::runtime_error("callback failed");
  });
  later.emplace(token.Register([&] { calls.push_back("later"); }));
  CancellationRegistration d = token.Register([&] { calls.push_back("d"); });

  EXPECT_THROW(source.Cancel(), std::runtime_error);  // after every callback ran
  EXPECT_EQ(calls, (Journal{"a", "c", "d"}));
  source.Cancel();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
  // On a canceled token the callback runs inside Register.
  CancellationRegistration at_once = token.Register([&] { calls.push_back("at once"); });
  EXPECT_EQ(calls.back(), "at once");

  const CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
}

Routine AwaitInRoutine(Task<int> value, int* out, Engine* engine, int64_t* frame) {
  *out = co_await value;
  // The wait starts on the frame that delivered the value. With steps of 0.05 s its 50 ms are over
  // on the very next frame, hence resumed + 1 in the test.
  co_await Delay(50);
  *frame = engine->frameCount();
}

TEST_F(TaskTest, RoutineAwaitsATask) {
  struct Host : Component {};
  Host& host = engine.CreateObject("host").AddComponent<Host>();
  TaskCompletionSource<int> source;
  int out = 0;
  int64_t frame = -1;
  host.StartCoroutine(AwaitInRoutine(source.task(), &out, &engine, &frame));
  engine.Step(0.05);
  source.SetResult(4);
  EXPECT_EQ(out, 0);  // routines look on their next frame
  engine.Step(0.05);
  EXPECT_EQ(out, 4);
  const int64_t resumed = engine.frameCount();
  engine.Step(0.05);
  EXPECT_EQ(frame, resumed + 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(TaskTest, AwaitOperationCompletesWithTheOperation) {
  engine.RegisterScene(0, "start", [](Engine&) {});
  const auto op = engine.LoadScene(0);
  const auto task = AwaitOperation(op);
  EXPECT_FALSE(task.IsCompleted());
  engine.Step(0.016);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.GetResult(), op);

  EXPECT_EQ(AwaitOperation(op).GetResult(), op);  // already done
  // A null operation still returns a task; the error shows when its result is read.
  const auto none = AwaitOperation(nullptr);
  EXPECT_TRUE(none.IsFaulted());
  EXPECT_THROW((void)none.GetResult(), std::invalid_argument);
}

Task<void> WaitLong(std::shared_ptr<int> frame_alive, bool* destroyed, CancellationToken token) {
  Sentinel local(destroyed);
  co_await Delay(60'000, token);
  ++*frame_alive;
}

// Real-time waits, each followed by the running check, as the victory sequence does.
Task<void> WaitsWhileRunning(Journal* journal) {
  for (int i = 0; i < 3; ++i) {
    co_await Delay(100);
    // The wait ends by time alone, also after a quit, so each one needs this check behind it
    // before anything else is done.
    if (!ApplicationIsRunning()) co_return;
    journal->push_back("step " + std::to_string(i));
  }
}

TEST_F(TaskTest, ARoutineOnRealTimeWaitsEndsWhenTheApplicationStops) {
  EXPECT_TRUE(ApplicationIsRunning());
  engine.set_timeScale(0);
  Journal journal;
  Task<void> run = WaitsWhileRunning(&journal);
  engine.Step(0.11);
  EXPECT_EQ(journal, Journal{"step 0"});
  engine.RequestQuit();
  EXPECT_FALSE(ApplicationIsRunning());
  // These steps let the second wait run out; the coroutine then returns normally, which is why the
  // task counts as successful.
  engine.Step(0.11);
  engine.Step(0.11);
  EXPECT_EQ(journal, Journal{"step 0"});
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST(TaskShutdownTest, ForgottenTaskWaitingOnADelayGoesWithTheEngine) {
  CancellationTokenSource outlives;
  bool destroyed = false;
  std::weak_ptr<int> watch;
  {
    // Built in an inner scope and not by the fixture, so that the engine is destroyed in the
    // middle of the test, 1 s into a wait of 60 s.
    Engine engine{std::make_shared<ManualClock>()};
    auto frame_alive = std::make_shared<int>(0);
    watch = frame_alive;
    WaitLong(std::move(frame_alive), &destroyed, outlives.Token()).Forget();
    engine.Step(1.0);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(watch.expired());
  outlives.Cancel();  // nothing of the delay is left to reach the dead engine
}

}  // namespace
}  // namespace engine
