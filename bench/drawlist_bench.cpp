// The late-game scene's frame listed for drawing (BuildDrawList) without painting it, while
// its characters walk, work and train and the assistant goes about the rooms: the part of a
// drawn frame that grows with what the scene holds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Client.h"
#include "app/SceneDrawing.h"
#include "bench/LateGame.h"
#include "dwellers/CharacterBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Screen.h"
#include "zizeriz/CAssistantsManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Initialised;
using bench::kFrame;
using bench::kFrameBudgetMs;
using bench::LateGameFolder;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Each iteration steps a frame (not timed) and lists it (timed), so the list follows a scene
// that moves. "share_of_16_7ms" is the listing's part of a 60 fps frame.
void BM_GameSceneDrawListLateGame(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& dir = LateGameFolder::Get();
  if (!dir) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  engine::ui::Screen::SetSize(kWidth, kHeight);
  Initialised initialised;
  burrow::Client client({.dataDir = dir->string()}, std::make_shared<engine::ManualClock>());
  if (!client.Start()) {
    state.SkipWithError("the client did not start");
  } else {
    if (!bench::StepUntilInitialised(client, initialised)) {
      state.SkipWithError("the game was not initialised");
    } else {
      engine::render::DrawOptions options;
      options.describe = burrow::DescribeSceneObject;
      options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
      size_t items = 0;
      double listedMs = 0;
      for (auto _ : state) {
        client.engine().Step(kFrame);
        const auto start = Clock::now();
        const engine::render::DrawList frame = engine::render::BuildDrawList(client.engine(), kWidth, kHeight, options);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1e3);
        listedMs += ms;
        items = frame.items.size();
        benchmark::DoNotOptimize(frame.items.data());
      }
      if (state.iterations() > 0) {
        state.counters["share_of_16_7ms"] = listedMs / static_cast<double>(state.iterations()) / kFrameBudgetMs;
        state.counters["items"] = static_cast<double>(items);
        state.counters["characters"] =
            static_cast<double>(client.engine().FindObjectsOfType<burrow::CharacterBase>().size());
        const burrow::CAssistantsManager* assistants = burrow::CAssistantsManager::Instance();
        state.counters["assistant"] = assistants && assistants->ActiveAssistant() ? 1 : 0;
      }
    }
  }
  client.Stop();
  engine::ui::Screen::SetSize(1080, 1920);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_GameSceneDrawListLateGame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
