/*
 * Measures a cold start by stepping a new client, with an empty data folder and an in-memory
 * backend database, until the game scene is active. A backend client placed between the two
 * answers each request at once, then queues the reply for the main thread, so the backend's work
 * and the client's handling of replies are timed apart. Both sums are gathered per run and
 * averaged over the runs at the end.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/Client.h"
#include "app/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The in-process backend with stopwatches: the time the backend takes to answer, and the
// time the client spends inside each reply (decoding it into records and handling them:
// the title data come with the sign-in, the snapshot with "getAllUserData").
class TimedBackendClient final : public platform::JsonBackendClient {
 public:
  TimedBackendClient(std::shared_ptr<platform::LocalBackend> backend, std::shared_ptr<engine::MainThreadQueue> queue)
      : backend_(std::move(backend)), queue_(std::move(queue)) {}

  double backendMs = 0;
  std::map<std::string, double> replyMs;  // by kind of reply

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
            std::function<void(platform::Reply)> done) override {
    // Replies are grouped under the names the report looks up. A cloud script call goes by its
    // function's name, so "getAllUserData" becomes "snapshot" while other functions keep their
    // own; an operation not matched here keeps its name too.
    std::string kind = operation;
    if (operation.starts_with("Login")) kind = "sign-in and title data";
    if (operation == "GetCatalogItems") kind = "catalogs";
    if (operation == "ExecuteCloudScript" && request.contains("functionName")) {
      kind = request["functionName"].get<std::string>();
      if (kind == "getAllUserData") kind = "snapshot";
    }
    const auto start = Clock::now();
    // The backend answers on the calling thread, so this time is part of the frame that sent the
    // request. Converting the request to a plain value is counted with it.
    platform::Reply reply = backend_->Handle(operation, engine::json::Value(request), sessionTicket);
    backendMs += MsSince(start);
    // The reply is handled when the queue runs, not inside Send. The task holds a bare this, so
    // this object must still exist by then.
    queue_->Post([this, kind, done = std::move(done), reply = std::move(reply)]() mutable {
      // A new start, so that the wait in the queue is left out of the reply's time.
      const auto start = Clock::now();
      done(std::move(reply));
      // Added rather than set, since a kind can be answered more than once in a run.
      replyMs[kind] += MsSince(start);
    });
  }

 private:
  std::shared_ptr<platform::LocalBackend> backend_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
};

// From a fresh client on a fresh machine to the game scene loaded, the frames stepped on a
// manual clock: the time measured is the work of the cold start, not its waits.
void BM_ColdStartToGameScene(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  std::string pattern = (std::filesystem::temp_directory_path() / "burrow-bench-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's in place, so pattern is the real path only
  // after this call.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path root = pattern;
  double backendMs = 0, simulatedS = 0;
  std::map<std::string, double> replyMs;
  int run = 0;
  for (auto _ : state) {
    // A numbered folder for each run, so that no run finds what an earlier one saved.
    const auto dir = root / std::to_string(run++);
    burrow::Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
    if (!client.Start()) {
      state.SkipWithError("the client did not start");
      break;
    }
    platform::LocalBackendOptions local;
    local.databasePath = ":memory:";
    local.dataFolder = BURROW_DATA_DIR;
    auto timed = std::make_shared<TimedBackendClient>(std::make_shared<platform::LocalBackend>(std::move(local)),
                                                      client.engine().sharedQueue());
    // Set before the first step, so that the requests sent while stepping pass through the
    // stopwatches.
    platform::BackendClient::Set(timed);
    int frames = 0;
    // The limit of 3,600 frames is 60 simulated seconds; a start that stalls ends there with an
    // error and does not loop for ever.
    while (client.engine().activeScene().buildIndex != burrow::kGameScene && frames < 60 * 60) {
      client.engine().Step(1.0 / 60);
      ++frames;
    }
    if (client.engine().activeScene().buildIndex != burrow::kGameScene) {
      state.SkipWithError("the game scene was not reached");
      break;
    }
    backendMs += timed->backendMs;
    for (const auto& [kind, ms] : timed->replyMs) replyMs[kind] += ms;
    simulatedS += frames / 60.0;
    // Stopping the client and deleting its folder are not part of a start, so the timer rests
    // meanwhile.
    state.PauseTiming();
    client.Stop();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0) {
    state.counters["backend_ms"] = backendMs / n;
    state.counters["simulated_s"] = simulatedS / n;
    // Three kinds of reply are reported and make up this sum; the other cloud functions' times are
    // left out. Snapshots taking 120 ms over 4 runs give a "snapshot_ms" of 30.
    double decodeMs = 0;
    for (const auto& [kind, ms] : replyMs) {
      if (kind == "sign-in and title data" || kind == "snapshot" || kind == "catalogs") {
        state.counters[kind + "_ms"] = ms / n;
        decodeMs += ms;
      }
    }
    state.counters["decode_ms"] = decodeMs / n;
  }
  std::filesystem::remove_all(root);
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_ColdStartToGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
