// The same small write (the travel energy brought up to the clock: two numbers of the
// progress record change) on a new account and on a late-game one (the sample profile), in the
// backend alone (no HTTP, the database in memory so that no disk sync hides the work): its
// cost should follow what it changes, not how much the account holds. Reports each account's
// microseconds per call and the late-game one as a ratio to the new one, measured
// interleaved in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/ServerCalls.h"
#include "engine/Json.h"
#include "server/LocalBackend.h"
#include "server/SeedProfile.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Prepared {
  std::string operation;
  engine::json::Value request;
  std::string ticket;
};

Prepared Prepare(const bench::Call& call) {
  return {call.path.substr(std::string_view(platform::http::kApiPrefix).size()), engine::json::Value::parse(call.body),
          call.ticket};
}

// Best microseconds per call over a few rounds of `calls` calls.
double BestMicroseconds(platform::LocalBackend& backend, const Prepared& p, int calls) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
      const platform::Reply reply = backend.Handle(p.operation, p.request, p.ticket);
      benchmark::DoNotOptimize(reply.result);
    }
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
  }
  return best;
}

void BM_SmallWriteNewVsLateGame(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  platform::LocalBackendOptions options;
  options.dataFolder = BURROW_DATA_DIR;
  platform::LocalBackend backend(options);
  const std::vector<bench::Call> calls = bench::ClientCalls(backend, 2, "regenerateEnergyForTravelling");
  const std::vector<bench::Call> snapshots = bench::ClientCalls(backend, 2, "getAllUserData");
  // ClientCalls signs the same two players in again: the tickets of the second set hold too.
  const Prepared fresh = Prepare(calls[0]);
  const Prepared late = Prepare(calls[1]);
  const auto lateId = backend.Handle("LoginWithCustomID", {{"customId", "load-1"}}, "").result["playFabId"];
  if (!platform::SeedAccount(backend, lateId.get<std::string>(),
                             platform::LoadSeedProfile(std::string(BURROW_DATA_DIR) + "/profiles/late-game.json"))) {
    state.SkipWithError("the late-game account could not be seeded");
    return;
  }
  for (const bench::Call& c : snapshots) {
    const Prepared p = Prepare(c);
    backend.Handle(p.operation, p.request, p.ticket);
  }
  for (auto _ : state) {
    double freshUs = 1e300;
    double lateUs = 1e300;
    for (int round = 0; round < 3; ++round) {
      freshUs = std::min(freshUs, BestMicroseconds(backend, fresh, 200));
      lateUs = std::min(lateUs, BestMicroseconds(backend, late, 200));
    }
    state.counters["new_us"] = freshUs;
    state.counters["late_game_us"] = lateUs;
    state.counters["late_vs_new"] = lateUs / freshUs;
  }
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_SmallWriteNewVsLateGame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
