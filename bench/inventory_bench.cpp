// The inventory screen over the late-game profile: one game-scene frame with the screen open
// (the unit view's power and squad power redone every frame), as a share of a 16.7 ms frame,
// and one opening from the footer with its storage tiles.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Client.h"
#include "bench/LateGame.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"

namespace {

using bench::kFrame;
using bench::kFrameBudgetMs;
using Clock = std::chrono::steady_clock;

using bench::LateGameClient;

void BM_InventoryOpenFrameLateGame(benchmark::State& state) {
  LateGameClient game;
  burrow::InventoryManager* inventory = burrow::InventoryManager::Instance();
  // The first failure is kept: an error from setting the client up is not replaced by the missing
  // screen that may follow from it.
  if (!game.error && !inventory) game.error = "no inventory screen";
  if (!game.error) {
    burrow::GameEvents::OnOpenWarehouse.Invoke();
    // Ten frames pass untimed, so the first frames after the opening stay out of the per-frame
    // figure.
    for (int frame = 0; frame < 10; ++frame) game.client->engine().Step(kFrame);
    if (!inventory->IsOpen()) game.error = "the screen did not open";
  }
  if (game.error) {
    state.SkipWithError(game.error);
    return;
  }
  const auto start = Clock::now();
  for (auto _ : state) game.client->engine().Step(kFrame);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (state.iterations() > 0) {
    // Mean milliseconds per frame over the budget: 1000 frames in 1670 ms are 1.67 ms each, about
    // 0.1 of a 16.7 ms frame.
    state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameBudgetMs;
  }
  state.counters["carousel"] = static_cast<double>(inventory->CarouselCharacters().size());
}
BENCHMARK(BM_InventoryOpenFrameLateGame)->Unit(benchmark::kMicrosecond);

void BM_InventoryOpeningLateGame(benchmark::State& state) {
  LateGameClient game;
  burrow::InventoryManager* inventory = burrow::InventoryManager::Instance();
  if (!game.error && !inventory) game.error = "no inventory screen";
  if (game.error) {
    state.SkipWithError(game.error);
    return;
  }
  for (auto _ : state) {
    // Only this call is timed. What the opening leaves to later frames is not counted, since the
    // one step below runs with the clock stopped.
    burrow::GameEvents::OnOpenWarehouse.Invoke();
    state.PauseTiming();
    if (!inventory->IsOpen()) state.SkipWithError("the screen did not open");
    // Closing and stepping a frame between passes lets the next one time an opening again, not a
    // call on a screen that is already open.
    inventory->Close(false);
    game.client->engine().Step(kFrame);
    state.ResumeTiming();
  }
  if (const burrow::PlayerItemsManager* items = burrow::PlayerItemsManager::Instance()) {
    state.counters["storage_tiles"] = static_cast<double>(items->StorageItems().size());
  }
}
BENCHMARK(BM_InventoryOpeningLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
