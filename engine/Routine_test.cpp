#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Counts its destruction, to show a routine's frame was freed.
struct Sentinel {
  int* destroyed;
  ~Sentinel() { ++*destroyed; }
};

// Logs its destruction, to show the order frames are freed in.
struct Farewell {
  std::vector<std::string>* log;
  std::string tag;
  ~Farewell() { log->push_back(tag + " freed"); }
};

class Runner : public Component {
 public:
  std::vector<std::string> log;
  int* frames_destroyed = nullptr;  // counts freed GameWait frames; outlives the component

  Routine GameWait(float s) {
    Sentinel guard{frames_destroyed};
    log.push_back("game start");
    co_await WaitForSeconds{s};
    log.push_back("game done");
  }
  Routine RealWait(float s) {
    log.push_back("real start");
    co_await WaitForSecondsRealtime{s};
    log.push_back("real done");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      log.push_back("frame " + std::to_string(i));
    }
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
  }
  Routine Parent() {
    log.push_back("parent");
    co_await Frames(2);
    log.push_back("parent done");
  }
  Routine Guarded(std::string tag) {
    Farewell farewell{&log, tag};
    while (true) co_await NextFrame{};
  }
  Routine Fails() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
  }
  Routine StopsItself(RoutineHandle* self) {
    co_await NextFrame{};
    StopCoroutine(*self);
    log.push_back("after stop request");  // runs up to the next wait
    co_await NextFrame{};
    log.push_back("never");
  }
  Routine Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("flag seen");
  }
  Routine NextThen(std::string tag, std::function<void()> then = {}) {
    co_await NextFrame{};
    log.push_back(tag);
    if (then) then();
  }
  Routine RealThen(std::string tag, float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back(tag);
  }
  // Logs "tag 0", "tag 1", ... once a frame; `each` runs after every entry.
  Routine Tagged(std::string tag, std::function<void(int)> each = {}) {
    for (int i = 0;; ++i) {
      co_await NextFrame{};
      log.push_back(tag + " " + std::to_string(i));
      if (each) each(i);
    }
  }
  // A frame, a game-time wait, a frame: each wait on another of the engine's lists.
  Routine Alternating(std::string tag) {
    co_await NextFrame{};
    log.push_back(tag + " frame");
    co_await WaitForSeconds{0.05f};
    log.push_back(tag + " timed");
    co_await WaitForEndOfFrame{};
    log.push_back(tag + " end of frame");
    co_await NextFrame{};
    log.push_back(tag + " done");
  }
};

// A timed wait, then a frame's.
Routine TimedThenFrame(std::vector<std::string>& log) {
  co_await WaitForSeconds{0.005f};
  co_await NextFrame{};
  log.push_back("timed then frame");
}

struct RoutineTest : ::testing::Test {
  int freed = 0;  // before the engine: its shutdown frees routine frames
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};
  Runner& r = Make();
  Runner& Make() {
    Runner& runner = engine.CreateObject("runner").AddComponent<Runner>();
    runner.frames_destroyed = &freed;
    return runner;
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  r.StartCoroutine(r.Frames(2));
  EXPECT_TRUE(r.log.empty());
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0"}));
  engine.Step(0.01);
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0", "frame 1"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatWaitsAFrameAfterATimedWaitQueuesBehindOnesFinishedInThePass) {
  // The frame wait ends in the pass that also ends the timed one; the timed one then waits a
  // frame, queued while the finished one's place is not yet cleared.
  r.StartCoroutine(r.Frames(1));
  r.StartCoroutine(TimedThenFrame(r.log));
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0"}));
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0", "timed then frame"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroAndRealTimeWaitsDoNot) {
  r.StartCoroutine(r.GameWait(1.0f));
  r.StartCoroutine(r.RealWait(1.0f));
  engine.set_timeScale(0);
  engine.StepFrames(4, 0.5);
  EXPECT_EQ(r.log, (std::vector<std::string>{"game start", "real start", "real done"}));
  engine.set_timeScale(1);
  engine.Step(0.5);
  EXPECT_EQ(r.log.size(), 3u);
  engine.Step(0.5);
  EXPECT_EQ(r.log.back(), "game done");
}

TEST_F(RoutineTest, RealTimeWaitEndsOnTheFirstFrameAfterThePeriod) {
  r.StartCoroutine(r.RealWait(0.5f));
  engine.Step(0.3);
  engine.Step(0.3);  // 0.6 s: the first frame after the period
  EXPECT_EQ(r.log.back(), "real done");
}

