// burrow's HTTP server as an attacker on the same host would meet it, over loopback.
//
// BM_ServerUnderHeldConnections: 1,000 idle and 1,000 slow connections (a byte of a request
// head a second), each opened again as soon as the server closes it, while a client keeps
// calling, one connection per call and over keep-alive. Reports the share answered and the
// p99 of each, beside the same client's p99 with no attack (the anchor, same run).
//
// BM_ServerMemoryAfterLargeBodies: the burrow-backend process takes 128 concurrent 7 MiB
// bodies; reports its RSS idle, at the peak and once the load has ended, as ratios to idle.
//
// BM_ServerUnderFloods: one server in this process, a probe client calling "pullInfo" over
// keep-alive as a signed-in player, and one flood after another: peers that never read the
// large replies they asked for, 4,000 connections each holding all but the last byte of a
// 64 KiB body, 8 and 64 peers uploading valid 7 MiB bodies back to back, and 4,500 busy
// keep-alive peers past the connection cap. For each: the probe's answered share and p99
// beside its p99 with no flood, the process's peak RSS against the budget, and its RSS
// once the flood is over against idle; under the 64 uploaders, and with no flood, the wall
// time a real client (the burrow executable) takes from its start to the game.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Process.h"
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
  long refused = 0;  // 503
  long failed = 0;   // no reply
  double P99() {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
  }
  double AnsweredShare() const { return calls ? static_cast<double>(ms.size()) / static_cast<double>(calls) : 0; }
};

