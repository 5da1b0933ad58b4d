// The HUD's counters and the icons that fly to them: one frame with three counters counting
// and five flights of five icons in the air, as a share of a 16.7 ms frame, and the heap
// allocations that frame makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/FlightScreens.h"
#include "bench/LateGame.h"
#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "market/ResourceAnimationsManager.h"
#include "market/ResourcesDisplayers.h"
#include "market/TextNumericUpdateAnimated.h"
#include "player/PlayerData.h"

namespace {

// Counted only while a measured frame runs, so the other benchmarks pay one relaxed load.
std::atomic<bool> g_counting{false};
// Calls to operator new on any thread while g_counting is set; it counts calls, not bytes.
std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global operator new for the whole program, so the engine's own allocations are seen
// without changing it. Array new reaches it through its default form; the over-aligned forms do
// not and are not counted.
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must give it back
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bench::kFrame;
using bench::kFrameBudgetMs;
using Clock = std::chrono::steady_clock;

constexpr int kFlights = 5;
constexpr float kFlightSeconds = 2.0f;
// A round: the changes and the flights at its first frame; the counts run from 0.5 s to
// 2.0 s, and every icon is in the air from 0.32 s to 2.0 s.
constexpr int kRoundFrames = 125;
// Frames within a round, both ends included. At 60 frames a second they fall at 0.52 s and 1.98 s,
// inside the counts' span, which leaves 89 measured frames in each round of 125.
constexpr int kFirstBusyFrame = 31, kLastBusyFrame = 119;

// Arg 0: the counters alone, so that their own allocations show; 1: with the flights.
void BM_CountersAndFlightsFrame(benchmark::State& state) {
  const bool withFlights = state.range(0) != 0;
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  auto& player = e.CreateObject("PlayerData").AddComponent<burrow::PlayerData>();
  player.Money = 40'000;
  player.MaxMoneyCapacity = 272'000;
  player.Food = 4'000;
  player.MaxFoodCapacity = 32'000;
  player.Gunpowder = 900;
  player.MaxGunpowderCapacity = 17'000;
  engine::GameObject& hud = e.CreateObject("HUD");
  hud.AddComponent<engine::ui::RectTransform>().Stretch();
  hud.AddComponent<engine::ui::Canvas>();
  burrow::ResourcesDisplayers& side = burrow::ResourcesDisplayerSide::Build(hud, "Side");
  engine::GameObject& startObject = e.CreateObject("Start");
  startObject.SetParent(&hud);
  auto& start = startObject.AddComponent<engine::ui::RectTransform>();
  burrow::ResourceAnimationsManager& flights = burrow::BuildResourceFlights(e);
  e.Step(kFrame);  // everything wakes and starts; the counters show their first numbers
  using Kind = burrow::ResourcesHUD;
  // A kind's enum value is its index in the displayers, and in the texts read further down.
  const auto rect = [&side](Kind kind) -> engine::ui::RectTransform& {
    return *side._displayers[static_cast<size_t>(kind)]->GetComponent<engine::ui::RectTransform>();
  };
  burrow::GameEvents::OnInitializedGameHUD.Invoke(rect(Kind::FOOD), rect(Kind::SOFT_COINS), rect(Kind::HARD_COINS),
                                                  rect(Kind::HARD_COINS), rect(Kind::GUNPOWDER), rect(Kind::DWELLERS));
  using Destination = burrow::TypePivotAnimationDestination;
  const Destination destinations[kFlights] = {Destination::GAME_HUD_SC, Destination::GAME_HUD_FOOD,
                                              Destination::GAME_HUD_GUNPOWDER, Destination::GAME_HUD_HC,
                                              Destination::GAME_HUD_SC};
  int frame = 0;
  int round = 0;
  // Steps a frame with neither time nor allocations recorded, and begins a round when the frame
  // number is a multiple of kRoundFrames. Frame 0 of a round lies outside the busy span, so a
  // round's start is never measured.
  const auto stepUntracked = [&] {
    if (frame % kRoundFrames == 0) {
      ++round;
      // Odd rounds add and even rounds take away, so the amounts do not drift however long the
      // run: money goes from 40,000 to 47,000 and back, well under its capacity.
      player.Money += (round % 2 ? 1 : -1) * 7'000;
      player.Food += (round % 2 ? 1 : -1) * 3'000;
      player.Gunpowder += (round % 2 ? 1 : -1) * 500;
      burrow::GameEvents::OnSoftCurrencyHasChanged.Invoke();
      burrow::GameEvents::OnFoodHasChanged.Invoke();
      burrow::GameEvents::OnGunpowderHasChanged.Invoke();
      for (Destination d : destinations) {
        if (!withFlights) break;
        burrow::GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(
            start, d, {}, kFlightSeconds, engine::Ease::InFlash, {}, false, engine::Vector2{0, 0});
      }
    }
    e.Step(kFrame);
    ++frame;
  };
  // True when the three counters are all counting and the icons in the scene are exactly those of
  // the flights sent, or none when the flights are off. A leftover icon fails it as a missing one
  // does.
  const auto busy = [&] {
    int counting = 0;
    for (Kind kind : {Kind::SOFT_COINS, Kind::FOOD, Kind::GUNPOWDER}) {
      const auto* text = side._texts[static_cast<size_t>(kind)]->GetComponent<burrow::TextNumericUpdateAnimated>();
      counting += text && text->IsAnimating() ? 1 : 0;
    }
    const size_t icons = withFlights ? static_cast<size_t>(kFlights * flights._amountAnimations) : 0;
    return counting == 3 && e.FindObjectsOfType<burrow::AnimatedResource>().size() == icons;
  };
  double ms = 0;
  long allocations = 0;
  for (auto _ : state) {
    while (frame % kRoundFrames < kFirstBusyFrame || frame % kRoundFrames > kLastBusyFrame) stepUntracked();
    // Checked once a round, before the clock starts, so that the search through the scene's
    // objects costs the measured frame nothing.
    if (frame % kRoundFrames == kFirstBusyFrame && !busy()) {
      state.SkipWithError("the counters are not counting or the icons not all in the air");
      break;
    }
    // The tally is cleared before counting is switched on and read after it is off, so that it
    // holds this frame's allocations and not the benchmark's own.
    g_allocations.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
    const auto t0 = Clock::now();
    e.Step(kFrame);
    const auto t1 = Clock::now();
    g_counting.store(false, std::memory_order_relaxed);
    // The measured step bypasses stepUntracked, so it must move the frame number on itself, or the
    // round would never end.
    ++frame;
    allocations += g_allocations.load(std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    // The benchmark is registered with UseManualTime, so this is the time it reports; the
    // untracked steps of the same iteration do not count.
    state.SetIterationTime(seconds);
    ms += seconds * 1000;
  }
  if (state.iterations() > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_share"] = ms / n / kFrameBudgetMs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  }
  // How many rounds the run took: 200 iterations need 3, as 89 + 89 + 22.
  state.counters["rounds"] = round;
  benchmark::DoNotOptimize(flights);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_CountersAndFlightsFrame)->ArgName("flights")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