TEST_F(RoutineTest, DestroyedObjectsPendingRoutinesNeverResumeAndAreFreed) {
  r.StartCoroutine(r.GameWait(1.0f));
  r.StartCoroutine(r.Frames(5));
  engine.Destroy(r.gameObject());
  EXPECT_EQ(engine.routineCount(), 2u);  // still there until the end of the frame
  engine.Step(0.01);
  EXPECT_EQ(engine.routineCount(), 0u);
  EXPECT_EQ(freed, 1);
  engine.StepFrames(3, 1.0);  // nothing may touch the freed component (ASan watches)
}

TEST_F(RoutineTest, StoppedRoutineFreesItsFrameAndDeactivationStopsAll) {
  RoutineHandle h = r.StartCoroutine(r.GameWait(1.0f));
  r.StopCoroutine(h);
  EXPECT_EQ(freed, 1);
  engine.Step(2.0);
  EXPECT_EQ(r.log, (std::vector<std::string>{"game start"}));

  r.StartCoroutine(r.Frames(3));
  r.gameObject().SetActive(false);
  EXPECT_EQ(engine.routineCount(), 0u);
  LogCapture capture;
  EXPECT_FALSE(r.StartCoroutine(r.Frames(1)));  // an inactive object can't start one
  EXPECT_TRUE(capture.Contains("inactive", LogLevel::Error));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  RoutineHandle self;
  self = r.StartCoroutine(r.StopsItself(&self));
  engine.StepFrames(3, 0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"after stop request"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToTheEndBeforeItsParentGoesOn) {
  r.StartCoroutine(r.Parent());
  engine.StepFrames(4, 0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"parent", "frame 0", "frame 1", "parent done"}));
}

TEST_F(RoutineTest, EndOfFrameAndPredicateWaits) {
  bool flag = false;
  r.StartCoroutine(r.Until(&flag));
  r.StartCoroutine(r.EndOfFrame());
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"end of frame"}));
  flag = true;
  engine.Step(0.01);
  EXPECT_EQ(r.log.back(), "flag seen");
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInStartOrderWhateverTheyWaitFor) {
  r.StartCoroutine(r.GameWait(0.01f));
  RoutineHandle late;
  r.StartCoroutine(r.NextThen("next", [&] { r.StopCoroutine(late); }));
  r.StartCoroutine(r.RealThen("real", 0.01f));
  late = r.StartCoroutine(r.GameWait(0.01f));  // stopped by "next" before its turn
  r.StartCoroutine(r.NextThen("next 2"));
  engine.Step(0.02);
  EXPECT_EQ(r.log, (std::vector<std::string>{"game start", "game start", "game done", "next", "real", "next 2"}));
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ManyStoppedTimedWaitsAreFreedAndTheOthersStillEnd) {
  std::vector<RoutineHandle> stopped;
  for (int i = 0; i < 200; ++i) stopped.push_back(r.StartCoroutine(r.GameWait(1.0f)));
  r.StartCoroutine(r.GameWait(0.5f));
  for (RoutineHandle h : stopped) r.StopCoroutine(h);
  EXPECT_EQ(freed, 200);
  engine.Step(0.25);
  EXPECT_EQ(engine.routineCount(), 1u);
  engine.Step(0.25);
  EXPECT_EQ(r.log.back(), "game done");
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ZeroWaitAskedForDuringUpdateEndsNextFrame) {
  struct Asker : Component {
    std::vector<std::string>* log = nullptr;
    bool asked = false;
    Routine Zero() {
      co_await WaitForSeconds{0.0f};
      log->push_back("zero done");
    }
    void Update() override {
      if (asked) return;
      asked = true;
      StartCoroutine(Zero());
    }
  };
  Asker& a = engine.CreateObject("asker").AddComponent<Asker>();
  a.log = &r.log;
  engine.Step(0.01);
  EXPECT_TRUE(r.log.empty());
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"zero done"}));
}

