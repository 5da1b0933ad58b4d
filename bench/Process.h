#pragma once

// A child process started as a user starts it, its stderr on a pipe to read its log from.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A child with its stderr on a pipe (-1 when none is asked for) and its stdout thrown away.
struct Child {
  pid_t pid = -1;
  int err = -1;
};

inline Child Spawn(std::vector<std::string> args, bool pipeStderr) {
  Child child;
  int fds[2] = {-1, -1};
  if (pipeStderr && pipe2(fds, O_CLOEXEC) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (pipeStderr) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeStderr) {
    close(fds[1]);
    child.err = fds[0];
  }
  return child;
}

// Waits for a line holding `text` on the child's stderr; false at its end or after `seconds`.
inline bool WaitForLine(int fd, const std::string& text, int seconds) {
  std::string pending;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    if (pending.find(text) != std::string::npos) return true;
    // Keep only what may still begin the text.
    if (pending.size() > text.size()) pending.erase(0, pending.size() - text.size());
  }
  return false;
}

}  // namespace bench
