// The timer service's tick against a bare virtual call over as many objects, measured in the
// same run ("vs_virtual").

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/Anchors.h"
#include "core/TimerManager.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimers = 1000;
// Initialising this constant makes the anchor measurement run at program start, before the
// benchmark body reads the figure. The count passed here must match the one given to AnchorNs
// below.
const bool kAnchorsMeasured = bench::MeasureAnchorsAtStart(bench::AnchorKind::Virtual, {kTimers});

// One tick with 1,000 active timers (each frame is one tick period).
void BM_TimerTickWith1000Timers(benchmark::State& state) {
  const double anchor_ns = bench::AnchorNs(bench::AnchorKind::Virtual, kTimers);
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  auto& profile = e.CreateObject("MyProfile").AddComponent<burrow::MyProfile>();
  auto& timers = e.CreateObject("TimerManager").AddComponent<burrow::TimerManager>();
  // The end lies 1,000,000,000 past the profile's timestamp so that the timers stay active while
  // being timed; the "timers" counter reports how many still are.
  const int64_t end = profile.playfabTimestamp() + 1'000'000'000;
  float sink = 0;
  for (int i = 0; i < kTimers; ++i) {
    timers.AddTimerEvent(std::make_shared<burrow::TimerEvent>(
        "timer_" + std::to_string(i), end, [&sink](float s) { sink += s; }, [] {}));
  }
  // Two untimed steps keep first-frame work out of the measurement.
  e.Step(0.5);
  e.Step(0.5);
  const auto start = Clock::now();
  for (auto _ : state) e.Step(0.5);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  benchmark::DoNotOptimize(sink);
  // Whole-step time divided by steps and timers: 2,000,000 ns over 100 steps gives 20 ns per
  // timer, the engine's own frame cost included.
  const double per = ns / static_cast<double>(state.iterations()) / kTimers;
  state.counters["timers"] = static_cast<double>(timers.activeCount());
  state.counters["ns_per_timer"] = per;
  state.counters["anchor_virtual_ns"] = anchor_ns;
  state.counters["vs_virtual"] = per / anchor_ns;
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_TimerTickWith1000Timers)->Unit(benchmark::kMicrosecond);

}  // namespace
