/*
 * Drives the timer service and the countdown label through an engine on a manual clock, so that
 * time moves only when a test steps it. The fixture starts a server clock at a fixed time and adds
 * the manager; its timers write their callbacks into a shared list of strings that the tests
 * compare. Most expectations depend on counting ticks: the first comes with the initial zero step,
 * and a timer added after it is merged by the next tick and first called by the one after.
 */
#include "core/TimerManager.h"

#include <gtest/gtest.h>

#include "core/ServerClock.h"
#include "engine/Log.h"

namespace burrow {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;

// Keeps the running server clock, as the sign-in service does in the game.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// The manual clock is declared before the engine because the engine is constructed from it.
struct TimerTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  TimerManager* timers = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    ClockOwner& owner = engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    // The server clock is set and running before the manager exists, since the manager's first
    // tick already reads it.
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
    timers = &engine.CreateObject("TimerManager").AddComponent<TimerManager>();
  }

  // Records "id seconds" for an update and "id end" for the end; the extra end action runs after
  // its record, so the list shows the end before anything that action causes.
  std::shared_ptr<TimerEvent> Timer(const std::string& id, int64_t end, std::function<void()> on_end = {}) {
    return std::make_shared<TimerEvent>(
        id, end, [this, id](float s) { calls.push_back(id + " " + std::to_string(static_cast<int>(s))); },
        [this, id, on_end] {
          calls.push_back(id + " end");
          if (on_end) on_end();
        });
  }
  // One frame per tick period: each step is one tick.
  void Tick() { engine.Step(0.5); }
};

TEST_F(TimerTest, RemainingSecondsAreWholeAndNeverNegative) {
  struct Case {
    int64_t ahead_ms;
    float seconds;
    bool over;
  };
  // The 999 ms case separates the two results: no whole second is left, yet the timer is not over.
  for (const Case& c : {Case{1999, 1, false}, Case{1000, 1, false}, Case{999, 0, false}, Case{0, 0, true},
                        Case{-5000, 0, true}}) {
    TimerEvent t("t", kNow + c.ahead_ms, {}, {});
    EXPECT_EQ(TimerManager::CalculateRemainingSeconds(kNow + c.ahead_ms), c.seconds) << c.ahead_ms;
    EXPECT_EQ(t.IsTimeOver(), c.over) << c.ahead_ms;
  }
}

TEST_F(TimerTest, TimerJoinsAtTheEndOfATickAndEndsOnceTheServerClockReachesIt) {
  engine.Step(0);  // start: the first tick runs at once
  timers->AddTimerEvent(Timer("a", kNow + 1200));
  Tick();  // merged, no callback yet
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(timers->IsActive("a"));
  Tick();  // server clock now kNow + 1000
  Tick();  // kNow + 1500: past the end
  // At kNow + 1000 there are 200 ms left, reported as 0. At kNow + 1500 the update comes first,
  // again with 0, and then the end.
  EXPECT_EQ(calls, (std::vector<std::string>{"a 0", "a 0", "a end"}));
  EXPECT_FALSE(timers->IsActive("a"));
  Tick();
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TimerTest, RemovalStopsOnlyActiveTimers) {
  engine.Step(0);
  timers->AddTimerEvent(Timer("queued", kNow));
  timers->RemoveTimerEvent("queued");  // still in the queue: not affected
  Tick();
  Tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"queued 0", "queued end"}));

  calls.clear();
  timers->AddTimerEvent(Timer("active", kNow + 60'000));
  Tick();
  // Called between ticks, so the timer leaves the map at once and the next tick has nothing to
  // call.
  timers->RemoveTimerEvent("active");
  Tick();
  EXPECT_TRUE(calls.empty());
}

TEST_F(TimerTest, EndCallbackMayRegisterTheNextTimerUnderANewOrTheSameId) {
  engine.Step(0);
  timers->AddTimerEvent(Timer("first", kNow, [this] {
    timers->AddTimerEvent(Timer("second", kNow, [this] { timers->AddTimerEvent(Timer("second", kNow + 600'000)); }));
  }));
  Tick();
  Tick();  // first ends; second is merged at the end of this tick
  EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "first end"}));
  Tick();  // second's end is past: it ends in its first tick and re-registers under its own id
  EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "first end", "second 0", "second end"}));
  EXPECT_TRUE(timers->IsActive("second"));
  Tick();
  // This is the fourth half-second tick, so the clock stands at kNow + 2000 and 598 of the 600
  // seconds are left.
  EXPECT_EQ(calls.back(), "second 598");
}

