// One drawn frame of the started game scene with the late-game sample profile: the frame
// listed (BuildDrawList) and painted off screen, at the window's default size.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Client.h"
#include "app/SceneDrawing.h"
#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Screen.h"
#include "bench/Anchors.h"
#include "bench/LateGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Initialised;
using bench::InGameScene;
using bench::kFrame;
using bench::kFrameBudgetMs;
using bench::LateGameFolder;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A memset of a surface of the window's size, in microseconds: the least a painted frame
// costs, measured in the same run.
double SurfaceMemsetUs() {
  std::vector<uint32_t> surface(static_cast<size_t>(kWidth) * kHeight);
  int value = 0;
  const double ns = bench::BestNsPerElement(1, [&] {
    std::memset(surface.data(), ++value & 0xFF, surface.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  });
  return ns / 1000;
}

// "share_of_16_7ms" is the drawing's part of a 60 fps frame; the engine's own frame is
// BM_GameSceneFrameLateGame. "memset_us" is the anchor, "frame_in_memsets" the frame by it.
void BM_GameSceneDrawnFrameLateGame(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& dir = LateGameFolder::Get();
  std::string error;
  auto window = engine::render::SdlWindow::Open({.width = kWidth, .height = kHeight, .visible = false}, error);
  if (!dir || !window) {
    state.SkipWithError(window ? "the late-game account could not be made" : error.c_str());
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
      options.canvasScale = burrow::CanvasScaleFor(kWidth, kHeight);
      size_t items = 0;
      const int rendersBefore = window->textRenders();
      const auto start = Clock::now();
      for (auto _ : state) {
        const engine::render::DrawList frame = engine::render::BuildDrawList(client.engine(), kWidth, kHeight, options);
        window->Render(frame);
        items = frame.items.size();
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (state.iterations() > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["share_of_16_7ms"] = ms / n / kFrameBudgetMs;
        const double memsetUs = SurfaceMemsetUs();
        state.counters["memset_us"] = memsetUs;
        state.counters["frame_in_memsets"] = ms * 1000 / n / memsetUs;
        state.counters["items"] = static_cast<double>(items);
        state.counters["texts_rendered_per_frame"] = (window->textRenders() - rendersBefore) / n;
      }
    }
  }
  client.Stop();
  engine::ui::Screen::SetSize(1080, 1920);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_GameSceneDrawnFrameLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