TEST_F(RoutineTest, StoppedRoutinesStayStoppedWhileNewOnesReuseTheirPlaces) {
  const RoutineHandle a = r.StartCoroutine(r.Tagged("a"));
  engine.Step(0.01);
  r.StopCoroutine(a);
  EXPECT_FALSE(engine.IsRoutineRunning(a.id));
  // "b" stops "c" (started after it, so later in the pass) and starts "d" in its turn.
  RoutineHandle c;
  RoutineHandle d;
  const RoutineHandle b = r.StartCoroutine(r.Tagged("b", [&](int i) {
    if (i != 1) return;
    r.StopCoroutine(c);
    d = r.StartCoroutine(r.Tagged("d"));
  }));
  engine.Step(0.01);
  c = r.StartCoroutine(r.Tagged("c"));
  engine.Step(0.01);
  engine.Step(0.01);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a 0", "b 0", "b 1", "b 2", "d 0"}));
  EXPECT_EQ(engine.routineCount(), 2u);
  EXPECT_TRUE(engine.IsRoutineRunning(b.id));
  EXPECT_TRUE(engine.IsRoutineRunning(d.id));

  // Handles of ended routines stop nothing, whichever routine now holds their place.
  r.log.clear();
  for (int round = 0; round < 3; ++round) {
    const RoutineHandle e = r.StartCoroutine(r.Tagged("e" + std::to_string(round)));
    r.StopCoroutine(a);
    r.StopCoroutine(c);
    engine.Step(0.01);
    r.StopCoroutine(e);
  }
  EXPECT_EQ(r.log, (std::vector<std::string>{"b 3", "d 1", "e0 0", "b 4", "d 2", "e1 0", "b 5", "d 3", "e2 0"}));
  EXPECT_EQ(engine.routineCount(), 2u);
}

TEST_F(RoutineTest, RoutinesMovingBetweenWaitListsKeepTheirOrderAndTiming) {
  // Restarted over and over, each run moving through every list.
  for (int run = 0; run < 3; ++run) {
    r.log.clear();
    r.StartCoroutine(r.Alternating("x"));
    r.StartCoroutine(r.Tagged("t", [&](int i) {
      if (i == 4) r.StopAllCoroutines();
    }));
    engine.StepFrames(3, 0.02);  // x waits from 0.02 s to 0.07 s
    engine.Step(0.02);           // due: x first (started first), and its end of frame after t
    engine.Step(0.02);           // x, back on the frame list's end, still goes before t
    EXPECT_EQ(r.log, (std::vector<std::string>{"x frame", "t 0", "t 1", "t 2", "x timed", "t 3", "x end of frame",
                                               "x done", "t 4"}))
        << "run " << run;
    EXPECT_EQ(engine.routineCount(), 0u);
  }
}

TEST_F(RoutineTest, RoutinesMadeBeforeTheyStartKeepTheirOwnStateInAnyStartOrder) {
  Routine first = r.Tagged("first");
  Routine second = r.GameWait(0.5f);
  Routine unused = r.Tagged("unused");
  const RoutineHandle b = r.StartCoroutine(std::move(second));
  const RoutineHandle a = r.StartCoroutine(std::move(first));
  { Routine dropped = std::move(unused); }  // never started: freed with its state
  engine.Step(0.01);
  Runner& other = Make();
  other.StopCoroutine(a);  // not its routine
  engine.Step(0.01);
  r.StopCoroutine(a);
  engine.Step(0.6);
  EXPECT_EQ(r.log, (std::vector<std::string>{"game start", "first 0", "first 1", "game done"}));
  EXPECT_FALSE(engine.IsRoutineRunning(b.id));
  EXPECT_EQ(freed, 1);
}

TEST_F(RoutineTest, StoppingAllEndsAComponentsRoutinesInStartOrderAndNoOthers) {
  Runner& other = Make();
  r.StartCoroutine(r.Guarded("a"));
  const RoutineHandle b = r.StartCoroutine(r.Guarded("b"));
  other.StartCoroutine(other.Guarded("other"));
  r.StartCoroutine(r.Guarded("c"));
  r.StopCoroutine(b);
  r.StartCoroutine(r.Guarded("d"));
  engine.Step(0.01);
  r.StopAllCoroutines();
  EXPECT_EQ(r.log, (std::vector<std::string>{"b freed", "a freed", "c freed", "d freed"}));
  EXPECT_EQ(engine.routineCount(), 1u);
  EXPECT_TRUE(other.log.empty());
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
  LogCapture capture;
  r.StartCoroutine(r.Fails());
  engine.Step(0.01);
  EXPECT_TRUE(capture.Contains("routine broke", LogLevel::Error));
  EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace engine
