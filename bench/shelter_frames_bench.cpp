// Two minutes of the late-game shelter with the embedded backend, frame by frame. The anchor
// (waits_for_server=1) steps frames that wait for the server's answers, as the in-frame
// backend used to run; the measured run (0) times only the frame, the server answering on its
// own thread while the frame's idle rest goes by (untimed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/Client.h"
#include "bench/LateGame.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
using bench::kFrameBudgetMs;

void BM_LateGameShelterTwoMinutes(benchmark::State& state) {
  const bool waitsForServer = state.range(0) != 0;
  int calls = 0;
  auto previousSink = engine::Log::SetSink([&calls](const engine::LogEntry& entry) {
    if (entry.text.find("PlayfabUtils</b> - functionName:") != std::string::npos) ++calls;
  });
  const auto& dir = bench::LateGameFolder::Get();
  if (!dir) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  bench::Initialised initialised;
  auto clock = std::make_shared<engine::ManualClock>();
  burrow::Client client({.dataDir = dir->string()}, clock);
  if (!client.Start() || !bench::StepUntilInitialised(client, initialised)) {
    state.SkipWithError("the game was not initialised");
    client.Stop();
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  engine::Engine& engine = client.engine();
  constexpr int kFrames = 2 * 60 * 60;
  for (auto _ : state) {
    double worstMs = 0;
    double worstCallFrameMs = 0;
    double totalMs = 0;
    int overBudget = 0;
    calls = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      const int callsBefore = calls;
      const auto start = Clock::now();
      if (waitsForServer) {
        engine.Step(kFrame);
      } else {
        clock->Advance(kFrame);
        engine.Frame();
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (!waitsForServer) engine.queue().Settle();  // the frame's idle rest
      totalMs += ms;
      worstMs = std::max(worstMs, ms);
      if (calls != callsBefore) worstCallFrameMs = std::max(worstCallFrameMs, ms);
      overBudget += ms > kFrameBudgetMs ? 1 : 0;
    }
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["worst_frame_with_a_call_ms"] = worstCallFrameMs;
    state.counters["mean_frame_us"] = totalMs * 1000 / kFrames;
    state.counters["mean_share_of_16_7ms"] = totalMs / kFrames / kFrameBudgetMs;
    state.counters["frames_over_16_7ms"] = overBudget;
    state.counters["server_calls"] = calls;
  }
  client.Stop();
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_LateGameShelterTwoMinutes)
    ->ArgName("waits_for_server")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
