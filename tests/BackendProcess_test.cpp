// burrow-backend as a real child process, reached through the client's HTTP backend client.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/HttpBackendClient.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The child with its stdout on a pipe; killed and reaped if a test leaves it running.
class BackendProcess {
 public:
  explicit BackendProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> all{BURROW_BACKEND_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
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

// Frames run until `done` holds: the replies come over a socket, so real waits, bounded.
template <class F>
bool PumpUntil(engine::Engine& engine, F done) {
  const auto limit = Clock::now() + 10s;
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(2ms);
    engine.Frame();
  }
  return true;
}

struct BackendProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "burrow-backend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Signs in by custom id, then pulls the server time; the sign-in's newly-created flag.
  static std::optional<bool> SignInAndPull(const std::string& url, int64_t& serverTime) {
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    platform::HttpBackendClient client({.baseUrl = url}, engine.sharedQueue());
    std::optional<platform::LoginResult> login;
    std::optional<platform::BackendError> error;
    platform::LoginWithCustomIDRequest req;
    req.customId = "process-test";
    req.createAccount = true;
    client.LoginWithCustomID(
        req, [&](const platform::LoginResult& r) { login = r; }, [&](const platform::BackendError& e) { error = e; });
    if (!PumpUntil(engine, [&] { return login || error; }) || !login) {
      ADD_FAILURE() << "sign-in: " << (error ? error->errorMessage : "no answer");
      return std::nullopt;
    }
    std::optional<platform::ExecuteCloudScriptResult> pulled;
    platform::ExecuteCloudScriptRequest pull;
    pull.functionName = "pullInfo";
    pull.functionParameter["version"] = "_16";
    client.ExecuteCloudScript(
        pull, [&](const platform::ExecuteCloudScriptResult& r) { pulled = r; },
        [&](const platform::BackendError& e) { error = e; });
    if (!PumpUntil(engine, [&] { return pulled || error; }) || !pulled || pulled->error) {
      ADD_FAILURE() << "pullInfo: " << (error ? error->errorMessage : "no result");
      return std::nullopt;
    }
    serverTime = pulled->functionResult.is_object() ? pulled->functionResult.value("playfabTime", int64_t{0}) : 0;
    return login->newlyCreated;
  }
};

TEST_F(BackendProcessTest, ServesSignInAndPullInfoKeepsAccountsAndStopsOnSigterm) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first run" : "second run, same data folder");
    BackendProcess backend({"--listen", "127.0.0.1:0", "--data-dir", dir.string()});
    ASSERT_TRUE(backend.started());
    const std::optional<std::string> line = backend.ReadLine(10s);
    ASSERT_TRUE(line) << "no listening line";
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(burrow-backend listening on (http://127\.0\.0\.1:\d+))")))
        << *line;

    const int64_t before =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    int64_t serverTime = 0;
    const std::optional<bool> created = SignInAndPull(m[1].str(), serverTime);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, first);  // the account outlives the process
    EXPECT_GE(serverTime, before - 1000);
    EXPECT_LE(serverTime, before + 60'000);

    backend.Signal(SIGTERM);
    const std::optional<int> status = backend.WaitExit(10s);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "backend.sqlite"));
  }
}

TEST_F(BackendProcessTest, BadArgumentsExitWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--bogus"},
      {"--listen"},
      {"--listen", "0.0.0.0:0"},
      {"--listen", "192.168.1.2:8421"},
      {"--listen", "127.0.0.1:99999"},
      {"--listen", "127.0.0.1:0", "--game-data", (dir / "missing").string()},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    BackendProcess backend(args);
    ASSERT_TRUE(backend.started());
    EXPECT_FALSE(backend.ReadLine(10s));  // nothing on stdout: it never listened
    const std::optional<int> status = backend.WaitExit(10s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
  }
}

}  // namespace
