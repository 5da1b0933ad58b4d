// burrow-backend as a real child process, reached through the client's HTTP backend client.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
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
#include "tests/BackendProcess.h"
#include "tests/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::BackendProcess;
using e2e::Clock;
using e2e::PumpUntil;

struct BackendProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = e2e::MakeTempDir("burrow-backend");
    // A fatal failure here keeps the test body from running, so no backend is started with an
    // empty folder.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Signs in by custom id, then pulls the server time; the sign-in's newly-created flag.
  static std::optional<bool> SignInAndPull(const std::string& url, int64_t& serverTime) {
    // Answers reach the callbacks through this engine's queue, so they arrive while PumpUntil runs
    // frames, and the locals they capture by reference are still alive.
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    platform::HttpBackendClient client({.baseUrl = url}, engine.sharedQueue());
    std::optional<platform::LoginResult> login;
    std::optional<platform::BackendError> error;
    platform::LoginWithCustomIDRequest req;
    req.customId = "process-test";
    // Set on both runs, so the sign-in succeeds either way and only newlyCreated tells a fresh
    // account from a kept one.
    req.createAccount = true;
    client.LoginWithCustomID(
        req, [&](const platform::LoginResult& r) { login = r; }, [&](const platform::BackendError& e) { error = e; });
    // Either answer ends the wait; the second check then turns an error answer into a failure, as
    // it does a timeout.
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
    // A script can also fail inside a successful call: then pulled->error is set while `error`
    // stays empty, and the message is "no result".
    if (!PumpUntil(engine, [&] { return pulled || error; }) || !pulled || pulled->error) {
      ADD_FAILURE() << "pullInfo: " << (error ? error->errorMessage : "no result");
      return std::nullopt;
    }
    // A missing time becomes 0, which fails the caller's lower bound.
    serverTime = pulled->functionResult.is_object() ? pulled->functionResult.value("playfabTime", int64_t{0}) : 0;
    return login->newlyCreated;
  }
};

TEST_F(BackendProcessTest, ServesSignInAndPullInfoKeepsAccountsAndStopsOnSigterm) {
  // The child inherits this mask, which alone would allow 0755 folders and 0644 files, so the
  // modes checked below must come from the backend itself.
  const mode_t oldMask = ::umask(022);
  const fs::path data = dir / "state" / "backend";  // made by the backend
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first run" : "second run, same data folder");
    // Port 0 lets the system pick a free one; the real port is read from the listening line.
    BackendProcess backend({"--listen", "127.0.0.1:0", "--data-dir", data.string()});
    ASSERT_TRUE(backend.started());
    const std::optional<std::string> line = backend.ReadLine(10s);
    ASSERT_TRUE(line) << "no listening line";
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(burrow-backend listening on (http://127\.0\.0\.1:\d+))")))
        << *line;

    // Wall-clock time, since the server is another process; the bounds below leave a second of
    // slack before it and a minute after it for a slow start.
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
    // False if the signal itself had killed the process, so this tells an orderly stop from a
    // default SIGTERM death.
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(fs::is_regular_file(data / "backend.sqlite"));
    // The folders and the database are the owner's alone, whatever the umask allows.
    for (const fs::path& path : {dir / "state", data, data / "backend.sqlite"}) {
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
      // The mask drops the file type bits that st_mode also carries.
      EXPECT_EQ(st.st_mode & 0777, fs::is_directory(path) ? 0700u : 0600u) << path;
    }
  }
  ::umask(oldMask);
}

TEST_F(BackendProcessTest, BadArgumentsExitWithStatusTwo) {
  // In order: no arguments, an unknown option, an option without its value, two addresses off the
  // loopback, a port above 65535, and two paths that do not exist.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--bogus"},
      {"--listen"},
      {"--listen", "0.0.0.0:0"},
      {"--listen", "192.168.1.2:8421"},
      {"--listen", "127.0.0.1:99999"},
      {"--listen", "127.0.0.1:0", "--game-data", (dir / "missing").string()},
      {"--listen", "127.0.0.1:0", "--seed-profile", (dir / "missing.json").string()},
  };
  for (const auto& args : cases) {
    // back() on an empty list is undefined, hence the separate name for the first case.
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    BackendProcess backend(args);
    ASSERT_TRUE(backend.started());
    // ReadLine returns none as soon as the child's exit closes the pipe, so a refusal does not
    // cost the full ten seconds; a child that hangs silently is caught by WaitExit instead.
    EXPECT_FALSE(backend.ReadLine(10s));  // nothing on stdout: it never listened
    const std::optional<int> status = backend.WaitExit(10s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
  }
}

}  // namespace
