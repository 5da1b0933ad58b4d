#include "server/HttpConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How the accepting loop hands a connection over: served, answered 503, or closed at once
// (when even the threads for refusals are busy).
enum class Admission { Serve, Refuse, Drop };

// Refusals are short; a few may run beside the served connections.
constexpr size_t kRefusingThreads = 8;
constexpr auto kRefusalTime = std::chrono::milliseconds(1000);
// After a reply that leaves a body unread, what the peer still sends is read and dropped for
// a moment, so that closing doesn't reset the connection before the reply is read.
constexpr auto kLingerTime = std::chrono::milliseconds(2000);
constexpr size_t kLingerBytes = 32u << 20;

thread_local Admission t_admission = Admission::Serve;

// Threads made as connections need them, up to the cap; each runs one connection at a time.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  ConnectionThreads(size_t serving, std::function<void()> onIdle) : serving_(serving), onIdle_(std::move(onIdle)) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      Admission admission = Admission::Drop;
      if (serving_busy_ < serving_) {
        admission = Admission::Serve;
      } else if (refusing_busy_ < kRefusingThreads) {
        admission = Admission::Refuse;
      }
      if (admission != Admission::Drop && StartThreadIfNeeded()) {
        ++(admission == Admission::Serve ? serving_busy_ : refusing_busy_);
        jobs_.push_back({std::move(fn), admission});
        wake_.notify_one();
        return;
      }
    }
    t_admission = Admission::Drop;  // closes the socket at once, on this thread
    fn();
    t_admission = Admission::Serve;
  }

  void shutdown() override {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      joining.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : joining) t.join();
  }

  void on_idle() override {
    if (onIdle_) onIdle_();
  }

 private:
  struct Job {
    std::function<void()> fn;
    Admission admission;
  };

  // With the lock held. False when no thread could be made.
  bool StartThreadIfNeeded() {
    if (threads_.size() > serving_busy_ + refusing_busy_) return true;  // one is idle
    try {
      threads_.emplace_back([this] { Work(); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every connection handed over has run
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      t_admission = job.admission;
      job.fn();
      t_admission = Admission::Serve;
      std::lock_guard lock(mutex_);
      --(job.admission == Admission::Serve ? serving_busy_ : refusing_busy_);
    }
  }

  const size_t serving_;
  const std::function<void()> onIdle_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  size_t serving_busy_ = 0;
  size_t refusing_busy_ = 0;
  bool stopping_ = false;
};

void AddressOf(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  const int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                      : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  ip.clear();
  port = -1;
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// One connection's socket as the library reads and writes it. Reads are buffered and bounded
// by the request's deadline and byte budget; writes are gathered and sent together when the
// reply is complete (or before the next read waits, for "100 Continue").
class Connection final : public httplib::Stream {
 public:
  Connection(socket_t sock, int stopFd) : sock_(sock), stopFd_(stopFd) {}

  bool closeAfterReply = false;
  bool cutOff() const { return late_ || overBudget_; }

  // Waits up to `idle` for the first byte of the next request; false when none comes, the peer
  // closes or the server stops.
  bool WaitForRequest(std::chrono::milliseconds idle) {
    return pos_ < in_.size() || Wait(POLLIN, Clock::now() + idle);
  }

  void BeginRequest(Clock::time_point deadline, size_t budget) {
    deadline_ = deadline;
    budget_ = budget;
    late_ = overBudget_ = false;
  }

  // Sends what was written; false when it can't be sent within `limit`.
  bool Flush(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    size_t sent = 0;
    while (sent < out_.size()) {
      const ssize_t n = send(sock_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Wait(POLLOUT, deadline)) break;
      } else {
        break;
      }
    }
    const bool all = sent == out_.size();
    out_.clear();
    return all;
  }

  // Ends the sending side and drops what the peer still sends, for a moment.
  void Linger() {
    shutdown(sock_, SHUT_WR);
    const auto deadline = Clock::now() + kLingerTime;
    size_t dropped = 0;
    char sink[16 * 1024];
    while (dropped < kLingerBytes && Wait(POLLIN, deadline)) {
      const ssize_t n = recv(sock_, sink, sizeof sink, MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) break;
      dropped += static_cast<size_t>(n);
    }
  }

  // Reads until the blank line that ends a request's head (or the deadline).
  void SkipHead() {
    std::string seen;
    char c;
    while (seen.size() < 64 * 1024 && read(&c, 1) == 1) {
      seen.push_back(c);
      if (seen.ends_with("\r\n\r\n") || seen.ends_with("\n\n")) break;
    }
  }

  bool is_readable() const override { return pos_ < in_.size() || Wait(POLLIN, deadline_); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ == in_.size()) {
      if (!out_.empty() && !Flush(std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()))) {
        return -1;
      }
      if (budget_ == 0) {
        overBudget_ = true;
        return -1;
      }
      in_.resize(std::min(kReadChunk, budget_));
      pos_ = 0;
      ssize_t n = -1;
      for (;;) {
        n = recv(sock_, in_.data(), in_.size(), MSG_DONTWAIT);
        if (n >= 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (!Wait(POLLIN, deadline_)) {
          late_ = Clock::now() >= deadline_;
          break;
        }
      }
      if (n <= 0) {
        in_.clear();
        return n < 0 ? -1 : 0;
      }
      in_.resize(static_cast<size_t>(n));
      budget_ -= static_cast<size_t>(n);
    }
    const size_t n = std::min(size, in_.size() - pos_);
    std::copy_n(in_.data() + pos_, n, ptr);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  static constexpr size_t kReadChunk = 16 * 1024;

  // Until the socket is ready for `events` (true), or the deadline passes or the server
  // stops (false).
  bool Wait(short events, Clock::time_point deadline) const {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fds[2] = {{sock_, events, 0}, {stopFd_, POLLIN, 0}};
      const int n = poll(fds, stopFd_ >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left, 60'000)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) continue;
      if (stopFd_ >= 0 && (fds[1].revents & POLLIN)) return false;
      return fds[0].revents != 0;  // ready, or hung up / failed: the next call says which
    }
  }

  const socket_t sock_;
  const int stopFd_;
  std::string in_;
  size_t pos_ = 0;
  std::string out_;
  Clock::time_point deadline_ = Clock::now();
  size_t budget_ = 0;
  bool late_ = false;
  bool overBudget_ = false;
};

thread_local Connection* t_connection = nullptr;

}  // namespace

