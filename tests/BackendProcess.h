#pragma once

// Helpers of the end-to-end tests: burrow-backend as a child process, and frames pumped
// until an answer that comes over a socket arrives.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/WebTestSupport.h"

extern char** environ;

namespace e2e {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts `exe` with `args`, its stdin read from `in` (when not -1) and its stdout written to
// `out`; the child's pid, or -1.
inline pid_t Spawn(const std::string& exe, const std::vector<std::string>& args, int in, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The child with its stdout on a pipe; killed and reaped if a test leaves it running.
class BackendProcess {
 public:
  explicit BackendProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = Spawn(BURROW_BACKEND_EXE, args, -1, fds[1]);
    close(fds[1]);
    out_ = fds[0];
  }
  ~BackendProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // The next line of its stdout; none when it ends or `limit` passes first.
  // The address from the server's first line ("burrow-backend listening on URL"); none when
  // the line does not come or says something else.
  std::optional<std::string> ListeningUrl(Clock::duration limit = 10s) {
    const auto line = ReadLine(limit);
    std::smatch m;
    if (!line || !std::regex_match(*line, m, std::regex(R"(burrow-backend listening on (http://\S+))"))) {
      return std::nullopt;
    }
    return m[1].str();
  }

  std::optional<std::string> ReadLine(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[512];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  void Signal(int sig) const { kill(pid_, sig); }

  // The raw wait status once it has exited within `limit`.
  std::optional<int> WaitExit(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Frames run until `done` holds; a child process may be slow to answer.
template <class F>
inline bool PumpUntil(engine::Engine& engine, F done) {
  return platform::PumpUntil(engine, std::move(done), 10s);
}

}  // namespace e2e
