// The engine's frame against bare loops measured in the same run: "vs_virtual" divides the
// cost per component by a bare virtual call over as many objects, "vs_resume" the cost per
// routine by a bare coroutine resume.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/Anchors.h"
#include "engine/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

class Worker : public engine::Component {
 public:
  float accumulated = 0;

 protected:
  void Start() override { StartCoroutine(Loop()); }
  void Update() override { accumulated += engine::Time::deltaTime(); }

 private:
  engine::Routine Loop() {
    while (true) {
      co_await engine::NextFrame{};
      accumulated += 1;
    }
  }
};

class Updater : public engine::Component {
 public:
  float accumulated = 0;

 protected:
  void Update() override { accumulated += engine::Time::deltaTime(); }
};

class Idle : public engine::Component {};

class Looper : public engine::Component {
 public:
  float accumulated = 0;

 protected:
  void Start() override { StartCoroutine(Loop()); }

 private:
  engine::Routine Loop() {
    while (true) {
      co_await engine::NextFrame{};
      accumulated += 1;
    }
  }
};

enum Anchor { kVirtual, kResume };

const bool kAnchorsMeasured =
    bench::MeasureAnchorsAtStart(bench::AnchorKind::Virtual, {1'000, 10'000, 100'000}) &&
    bench::MeasureAnchorsAtStart(bench::AnchorKind::Resume, {1'000, 10'000, 100'000});

// Frames of an engine holding `range(0)` components of type C, one per object.
template <class C>
void RunFrames(benchmark::State& state, Anchor anchor) {
  const auto n = static_cast<size_t>(state.range(0));
  const double anchor_ns = bench::AnchorNs(anchor == kVirtual ? bench::AnchorKind::Virtual : bench::AnchorKind::Resume, n);
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  for (size_t i = 0; i < n; ++i) e.CreateObject("c").AddComponent<C>();
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);
  const auto start = Clock::now();
  for (auto _ : state) e.Step(1.0 / 60);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  const double per = ns / static_cast<double>(state.iterations()) / static_cast<double>(n);
  state.counters["ns_per_component"] = per;
  state.counters[anchor == kVirtual ? "anchor_virtual_ns" : "anchor_resume_ns"] = anchor_ns;
  state.counters[anchor == kVirtual ? "vs_virtual" : "vs_resume"] = per / anchor_ns;
}

// Each component updates and runs a routine that waits a frame at a time.
void BM_FrameUpdateAndRoutine(benchmark::State& state) { RunFrames<Worker>(state, kVirtual); }
BENCHMARK(BM_FrameUpdateAndRoutine)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Each component only updates.
void BM_FrameUpdate(benchmark::State& state) { RunFrames<Updater>(state, kVirtual); }
BENCHMARK(BM_FrameUpdate)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Components without any per-frame hook.
void BM_FrameIdle(benchmark::State& state) { RunFrames<Idle>(state, kVirtual); }
BENCHMARK(BM_FrameIdle)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Each component only runs a routine that waits a frame at a time.
void BM_FrameRoutine(benchmark::State& state) { RunFrames<Looper>(state, kResume); }
BENCHMARK(BM_FrameRoutine)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