// One client thread for `duration`, set up as the game's client sets up its own: a fresh
// connection per call, or one kept alive; `pause` between calls, so that a kept connection
// sits idle as a player's does.
Latencies CallFor(int port, const bench::Call& call, bool keepAlive, std::chrono::milliseconds duration,
                  std::chrono::milliseconds pause = {}) {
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
    if (res && res->status == 503) ++out.refused;
    if (!res) ++out.failed;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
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

// A loopback socket to `port`, non-blocking once connected; -1 when it can't connect.
int Connect(int port, int receiveBuffer = 0) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Peers on one thread, each sending `request` (all but its last `withheld` bytes) as soon as
// it is connected and again whenever it has read a reply (`readReplies`), or never reading
// at all. A peer the server closes is opened again.
class Peers {
 public:
  struct Options {
    int port = 0;
    int count = 0;
    std::string request;
    size_t withheld = 0;
    bool readReplies = false;
    int receiveBuffer = 0;
  };
  explicit Peers(Options o) : o_(std::move(o)), peers_(static_cast<size_t>(o_.count)) {
    thread_ = std::thread([this] { Drive(); });
  }
  ~Peers() {
    stop_ = true;
    thread_.join();
    for (Peer& p : peers_) {
      if (p.fd >= 0) close(p.fd);
    }
  }
  Peers(const Peers&) = delete;
  Peers& operator=(const Peers&) = delete;
  long replies() const { return replies_.load(); }
  long opened() const { return opened_.load(); }

 private:
  struct Peer {
    int fd = -1;
    size_t sent = 0;
    std::string head;  // of the reply being read
    size_t bodyLeft = 0;
    bool inBody = false;
  };

  void Open(Peer& p) {
    p = Peer{};
    p.fd = Connect(o_.port, o_.receiveBuffer);
    if (p.fd >= 0) ++opened_;
  }
  // Follows a reply through its head and Content-Length; the next request goes once it is whole.
  void Take(Peer& p, const char* data, size_t n) {
    while (n > 0) {
      if (!p.inBody) {
        const size_t before = p.head.size();
        p.head.append(data, std::min<size_t>(n, 8192));
        const size_t end = p.head.find("\r\n\r\n");
        if (end == std::string::npos) {
          const size_t used = p.head.size() - before;
          data += used;
          n -= used;
          continue;
        }
        const size_t used = end + 4 - before;
        data += used;
        n -= used;
        const size_t field = p.head.find("Content-Length: ");
        p.bodyLeft = field == std::string::npos ? 0 : std::stoul(p.head.substr(field + 16));
        p.inBody = true;
      }
      const size_t take = std::min(n, p.bodyLeft);
      p.bodyLeft -= take;
      data += take;
      n -= take;
      if (p.bodyLeft == 0) {
        ++replies_;
        p.head.clear();
        p.inBody = false;
        p.sent = 0;
      }
    }
  }
  void Drive() {
    const size_t toSend = o_.request.size() - o_.withheld;
    for (Peer& p : peers_) {
      if (stop_) break;
      Open(p);
    }
    std::vector<pollfd> polled(peers_.size());
    char sink[16384];
    while (!stop_) {
      for (size_t i = 0; i < peers_.size(); ++i) {
        const Peer& p = peers_[i];
        const short in = o_.readReplies ? POLLIN : POLLRDHUP;
        polled[i] = {p.fd, static_cast<short>(in | (p.sent < toSend ? POLLOUT : 0)), 0};
      }
      poll(polled.data(), polled.size(), 20);
      for (size_t i = 0; i < peers_.size() && !stop_; ++i) {
        Peer& p = peers_[i];
        bool gone = p.fd < 0;
        if (!gone && (polled[i].revents & POLLOUT) && p.sent < toSend) {
          const ssize_t n = send(p.fd, o_.request.data() + p.sent, toSend - p.sent, MSG_NOSIGNAL);
          if (n > 0) p.sent += static_cast<size_t>(n);
          else if (errno != EAGAIN) gone = true;
        }
        // A peer that never reads notices only that the server has closed.
        if (!gone && !o_.readReplies && (polled[i].revents & (POLLRDHUP | POLLHUP | POLLERR))) gone = true;
        if (!gone && o_.readReplies && (polled[i].revents & (POLLIN | POLLHUP | POLLERR))) {
          const ssize_t n = recv(p.fd, sink, sizeof sink, 0);
          gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
          if (n > 0) Take(p, sink, static_cast<size_t>(n));
        }
        if (gone) {
          if (p.fd >= 0) close(p.fd);
          Open(p);
        }
      }
    }
  }

  const Options o_;
  std::vector<Peer> peers_;
  std::atomic<bool> stop_{false};
  std::atomic<long> replies_{0};
  std::atomic<long> opened_{0};
  std::thread thread_;
};

std::string RawPost(const std::string& path, const std::string& ticket, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
         (ticket.empty() ? std::string() : std::string(platform::http::kTicketHeader) + ": " + ticket + "\r\n") +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A sign-in padded with a string member to `size` bytes: valid, and as large parsed.
std::string PaddedSignIn(const std::string& id, size_t size) {
  const std::string head = R"({"customId": ")" + id + R"(", "createAccount": true, "pad": ")";
  return head + std::string(size - head.size() - 2, 'p') + "\"}";
}

// A real client, started as a user starts it in a fresh data folder on the server at `port`:
// the wall time from its start to "game initialised", or -1 when it doesn't get there.
double ClientReachesGameMs(int port, const std::filesystem::path& dataDir) {
  const auto start = Clock::now();
  bench::Child child = bench::Spawn(
      {BURROW_EXE, "--data-dir", dataDir.string(), "--backend", "http://127.0.0.1:" + std::to_string(port)}, true);
  if (child.pid <= 0) return -1;
  const bool reached = bench::WaitForLine(child.err, "game initialised", 60);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.err);
  return reached ? ms : -1;
}

