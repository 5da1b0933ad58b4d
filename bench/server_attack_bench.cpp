// burrow's HTTP server as an attacker on the same host would meet it, over loopback.
//
// BM_ServerUnderHeldConnections: 1,000 idle and 1,000 slow connections (a byte of a request
// head a second), each opened again as soon as the server closes it, while a client keeps
// calling, one connection per call and over keep-alive. Reports the share answered and the
// p99 of each, beside the same client's p99 with no attack (the anchor, same run).
//
// BM_ServerMemoryAfterLargeBodies: the burrow-backend process takes 128 concurrent 7 MiB
// bodies; reports its RSS idle, at the peak and once the load has ended, as ratios to idle.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ServerCalls.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/http/HttpLibClient.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"
#include "server/LoopbackPeers.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Latencies {
  std::vector<double> ms;
  long calls = 0;
  double P99() {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
  }
  double AnsweredShare() const { return calls ? static_cast<double>(ms.size()) / static_cast<double>(calls) : 0; }
};

// One client thread for `duration`, set up as the game's client sets up its own: a fresh
// connection per call, or one kept alive.
Latencies CallFor(int port, const bench::Call& call, bool keepAlive, std::chrono::milliseconds duration) {
  Latencies out;
  const httplib::Headers headers{{platform::http::kTicketHeader, call.ticket}};
  auto kept = platform::MakeHttpClient("http", "127.0.0.1", port, 5);
  kept->set_keep_alive(true);
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) {
    auto once = keepAlive ? nullptr : platform::MakeHttpClient("http", "127.0.0.1", port, 5);
    httplib::ClientImpl& client = keepAlive ? *kept : *once;
    const auto sent = Clock::now();
    auto res = client.Post(call.path, headers, call.body, platform::http::kJsonContentType);
    ++out.calls;
    if (res && res->status == 200) {
      out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
  }
  return out;
}

void BM_ServerUnderHeldConnections(benchmark::State& state) {
  if (!platform::loopback::RaiseDescriptorLimit(6000)) {
    state.SkipWithError("needs 6000 file descriptors");
    return;
  }
  const bench::ScratchFolder dir("burrow-attack");
  {
    platform::LocalBackend backend(bench::OnDiskBackend(dir));
    const bench::Call call = bench::ClientCalls(backend, 1, "pullInfo").front();
    platform::HttpServer server(backend);
    const int port = server.Start();
    const auto measured = std::chrono::milliseconds(4000);

    for (auto _ : state) {
      bench::QuietStderr quiet;
      Latencies calm = CallFor(port, call, true, std::chrono::milliseconds(1000));
      platform::loopback::HeldConnections held({.port = port, .idle = 1000, .slow = 1000});
      while (server.openConnections() < 1900) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Latencies perCall;
      Latencies keptAlive;
      std::thread other([&] { perCall = CallFor(port, call, false, measured); });
      keptAlive = CallFor(port, call, true, measured);
      other.join();
      state.counters["calm_p99_ms"] = calm.P99();
      state.counters["per_call_answered_pct"] = 100 * perCall.AnsweredShare();
      state.counters["per_call_p99_ms"] = perCall.P99();
      state.counters["keep_alive_answered_pct"] = 100 * keptAlive.AnsweredShare();
      state.counters["keep_alive_p99_ms"] = keptAlive.P99();
      state.counters["calls"] = static_cast<double>(perCall.calls + keptAlive.calls);
      state.counters["held_closed_by_server"] = static_cast<double>(held.closedByServer());
    }
    server.Stop();
  }
}
BENCHMARK(BM_ServerUnderHeldConnections)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

long RssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// burrow-backend on a free port, its stdout read for the port it bound.
struct BackendProcess {
  pid_t pid = -1;
  int port = 0;

  explicit BackendProcess(const std::filesystem::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      const std::string data = dataDir.string();
      execl(BURROW_BACKEND_EXE, BURROW_BACKEND_EXE, "--listen", "127.0.0.1:0", "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n = 0;
    while (text.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, n);
    close(out[0]);
    const auto colon = text.rfind(':');
    if (colon != std::string::npos) port = std::atoi(text.c_str() + colon + 1);
  }
  ~BackendProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

void BM_ServerMemoryAfterLargeBodies(benchmark::State& state) {
  const bench::ScratchFolder dir("burrow-memory");
  {
    BackendProcess backend(dir.path());
    if (backend.port <= 0) {
      state.SkipWithError("burrow-backend did not start");
      return;
    }
    const std::string login = R"({"customId": "large", "createAccount": true})";
    const std::string body = login + std::string((7u << 20) - login.size(), ' ');
    const auto call = [&] {
      httplib::Client client("127.0.0.1", backend.port);
      client.set_read_timeout(std::chrono::seconds(30));
      client.set_write_timeout(std::chrono::seconds(30));
      auto res = client.Post("/api/LoginWithCustomID", body, platform::http::kJsonContentType);
      return res ? res->status : 0;
    };
    {
      httplib::Client client("127.0.0.1", backend.port);
      client.Post("/api/LoginWithCustomID", login, platform::http::kJsonContentType);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long idle = RssKiB(backend.pid);

    for (auto _ : state) {
      std::atomic<long> peak{0};
      std::atomic<bool> loading{true};
      std::thread watch([&] {
        while (loading) {
          peak = std::max(peak.load(), RssKiB(backend.pid));
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
      std::atomic<int> ok{0};
      std::atomic<int> busy{0};
      std::vector<std::thread> senders;
      for (int i = 0; i < 128; ++i) {
        senders.emplace_back([&] {
          const int status = call();
          if (status == 200) ++ok;
          if (status == 503) ++busy;
        });
      }
      for (auto& t : senders) t.join();
      loading = false;
      watch.join();
      // The server gives memory back at its next tick, about a second after the load.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      const long after = RssKiB(backend.pid);
      state.counters["idle_MiB"] = static_cast<double>(idle) / 1024;
      state.counters["peak_MiB"] = static_cast<double>(peak.load()) / 1024;
      state.counters["after_MiB"] = static_cast<double>(after) / 1024;
      state.counters["after_over_idle"] = idle ? static_cast<double>(after) / static_cast<double>(idle) : 0;
      state.counters["answered_200"] = ok.load();
      state.counters["answered_503"] = busy.load();
    }
  }
}
BENCHMARK(BM_ServerMemoryAfterLargeBodies)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
