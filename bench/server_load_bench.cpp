// Load on burrow's HTTP server over loopback: a number of keep-alive clients, each on a thread
// of its own, send cloud-function calls exactly as the game's client sends them (same HTTP
// set-up, headers and bodies), against a database on disk. Bounded in time; prints calls/s
// and the latency percentiles, each beside its anchor measured in the same run:
// - a read (pullInfo): beside `GET /status.html` of the same server at as many connections,
//   which the I/O thread answers without the backend;
// - a durable write (saveAppPauseTimeData): beside a plain loop of fsync'd SQLite commits of
//   about the same size on the same disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ServerCalls.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/http/HttpLibClient.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"
#include "server/SeedProfile.h"
#include "server/Sqlite.h"
#include "server/WebHost.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kMeasured = std::chrono::seconds(3);

using bench::Call;
using bench::ClientCalls;
using bench::QuietStderr;

struct LoadResult {
  double callsPerSecond = 0;
  double p50 = 0;
  double p99 = 0;
  long failures = 0;
};

// `clients` keep-alive clients for kWarmUp + kMeasured; client i sends calls[i] (a GET of the
// status file when its body is empty).
LoadResult RunClients(int port, const std::vector<Call>& calls) {
  const int clients = static_cast<int>(calls.size());
  std::vector<std::vector<double>> latencies(clients);
  std::atomic<long> failures{0};
  const auto start = Clock::now() + kWarmUp;
  const auto end = start + kMeasured;
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      auto client = platform::MakeHttpClient("http", "127.0.0.1", port, 10);
      client->set_keep_alive(true);
      const httplib::Headers headers{{"Accept", platform::http::kJsonContentType},
                                     {platform::http::kTicketHeader, calls[i].ticket}};
      for (;;) {
        const auto sent = Clock::now();
        if (sent >= end) break;
        auto res = calls[i].body.empty()
                       ? client->Get(calls[i].path, headers)
                       : client->Post(calls[i].path, headers, calls[i].body, platform::http::kJsonContentType);
        const auto done = Clock::now();
        if (!res || res->status != 200) {
          failures.fetch_add(1);
          continue;
        }
        if (sent >= start && done <= end) {
          latencies[i].push_back(std::chrono::duration<double, std::milli>(done - sent).count());
        }
      }
    });
  }
  for (auto& t : threads) t.join();

  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  const auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))]; };
  LoadResult out;
  out.callsPerSecond = static_cast<double>(all.size()) / std::chrono::duration<double>(kMeasured).count();
  out.p50 = at(0.50);
  out.p99 = at(0.99);
  out.failures = failures.load();
  return out;
}

void Report(benchmark::State& state, const LoadResult& r) {
  state.counters["calls_per_s"] = r.callsPerSecond;
  state.counters["p50_ms"] = r.p50;
  state.counters["p99_ms"] = r.p99;
  state.counters["failures"] = static_cast<double>(r.failures);
}