void BM_ServerUnderFloods(benchmark::State& state) {
  if (!platform::loopback::RaiseDescriptorLimit(16000)) {
    state.SkipWithError("needs 16000 file descriptors");
    return;
  }
  constexpr size_t kBudget = 256u << 20;
  const bench::ScratchFolder dir("burrow-floods");
  platform::LocalBackend backend(bench::OnDiskBackend(dir));
  // What an echo of a large refused value would be: a large reply to a large request.
  backend.RegisterCloudFunction(
      "echo", [](platform::CloudContext& ctx) { return engine::json::Value(ctx.args().value("pad", std::string())); },
      platform::FunctionAccess::ReadsOnly);
  const std::vector<bench::Call> calls = bench::ClientCalls(backend, 2, "pullInfo");
  const bench::Call& call = calls[0];
  const bench::Call& uploader = calls[1];
  platform::HttpServer server(backend);
  const int port = server.Start();
  const auto measured = std::chrono::milliseconds(3000);
  const pid_t self = getpid();

  struct Flood {
    const char* name;
    Peers::Options peers;
    std::chrono::milliseconds pause{};  // the probe's, between calls
    bool client = false;                // a real client started too, timed to the game
  };
  // The uploads are another player's calls, valid and as large parsed as on the wire.
  const std::string upload = RawPost(
      "/api/ExecuteCloudScript", uploader.ticket,
      R"({"functionName": "pullInfo", "functionParameter": {"version": "_16", "pad": ")" + std::string(7u << 20, 'u') +
          R"("}})");
  const std::string echo = RawPost("/api/ExecuteCloudScript", uploader.ticket,
                                   R"({"functionName": "echo", "functionParameter": {"pad": ")" +
                                       std::string(7u << 20, 'e') + R"("}})");
  const std::string almost = RawPost("/api/LoginWithCustomID", "", PaddedSignIn("almost", 64u << 10));
  const std::string busy = "GET /status.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::vector<Flood> floods = {
      {"echo_not_read", {.port = port, .count = 128, .request = echo, .receiveBuffer = 4096}},
      {"almost_whole_64k", {.port = port, .count = 4000, .request = almost, .withheld = 1}},
      {"uploads_8", {.port = port, .count = 8, .request = upload, .readReplies = true}},
      {"uploads_64", {.port = port, .count = 64, .request = upload, .readReplies = true}, {}, true},
      {"busy_past_cap", {.port = port, .count = 4500, .request = busy, .readReplies = true}, std::chrono::milliseconds(50)},
  };

  for (auto _ : state) {
    bench::QuietStderr quiet;
    Latencies calm = CallFor(port, call, true, std::chrono::milliseconds(1500));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const long idle = RssKiB(self);
    state.counters["calm_p99_ms"] = calm.P99();
    state.counters["idle_MiB"] = static_cast<double>(idle) / 1024;
    state.counters["calm_client_to_game_ms"] = ClientReachesGameMs(port, dir.path() / "client-calm");
    for (const Flood& flood : floods) {
      const std::string name = flood.name;
      std::atomic<long> peak{0};
      std::atomic<bool> watching{true};
      std::thread watch([&] {
        while (watching) {
          peak = std::max(peak.load(), RssKiB(self));
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
      Latencies probe;
      {
        Peers attack(flood.peers);
        // Let it build up before the probe starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        probe = CallFor(port, call, true, measured, flood.pause);
        if (flood.client) {
          state.counters[name + "_client_to_game_ms"] = ClientReachesGameMs(port, dir.path() / ("client-" + name));
        }
      }
      watching = false;
      watch.join();
      // Closed connections' memory goes back at the server's next ticks.
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      const long after = RssKiB(self);
      state.counters[name + "_answered_pct"] = 100 * probe.AnsweredShare();
      state.counters[name + "_p99_ms"] = probe.P99();
      state.counters[name + "_calls"] = static_cast<double>(probe.calls);
      state.counters[name + "_refused"] = static_cast<double>(probe.refused);
      state.counters[name + "_failed"] = static_cast<double>(probe.failed);
      state.counters[name + "_peak_over_budget"] = static_cast<double>(peak.load() - idle) * 1024 / kBudget;
      state.counters[name + "_after_over_idle"] = idle ? static_cast<double>(after) / static_cast<double>(idle) : 0;
    }
  }
  server.Stop();
}
BENCHMARK(BM_ServerUnderFloods)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
