// The late-game squad against "local_point_8_5" in the battle scene over the game scene as
// in play (the shelter hidden), 1/60 s frames as fast as they go, from the start request to
// the decided end: the battle's game time as a multiple of the time it took, the mean and the
// worst frame as a share of 16.7 ms, and one drawn frame listed off screen mid-fight.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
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

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
using bench::kFrameBudgetMs;

burrow::PointLocationData* Point(burrow::Client&) {
  burrow::PlayerData* player = burrow::PlayerData::Instance();
  burrow::GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  return managers ? managers->GetLocalPointDataBasedOnUID("local_point_8_5") : nullptr;
}

void BM_LateGameBattleScene(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& dir = bench::LateGameFolder::Get();
  if (!dir) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  engine::ui::Screen::SetSize(540, 960);
  burrow::BattleManager::Seed = 20261229;
  bench::Initialised initialised;
  burrow::Client client({.dataDir = dir->string()}, std::make_shared<engine::ManualClock>());
  if (!client.Start() || !bench::StepUntilInitialised(client, initialised)) {
    state.SkipWithError("the game was not initialised");
  } else {
    bool ended = false;
    bool won = false;
    burrow::GameEvents::BattleEnd.Add(&state, [&](bool w) {
      ended = true;
      won = w;
    });
    double wallSeconds = 0, gameSeconds = 0, worstMs = 0, drawMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      burrow::PointLocationData* point = Point(client);
      if (!point) {
        state.SkipWithError("no such point");
        break;
      }
      ended = false;
      const auto begin = Clock::now();
      burrow::GameEvents::OnShowLoadingBattle.Invoke();
      burrow::GameEvents::GoToBattle.Invoke(*point);
      int64_t n = 0;
      while (!ended && n < 60 * 600) {
        const auto start = Clock::now();
        client.engine().Step(kFrame);
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++n;
        if (n == 60 * 8 && drawMs == 0) {
          engine::render::DrawOptions options;
          options.describe = burrow::DescribeSceneObject;
          options.canvasScale = engine::render::CanvasScaleFor(540, 960);
          const auto d = Clock::now();
          const engine::render::DrawList list = engine::render::BuildDrawList(client.engine(), 540, 960, options);
          drawMs = std::chrono::duration<double, std::milli>(Clock::now() - d).count();
          benchmark::DoNotOptimize(list.items.data());
        }
      }
      wallSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
      gameSeconds += static_cast<double>(n) * kFrame;
      frames += n;
      state.PauseTiming();
      burrow::GameEvents::OnBattleWinPopupWasClosed.Invoke();
      if (burrow::BattleManager* battle = burrow::BattleManager::Instance()) battle->Back();
      for (int i = 0; i < 180; ++i) client.engine().Step(kFrame);
      state.ResumeTiming();
    }
    burrow::GameEvents::BattleEnd.RemoveAll(&state);
    if (frames > 0) {
      state.counters["game_time_multiple"] = gameSeconds / wallSeconds;
      state.counters["battle_game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
      state.counters["mean_frame_share_of_16_7ms"] = wallSeconds * 1e3 / static_cast<double>(frames) / kFrameBudgetMs;
      state.counters["worst_frame_share_of_16_7ms"] = worstMs / kFrameBudgetMs;
      state.counters["drawn_frame_list_ms"] = drawMs;
      state.counters["squad_won"] = won ? 1 : 0;
    }
  }
  burrow::BattleManager::Seed.reset();
  client.Stop();
  engine::ui::Screen::SetSize(1080, 1920);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_LateGameBattleScene)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