// A read-only call, the server clock; beside the status file of the same server at as many
// connections.
void BM_ServerLoadPullInfo(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const bench::ScratchFolder dir("burrow-load");
  {
    platform::LocalBackend backend(bench::OnDiskBackend(dir));
    const std::vector<Call> calls = ClientCalls(backend, clients, "pullInfo");
    const std::vector<Call> status(clients, Call{std::string(platform::WebHost::kStatusFile), "", ""});
    platform::HttpServer server(backend);
    const int port = server.Start();
    for (auto _ : state) {
      QuietStderr quiet;
      const LoadResult anchor = RunClients(port, status);
      const LoadResult r = RunClients(port, calls);
      Report(state, r);
      state.counters["status_p99_ms"] = anchor.p99;
      state.counters["p99_vs_status"] = anchor.p99 > 0 ? r.p99 / anchor.p99 : 0;
    }
    server.Stop();
  }
}
BENCHMARK(BM_ServerLoadPullInfo)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Production collections on late-game accounts, one account per client, each collecting from
// the same room over and over; beside pullInfo's calls/s from the same accounts in the same run.
void BM_ServerLoadCollect(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const bench::ScratchFolder dir("burrow-load");
  {
    platform::LocalBackend backend(bench::OnDiskBackend(dir));
    const std::vector<Call> pulls = ClientCalls(backend, clients, "pullInfo");
    const platform::SeedProfile profile =
        platform::LoadSeedProfile(std::string(BURROW_DATA_DIR) + "/profiles/late-game.json");
    std::vector<Call> collects;
    for (int i = 0; i < clients; ++i) {
      const auto login = backend.Handle("LoginWithCustomID", {{"customId", "load-" + std::to_string(i)}}, "");
      if (!platform::SeedAccount(backend, login.result["playFabId"].get<std::string>(), profile)) {
        state.SkipWithError("a late-game account could not be seeded");
        return;
      }
      engine::json::Value body = engine::json::Value::parse(pulls[static_cast<size_t>(i)].body);
      body["functionName"] = "recollectProductionFromZizerizModule";
      body["functionParameter"].update({{"module_uid", "zizeriz_module_1_2"},
                                        {"amount", 40},
                                        {"currentProduction", 40},
                                        {"resourceType", "MONEY"}});
      collects.push_back({pulls[static_cast<size_t>(i)].path, body.dump(), pulls[static_cast<size_t>(i)].ticket});
    }
    platform::HttpServer server(backend);
    const int port = server.Start();
    for (auto _ : state) {
      QuietStderr quiet;
      const LoadResult pull = RunClients(port, pulls);
      const LoadResult r = RunClients(port, collects);
      Report(state, r);
      state.counters["pullInfo_calls_per_s"] = pull.callsPerSecond;
      state.counters["vs_pullInfo"] = pull.callsPerSecond > 0 ? r.callsPerSecond / pull.callsPerSecond : 0;
    }
    server.Stop();
  }
}
BENCHMARK(BM_ServerLoadCollect)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Commits per second of one writer that syncs each commit, as the backend's database is set
// up (WAL, full sync), each writing about what one saveAppPauseTimeData call writes: two small
// state rows and an event.
double SingleCommitLoopRate(const std::filesystem::path& folder) {
  platform::sqlite::Database db((folder / "anchor.sqlite").string());
  db.Exec("PRAGMA journal_mode = WAL");
  db.Exec("PRAGMA synchronous = FULL");
  db.Exec("CREATE TABLE IF NOT EXISTS state (id TEXT, key TEXT, value TEXT, PRIMARY KEY (id, key)) WITHOUT ROWID");
  db.Exec("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, account TEXT, body TEXT)");
  const std::string small(40, 'p');
  const std::string assistant(100, 'a');
  const std::string event(120, 'e');
  const auto commit = [&](int64_t n) {
    db.Run("BEGIN IMMEDIATE");
    for (const auto& [key, value] : {std::pair{"pause", &small}, std::pair{"assistant", &assistant}}) {
      db.Prepare("INSERT INTO state (id, key, value) VALUES ('A', ?, ?) ON CONFLICT DO UPDATE SET value = excluded.value")
          .Bind(1, key)
          .Bind(2, *value + std::to_string(n))
          .Run();
    }
    db.Prepare("INSERT INTO events (account, body) VALUES ('A', ?)").Bind(1, event).Run();
    db.Run("COMMIT");
  };
  for (int i = 0; i < 20; ++i) commit(i);
  const auto start = Clock::now();
  int64_t n = 0;
  while (Clock::now() - start < std::chrono::seconds(2)) commit(++n);
  return static_cast<double>(n) / std::chrono::duration<double>(Clock::now() - start).count();
}

// A call that writes player state, committed durably before it is answered; beside one
// writer's loop of synced commits on the same disk.
void BM_ServerLoadSavePauseTime(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const bench::ScratchFolder dir("burrow-load");
  {
    platform::LocalBackend backend(bench::OnDiskBackend(dir));
    const std::vector<Call> calls = ClientCalls(backend, clients, "saveAppPauseTimeData");
    platform::HttpServer server(backend);
    const int port = server.Start();
    for (auto _ : state) {
      QuietStderr quiet;
      const double loop = SingleCommitLoopRate(dir.path());
      const LoadResult r = RunClients(port, calls);
      Report(state, r);
      state.counters["loop_commits_per_s"] = loop;
      state.counters["vs_commit_loop"] = loop > 0 ? r.callsPerSecond / loop : 0;
    }
    server.Stop();
  }
}
BENCHMARK(BM_ServerLoadSavePauseTime)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
