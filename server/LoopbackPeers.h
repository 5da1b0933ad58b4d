#pragma once

// Peers that hold a server's connections open as an attacker on the same host would: idle
// ones that never send, slow ones that send a request head a byte at a time, each opened
// again as soon as the server closes it. One thread drives them all. For the server's tests
// and benchmarks only.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::loopback {

// Raises this process's descriptor limit towards `wanted`; true when it reaches it.
inline bool RaiseDescriptorLimit(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  limit.rlim_cur = std::min(wanted, limit.rlim_max);
  return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

class HeldConnections {
 public:
  struct Options {
    int port = 0;
    int idle = 0;  // connections that never send
    int slow = 0;  // connections that send a request head one byte per `byteEvery`
    std::chrono::milliseconds byteEvery{1000};
  };

  explicit HeldConnections(Options o) : options_(o) {
    for (int i = 0; i < o.idle + o.slow; ++i) peers_.push_back({-1, i >= o.idle, 0, {}});
    for (Peer& p : peers_) Open(p);
    thread_ = std::thread([this] { Drive(); });
  }
  ~HeldConnections() {
    stop_ = true;
    thread_.join();
    for (Peer& p : peers_) {
      if (p.fd >= 0) close(p.fd);
    }
  }
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  // Connections the server closed (each opened again at once).
  long closedByServer() const { return closed_.load(); }
  long opened() const { return opened_.load(); }

 private:
  static constexpr std::string_view kHead =
      "POST /api/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
      "Content-Length: 2\r\n\r\n";

  struct Peer {
    int fd;
    bool slow;
    size_t sent;
    std::chrono::steady_clock::time_point nextByte;
  };

  void Open(Peer& p) {
    p.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    p.sent = 0;
    p.nextByte = std::chrono::steady_clock::now();
    if (p.fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options_.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(p.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(p.fd);
      p.fd = -1;
      return;
    }
    fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) | O_NONBLOCK);
    ++opened_;
  }

  void Drive() {
    std::vector<pollfd> polled(peers_.size());
    while (!stop_) {
      for (size_t i = 0; i < peers_.size(); ++i) polled[i] = {peers_[i].fd, POLLIN, 0};
      poll(polled.data(), polled.size(), 20);
      const auto now = std::chrono::steady_clock::now();
      for (size_t i = 0; i < peers_.size() && !stop_; ++i) {
        Peer& p = peers_[i];
        bool gone = p.fd < 0;
        if (!gone && (polled[i].revents & (POLLIN | POLLHUP | POLLERR))) {
          char sink[512];
          const ssize_t n = recv(p.fd, sink, sizeof sink, 0);
          gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
        }
        // The last byte of the head is never sent: the request stays unfinished.
        if (!gone && p.slow && now >= p.nextByte && p.sent + 1 < kHead.size()) {
          if (send(p.fd, kHead.data() + p.sent, 1, MSG_NOSIGNAL) == 1) {
            ++p.sent;
            p.nextByte = now + options_.byteEvery;
          } else if (errno != EAGAIN) {
            gone = true;
          }
        }
        if (gone) {
          if (p.fd >= 0) {
            close(p.fd);
            ++closed_;
          }
          Open(p);
        }
      }
    }
  }

  const Options options_;
  std::vector<Peer> peers_;
  std::atomic<bool> stop_{false};
  std::atomic<long> closed_{0};
  std::atomic<long> opened_{0};
  std::thread thread_;
};

}  // namespace platform::loopback
