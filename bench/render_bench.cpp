// One drawn frame of the started game scene with the late-game sample profile: the frame
// listed (BuildDrawList) and painted off screen with the game's drawing, on a 540 × 960 and
// a 1080 × 1920 window. Three scenes: the shelter, the inventory opened in it, and a battle
// under way. Between drawn frames the game steps a frame (not timed), so what is drawn moves
// as in play.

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
#include "app/DrawingTable.h"
#include "app/SceneDrawing.h"
#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Screen.h"
#include "items/inventory/InventoryManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "server/LocalBackend.h"
#include "world/map/GlobalLocationsManager.h"
#include "backend/records/GlobalLocationData.h"
#include "ui/StartScreens.h"
#include "bench/Anchors.h"
#include "bench/LateGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Initialised;
using bench::kFrame;
using bench::kFrameBudgetMs;
using bench::LateGameFolder;

// A memset of a surface of the window's size, in microseconds: the least a painted frame
// costs, measured in the same run.
double SurfaceMemsetUs(int width, int height) {
  std::vector<uint32_t> surface(static_cast<size_t>(width) * static_cast<size_t>(height));
  int value = 0;
  const double ns = bench::BestNsPerElement(1, [&] {
    std::memset(surface.data(), ++value & 0xFF, surface.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  });
  return ns / 1000;
}

enum class Scene { Shelter, Inventory, Battle, WorldView, LocationMap };
const char* const kSceneNames[] = {"shelter", "inventory", "battle", "worldview", "locationmap"};

// The location map drawn: six points along their roads.
constexpr const char* kMapLocation = "global_location_8";

// A battle the squad wins in some 27 s of game: still on past the frames drawn here.
constexpr const char* kBattlePoint = "local_point_5_1";

// Brings the started client to `scene`; an error, or null.
const char* Reach(burrow::Client& client, Scene scene) {
  // Past the start screen, which stands over the whole game.
  burrow::StartScreen* start = client.engine().FindObjectOfType<burrow::StartScreen>();
  if (!start || !start->shown()) return "no start screen";
  start->StartGame();
  for (int frame = 0; frame < 30; ++frame) client.engine().Step(kFrame);
  if (start->shown()) return "the start screen stayed";
  if (scene == Scene::Inventory) {
    burrow::InventoryManager* inventory = burrow::InventoryManager::Instance();
    if (!inventory) return "no inventory screen";
    burrow::GameEvents::OnOpenWarehouse.Invoke();
    for (int frame = 0; frame < 10; ++frame) client.engine().Step(kFrame);
    return inventory->IsOpen() ? nullptr : "the inventory did not open";
  }
  if (scene == Scene::WorldView || scene == Scene::LocationMap) {
    const burrow::PlayerData* player = burrow::PlayerData::Instance();
    burrow::GameEvents::OnChangeGameView.Invoke();
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    if (!player || player->CurrentScreen() != burrow::ScreenType::GLOBAL_VIEW) return "the world view did not show";
    if (scene == Scene::WorldView) return nullptr;
    burrow::GlobalLocationsManager* map = burrow::GlobalLocationsManager::Instance();
    if (!map) return "no world map";
    for (const auto& location : map->GlobalLocationsData()) {
      if (location && location->UID == kMapLocation) map->GlobalLocationSelected = location;
    }
    if (!map->GlobalLocationSelected) return "the map's location is missing";
    burrow::GameEvents::EnterGlobalLocation.Invoke(kMapLocation);
    for (int frame = 0; frame < 120; ++frame) client.engine().Step(kFrame);
    return player->CurrentScreen() == burrow::ScreenType::INTERNAL_VIEW ? nullptr : "the map did not open";
  }
  if (scene == Scene::Battle) {
    burrow::PlayerData* player = burrow::PlayerData::Instance();
    burrow::GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
    burrow::PointLocationData* point = managers ? managers->GetLocalPointDataBasedOnUID(kBattlePoint) : nullptr;
    if (!point) return "the battle's point is missing";
    burrow::GameEvents::OnShowLoadingBattle.Invoke();
    burrow::GameEvents::GoToBattle.Invoke(*point);
    // Six seconds in: the squads have met.
    for (int frame = 0; frame < 60 * 6; ++frame) client.engine().Step(kFrame);
  }
  return nullptr;
}

// "share_of_16_7ms" is the drawing's part of a 60 fps frame (the engine's own frame is
// BM_GameSceneFrameLateGame), "listing_share_of_16_7ms" BuildDrawList's part of it; "memset_us" is the anchor, a memset of the window's pixels, and
// "frame_in_memsets" the drawn frame by it.
void BM_GameSceneDrawnFrameLateGame(benchmark::State& state, Scene scene) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& late = LateGameFolder::Get();
  std::string error;
  auto window = engine::render::SdlWindow::Open({.width = width, .height = height, .visible = false}, error);
  if (!late || !window) {
    state.SkipWithError(window ? "the late-game account could not be made" : error.c_str());
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  bench::FolderCopy copy(*late);
  engine::ui::Screen::SetSize(width, height);
  burrow::BattleManager::Seed = 20261229;
  bool battleEnded = false;
  burrow::GameEvents::BattleEnd.Add(&state, [&](bool) { battleEnded = true; });
  auto clock = std::make_shared<engine::ManualClock>();
  platform::LocalBackendOptions backendOptions;
  backendOptions.databasePath = (copy.dir / "backend.sqlite").string();
  backendOptions.dataFolder = BURROW_DATA_DIR;
  backendOptions.nowMs = [clock] { return clock->UtcMilliseconds(); };
  auto backend = std::make_shared<platform::LocalBackend>(std::move(backendOptions));
  Initialised initialised;
  burrow::Client client({.dataDir = copy.dir.string(), .localBackend = backend}, clock);
  const char* failure = nullptr;
  if (!client.Start()) failure = "the client did not start";
  // The same walks each run, so that two builds' pictures can be compared frame by frame.
  engine::SharedRandom().InitState(20261229);
  if (!failure && !bench::StepUntilInitialised(client, initialised)) failure = "the game was not initialised";
  if (!failure) failure = Reach(client, scene);
  if (failure) {
    state.SkipWithError(failure);
  } else {
    engine::render::DrawOptions options;
    burrow::UseGameDrawing(options);
    options.canvasScale = burrow::CanvasScaleFor(width, height);
    size_t items = 0;
    double drawnMs = 0, listedMs = 0;
    const int rendersBefore = window->textRenders();
    // With BURROW_DRAWN_FRAME_SHOTS set to a folder, a few of the frames go there as PNGs, to
    // compare the pictures of two builds.
    const char* shots = getenv("BURROW_DRAWN_FRAME_SHOTS");
    int64_t drawn = 0;
    for (auto _ : state) {
      client.engine().Step(kFrame);
      const auto start = Clock::now();
      const engine::render::DrawList frame = engine::render::BuildDrawList(client.engine(), width, height, options);
      const auto listed = Clock::now();
      window->Render(frame);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      state.SetIterationTime(ms / 1e3);
      drawnMs += ms;
      listedMs += std::chrono::duration<double, std::milli>(listed - start).count();
      items = frame.items.size();
      if (shots && drawn % 100 == 0) {
        const std::string name = std::string(kSceneNames[static_cast<int>(scene)]) + "-" + std::to_string(width) + "x" +
                                 std::to_string(height) + "-" + std::to_string(drawn) + ".png";
        std::string shotError;
        window->SaveScreenshot((std::filesystem::path(shots) / name).string(), shotError);
      }
      ++drawn;
    }
    if (state.iterations() > 0) {
      const double n = static_cast<double>(state.iterations());
      state.counters["share_of_16_7ms"] = drawnMs / n / kFrameBudgetMs;
      state.counters["listing_share_of_16_7ms"] = listedMs / n / kFrameBudgetMs;
      const double memsetUs = SurfaceMemsetUs(width, height);
      state.counters["memset_us"] = memsetUs;
      state.counters["frame_in_memsets"] = drawnMs * 1000 / n / memsetUs;
      state.counters["items"] = static_cast<double>(items);
      state.counters["texts_rendered_per_frame"] = (window->textRenders() - rendersBefore) / n;
      if (scene == Scene::Battle && battleEnded) state.SkipWithError("the battle ended while it was drawn");
    }
  }
  client.Stop();
  burrow::GameEvents::BattleEnd.RemoveAll(&state);
  burrow::BattleManager::Seed.reset();
  engine::ui::Screen::SetSize(1080, 1920);
  engine::Log::SetSink(std::move(previousSink));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({540, 960})->Args({1080, 1920})->ArgNames({"w", "h"})->UseManualTime()->Unit(benchmark::kMicrosecond);
}
// A fixed count: the battle must still be on when the last frame is drawn.
BENCHMARK_CAPTURE(BM_GameSceneDrawnFrameLateGame, Shelter, Scene::Shelter)->Apply(Sizes)->Iterations(600);
BENCHMARK_CAPTURE(BM_GameSceneDrawnFrameLateGame, Inventory, Scene::Inventory)->Apply(Sizes)->Iterations(600);
BENCHMARK_CAPTURE(BM_GameSceneDrawnFrameLateGame, Battle, Scene::Battle)->Apply(Sizes)->Iterations(600);
BENCHMARK_CAPTURE(BM_GameSceneDrawnFrameLateGame, WorldView, Scene::WorldView)->Apply(Sizes)->Iterations(600);
BENCHMARK_CAPTURE(BM_GameSceneDrawnFrameLateGame, LocationMap, Scene::LocationMap)->Apply(Sizes)->Iterations(600);

}  // namespace
