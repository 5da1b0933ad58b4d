// The late-game squad in the battle scene over the game scene as in play (the shelter
// hidden), 1/60 s frames as fast as they go, from the start request to the decided end: the
// command bunker "local_point_8_5", which beats the squad, and "local_point_5_1", which the
// squad wins. Each battle starts from the same stored account, on a backend whose clock is
// the game's. Reported: the battle's game time as a multiple of the client's frames' time for
// it (the end's server call runs on the backend's own thread, reported apart), the mean and
// the worst client frame as a share of 16.7 ms, and one drawn frame listed off screen.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Client.h"
#include "app/SceneDrawing.h"
#include "battle/BattleManager.h"
#include "bench/LateGame.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Screen.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "server/LocalBackend.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
using bench::kFrameBudgetMs;

burrow::PointLocationData* Point(burrow::Client&, const char* uid) {
  burrow::PlayerData* player = burrow::PlayerData::Instance();
  burrow::GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  return managers ? managers->GetLocalPointDataBasedOnUID(uid) : nullptr;
}

void BM_LateGameBattleScene(benchmark::State& state, const char* pointUid) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& late = bench::LateGameFolder::Get();
  if (!late) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  engine::ui::Screen::SetSize(540, 960);
  burrow::BattleManager::Seed = 20261229;
  bool ended = false;
  bool won = false;
  burrow::GameEvents::BattleEnd.Add(&state, [&](bool w) {
    ended = true;
    won = w;
  });
  double clientSeconds = 0, gameSeconds = 0, worstMs = 0, drawMs = 0, serverMs = 0;
  int64_t frames = 0, wins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::FolderCopy copy(*late);
    auto clock = std::make_shared<engine::ManualClock>();
    platform::LocalBackendOptions options;
    options.databasePath = (copy.dir / "backend.sqlite").string();
    options.dataFolder = BURROW_DATA_DIR;
    options.nowMs = [clock] { return clock->UtcMilliseconds(); };
    auto backend = std::make_shared<platform::LocalBackend>(std::move(options));
    // The end's booking, timed where it runs.
    double callMs = 0;
    const platform::CloudFunction book = backend->RegisteredCloudFunction("processEndBattle");
    backend->RegisterCloudFunction("processEndBattle", [&callMs, book](platform::CloudContext& ctx) {
      const auto start = Clock::now();
      engine::json::Value reply = book(ctx);
      callMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      return reply;
    });
    bench::Initialised initialised;
    burrow::Client client({.dataDir = copy.dir.string(), .localBackend = backend}, clock);
    burrow::PointLocationData* point = nullptr;
    if (client.Start() && bench::StepUntilInitialised(client, initialised)) point = Point(client, pointUid);
    if (!point) {
      state.SkipWithError("the game was not initialised, or the point is missing");
      client.Stop();
      break;
    }
    ended = false;
    state.ResumeTiming();

    // Frames are timed alone: the end's booking runs on the backend's thread meanwhile, and
    // the frame's idle rest (untimed) lets it finish, as 60 fps pacing would.
    double frameSeconds = 0;
    const auto RunFrame = [&] {
      const auto start = Clock::now();
      clock->Advance(kFrame);
      client.engine().Frame();
      const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      client.engine().queue().Settle();
      frameSeconds += frameMs / 1e3;
      worstMs = std::max(worstMs, frameMs);
    };
    burrow::GameEvents::OnShowLoadingBattle.Invoke();
    burrow::GameEvents::GoToBattle.Invoke(*point);
    int64_t n = 0;
    while (!ended && n < 60 * 600) {
      RunFrame();
      ++n;
      if (n == 60 * 8 && drawMs == 0) {
        engine::render::DrawOptions draw;
        draw.describe = burrow::DescribeSceneObject;
        draw.canvasScale = engine::render::CanvasScaleFor(540, 960);
        const auto d = Clock::now();
        const engine::render::DrawList list = engine::render::BuildDrawList(client.engine(), 540, 960, draw);
        drawMs = std::chrono::duration<double, std::milli>(Clock::now() - d).count();
        benchmark::DoNotOptimize(list.items.data());
      }
    }
    // The booking's reply is handled a frame or two later.
    for (int i = 0; i < 3; ++i) RunFrame();
    clientSeconds += frameSeconds;
    serverMs += callMs;
    gameSeconds += static_cast<double>(n) * kFrame;
    frames += n;
    wins += won ? 1 : 0;
    state.PauseTiming();
    client.Stop();
    state.ResumeTiming();
  }
  burrow::GameEvents::BattleEnd.RemoveAll(&state);
  if (frames > 0) {
    const double battles = static_cast<double>(state.iterations());
    state.counters["game_time_multiple"] = gameSeconds / clientSeconds;
    state.counters["battle_game_seconds"] = gameSeconds / battles;
    state.counters["mean_frame_share_of_16_7ms"] = clientSeconds * 1e3 / static_cast<double>(frames) / kFrameBudgetMs;
    state.counters["worst_frame_share_of_16_7ms"] = worstMs / kFrameBudgetMs;
    state.counters["end_server_call_ms"] = serverMs / battles;
    state.counters["drawn_frame_list_ms"] = drawMs;
    state.counters["squad_won_share"] = static_cast<double>(wins) / battles;
  }
  burrow::BattleManager::Seed.reset();
  engine::ui::Screen::SetSize(1080, 1920);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK_CAPTURE(BM_LateGameBattleScene, CommandBunker, "local_point_8_5")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LateGameBattleScene, WonPoint, "local_point_5_1")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
