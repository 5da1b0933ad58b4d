// The world map over the late-game profile: one game-scene frame with the world view showing
// (every location's label and edge marker placed after the frame) and one with a location's
// map open in its own scene (six points, their roads, the marker), each as a share of a
// 16.7 ms frame; compare with BM_GameSceneFrameLateGame of the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "backend/records/GlobalLocationData.h"

#include "app/Client.h"
#include "bench/LateGame.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"

namespace {

using bench::kFrame;
using bench::kFrameBudgetMs;
using Clock = std::chrono::steady_clock;

// The location whose map is timed: six points along their roads.
constexpr const char* kMapLocation = "global_location_8";

using bench::LateGameClient;

void Step(LateGameClient& game, int frames) {
  for (int i = 0; i < frames; ++i) game.client->engine().Step(kFrame);
}
burrow::ScreenType Screen() {
  const burrow::PlayerData* player = burrow::PlayerData::Instance();
  return player ? player->CurrentScreen() : burrow::ScreenType::NONE;
}

void TimeFrames(benchmark::State& state, LateGameClient& game) {
  const auto start = Clock::now();
  for (auto _ : state) game.client->engine().Step(kFrame);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (state.iterations() > 0) {
    state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameBudgetMs;
  }
}

void BM_WorldViewFrameLateGame(benchmark::State& state) {
  LateGameClient game;
  if (!game.error) {
    burrow::GameEvents::OnChangeGameView.Invoke();
    Step(game, 60);
    if (Screen() != burrow::ScreenType::GLOBAL_VIEW) game.error = "the world view did not show";
  }
  if (game.error) {
    state.SkipWithError(game.error);
    return;
  }
  TimeFrames(state, game);
  double locations = 0, labels = 0;
  for (const auto* location : game.client->engine().FindObjectsOfType<burrow::GlobalLocation>()) {
    locations += location->Data() ? 1 : 0;
  }
  for (const auto* label : game.client->engine().FindObjectsOfType<burrow::GlobalLocationHUD>()) {
    labels += label->gameObject().activeInHierarchy() ? 1 : 0;
  }
  state.counters["locations"] = locations;
  state.counters["labels"] = labels;
}
BENCHMARK(BM_WorldViewFrameLateGame)->Unit(benchmark::kMicrosecond);

void BM_LocationMapFrameLateGame(benchmark::State& state) {
  LateGameClient game;
  burrow::GlobalLocationsManager* map = burrow::GlobalLocationsManager::Instance();
  if (!game.error && !map) game.error = "no world map";
  if (!game.error) {
    burrow::GameEvents::OnChangeGameView.Invoke();
    Step(game, 60);
    for (const auto& location : map->GlobalLocationsData()) {
      if (location && location->UID == kMapLocation) map->GlobalLocationSelected = location;
    }
    if (!map->GlobalLocationSelected) game.error = "the map's location is missing";
  }
  if (!game.error) {
    burrow::GameEvents::EnterGlobalLocation.Invoke(kMapLocation);
    Step(game, 120);
    if (!game.client->engine().FindObjectOfType<burrow::MapGlobalLocation>()) game.error = "the map did not open";
  }
  if (game.error) {
    state.SkipWithError(game.error);
    return;
  }
  TimeFrames(state, game);
  state.counters["points"] =
      static_cast<double>(game.client->engine().FindObjectsOfType<burrow::MapPointLocation>().size());
}
BENCHMARK(BM_LocationMapFrameLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