TEST_F(TimerTest, AnActiveIdAndASecondQueuedIdAreIgnored) {
  engine.Step(0);
  timers->AddTimerEvent(Timer("x", kNow + 10'000));
  timers->AddTimerEvent(Timer("x", kNow));  // same queue: the first wins
  Tick();
  timers->AddTimerEvent(Timer("x", kNow));  // active id: dropped
  Tick();
  Tick();
  // Had a later "x" won, its past end would have added "x end". The surviving timer has 9000 ms
  // and then 8500 ms left, hence 9 and 8.
  EXPECT_EQ(calls, (std::vector<std::string>{"x 9", "x 8"}));
}

TEST_F(TimerTest, TicksRunOnRealTimeWhileGameTimeIsStopped) {
  engine.Step(0);
  engine.set_timeScale(0);
  timers->AddTimerEvent(Timer("t", kNow + 700));
  Tick();
  Tick();
  Tick();
  // The first tick merges at 500 ms, the second at 1000 ms is past the 700 ms end, and the third
  // finds no timer.
  EXPECT_EQ(calls, (std::vector<std::string>{"t 0", "t end"}));
}

TEST_F(TimerTest, ShortFramesTickOnlyOnceThePeriodHasPassed) {
  engine.Step(0);
  timers->AddTimerEvent(Timer("t", kNow + 100'000));
  for (int i = 0; i < 30; ++i) engine.Step(0.1);  // 3 s of frames: 6 ticks, the first only merges
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(TimerTest, CallbacksMayFailOrRemoveTimersWithoutStoppingTheService) {
  engine.Step(0);
  timers->AddTimerEvent(std::make_shared<TimerEvent>("bad", kNow + 60'000,
                                                     [](float) { throw std::runtime_error("broken"); }, nullptr));
  // The map has no fixed order, so "victim" may be called once before "remover" reaches it. The
  // test therefore checks only that it is gone, not how often it was called.
  timers->AddTimerEvent(std::make_shared<TimerEvent>(
      "remover", kNow + 60'000, [this](float) { timers->RemoveTimerEvent("victim"); }, nullptr));
  timers->AddTimerEvent(Timer("victim", kNow + 60'000));
  timers->AddTimerEvent(Timer("good", kNow + 60'000));
  Tick();
  engine::LogCapture log;
  Tick();
  Tick();
  EXPECT_TRUE(log.Contains("broken", engine::LogLevel::Error));
  EXPECT_FALSE(timers->IsActive("victim"));
  // Three ticks ran and the first only merged, so "good" was called twice despite the failing
  // neighbour. The prefix test leaves out any record of "victim".
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("good", 0) == 0; }),
            2);
}

TEST_F(TimerTest, CountdownShowsTheTimeLeftThenTheCompletionText) {
  engine::GameObject& o = engine.CreateObject("label");
  auto& text = o.AddComponent<engine::ui::Text>();
  auto& countdown = o.AddComponent<CountdownTimer>();
  countdown.text = text.refAs<engine::ui::Text>();
  countdown.Setup(125, std::nullopt);
  engine.Step(1.0 / 60);
  // 125 s less one frame of 1/60 s is about 124.98 s, which is cut down to 124 s.
  EXPECT_EQ(text.text, "2m 4s");
  EXPECT_EQ(countdown.countdownCompelteMessage, "Ready");
  engine.Step(125);
  EXPECT_EQ(text.text, "0s");  // fell below zero: shows zero
  engine.Step(1.0 / 60);
  EXPECT_EQ(text.text, "Ready");
  countdown.Setup(0, "Done");
  engine.Step(1.0 / 60);
  EXPECT_EQ(text.text, "Done");
}

}  // namespace
}  // namespace burrow
