#include <benchmark/benchmark.h>

#include "core/TimerManager.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"

namespace {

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

// One frame of the engine with 10,000 components, each updating and running a routine.
void BM_FrameWith10000Components(benchmark::State& state) {
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  for (int i = 0; i < 10'000; ++i) e.CreateObject("worker").AddComponent<Worker>();
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(1.0 / 60);
  state.counters["components"] = 10'000;
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

// One timer-service tick with 1,000 active timers (each frame is one tick period).
void BM_TimerTickWith1000Timers(benchmark::State& state) {
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  auto& profile = e.CreateObject("MyProfile").AddComponent<burrow::MyProfile>();
  auto& timers = e.CreateObject("TimerManager").AddComponent<burrow::TimerManager>();
  const int64_t end = profile.playfabTimestamp() + 1'000'000'000;
  float sink = 0;
  for (int i = 0; i < 1000; ++i) {
    timers.AddTimerEvent(std::make_shared<burrow::TimerEvent>(
        "timer_" + std::to_string(i), end, [&sink](float s) { sink += s; }, [] {}));
  }
  e.Step(0.5);
  e.Step(0.5);
  for (auto _ : state) e.Step(0.5);
  benchmark::DoNotOptimize(sink);
  state.counters["timers"] = static_cast<double>(timers.activeCount());
}
BENCHMARK(BM_TimerTickWith1000Timers)->Unit(benchmark::kMicrosecond);

}  // namespace
