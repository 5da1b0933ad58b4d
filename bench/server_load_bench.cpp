// Load on burrow's HTTP server over loopback: a number of keep-alive clients, each on a thread
// of its own, send cloud-function calls exactly as the game's client sends them (same HTTP
// set-up, headers and bodies), against a database on disk. Bounded in time; prints calls/s
// and the latency percentiles.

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
#include "platform/HttpWorkers.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kMeasured = std::chrono::seconds(3);

using bench::Call;
using bench::ClientCalls;
using bench::QuietStderr;

void RunLoad(benchmark::State& state, const std::string& functionName) {
  const int clients = static_cast<int>(state.range(0));
  const bench::ScratchFolder dir("burrow-load");
  {
    platform::LocalBackend backend(bench::OnDiskBackend(dir));
    const std::vector<Call> calls = ClientCalls(backend, clients, functionName);
    platform::HttpServer server(backend);
    const int port = server.Start();

    for (auto _ : state) {
      QuietStderr quiet;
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
            auto res = client->Post(calls[i].path.c_str(), headers, calls[i].body, platform::http::kJsonContentType);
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
      const double seconds = std::chrono::duration<double>(kMeasured).count();
      state.counters["calls_per_s"] = static_cast<double>(all.size()) / seconds;
      state.counters["p50_ms"] = at(0.50);
      state.counters["p99_ms"] = at(0.99);
      state.counters["failures"] = static_cast<double>(failures.load());
    }
    server.Stop();
  }
}

// A read-only call: the server clock.
void BM_ServerLoadPullInfo(benchmark::State& state) { RunLoad(state, "pullInfo"); }
BENCHMARK(BM_ServerLoadPullInfo)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A call that writes player state, committed durably before it is answered.
void BM_ServerLoadSavePauseTime(benchmark::State& state) { RunLoad(state, "saveAppPauseTimeData"); }
BENCHMARK(BM_ServerLoadSavePauseTime)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