BoundedHttpServer::BoundedHttpServer(HttpConnectionLimits limits, std::string refusal, std::function<void()> onIdle)
    : limits_(limits), refusal_(std::move(refusal)) {
  if (limits_.maxConnections == 0 || limits_.maxRequestsPerConnection == 0) {
    throw std::invalid_argument("the server needs room for at least one connection and one request");
  }
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) throw std::runtime_error("the server could not make its stop signal");
  new_task_queue = [max = limits_.maxConnections, onIdle = std::move(onIdle)] {
    return new ConnectionThreads(max, onIdle);
  };
  set_tcp_nodelay(true);
  // What a reply's Keep-Alive header announces; the connection loop below keeps to it.
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idle).count());
  set_keep_alive_max_count(limits_.maxRequestsPerConnection);
  set_idle_interval(1, 0);
}

BoundedHttpServer::~BoundedHttpServer() {
  stop();
  close(stopFd_);
}

void BoundedHttpServer::CloseConnections() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
}

void BoundedHttpServer::Rearm() {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(stopFd_, &count, sizeof count);
}

void BoundedHttpServer::CloseAfterReply() {
  if (t_connection) t_connection->closeAfterReply = true;
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  const int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  switch (t_admission) {
    case Admission::Serve: Serve(sock); break;
    case Admission::Refuse: Refuse(sock); break;
    case Admission::Drop: break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

void BoundedHttpServer::Serve(socket_t sock) {
  ++open_;
  Connection conn(sock, stopFd_);
  t_connection = &conn;
  for (size_t served = 0; served < limits_.maxRequestsPerConnection; ++served) {
    if (!conn.WaitForRequest(limits_.idle)) break;
    conn.BeginRequest(Clock::now() + limits_.request, limits_.maxRequestBytes);
    const bool last = served + 1 == limits_.maxRequestsPerConnection;
    bool peerCloses = false;
    const bool answered = process_request(conn, last, peerCloses, nullptr);
    if (!conn.Flush(limits_.reply)) break;
    if (conn.closeAfterReply || conn.cutOff()) {
      conn.Linger();
      break;
    }
    if (!answered || peerCloses) break;
  }
  t_connection = nullptr;
  --open_;
}

void BoundedHttpServer::Refuse(socket_t sock) {
  Connection conn(sock, stopFd_);
  conn.BeginRequest(Clock::now() + kRefusalTime, 64 * 1024);
  conn.SkipHead();
  const std::string reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(refusal_.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" +
                            refusal_;
  conn.write(reply.data(), reply.size());
  if (conn.Flush(kRefusalTime)) conn.Linger();
}

}  // namespace platform
