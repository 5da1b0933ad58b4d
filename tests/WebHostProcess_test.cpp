// The connection watchdog against the web host files of a real burrow-backend process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/signin/ConnectionStatus.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "platform/WebClient.h"
#include "tests/BackendProcess.h"
#include "tests/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using burrow::ConnectionStatus;
using e2e::BackendProcess;
using e2e::PumpUntil;

// Runs a real burrow-backend process per case and checks, from outside it, what it serves or how
// it refuses to start. In the first test the process binds a port, the test reads back the
// address, and a fresh engine loads a scene whose watchdog is pointed there, so the screen it
// shows comes from answers over a socket. The watchdog's connected flag and host list are statics
// that outlive an engine, so each case sets them before its scene loads and TearDown puts them
// back.
struct WebHostProcessTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = e2e::MakeTempDir("burrow-webhost");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    fs::remove_all(dir);
    ConnectionStatus::connected = false;
    ConnectionStatus::defaultHosts = {platform::kLocalWebHostBase};
  }

  // The base address the process listens on.
  static std::optional<std::string> Listening(BackendProcess& backend) { return backend.ListeningUrl(); }
};

TEST_F(WebHostProcessTest, TheWatchdogFollowsWhatTheProcessAnnounces) {
  struct Case {
    std::vector<std::string> options;
    std::optional<ConnectionStatus::CSSreen> screen;
    bool connected;
  };
  // An empty screen means the watchdog must show none. One row writes its option as
  // `--name=value`, so both spellings are exercised.
  const Case cases[] = {
      {{}, std::nullopt, true},
      {{"--web-status", "um"}, ConnectionStatus::CSSreen::UnderMaintenance, false},
      {{"--web-status=fail"}, ConnectionStatus::CSSreen::NotConnected, false},
      {{"--web-android-version", "18"}, ConnectionStatus::CSSreen::NewVersion, false},
  };
  for (const Case& c : cases) {
    // The defaults row has no options, and front() on an empty vector is undefined.
    SCOPED_TRACE(c.options.empty() ? "(defaults)" : c.options.front());
    // Port 0 has the system pick a free port, so the address is known only from the process's
    // listening line.
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--data-dir", dir.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    BackendProcess backend(args);
    ASSERT_TRUE(backend.started());
    const std::optional<std::string> url = Listening(backend);
    ASSERT_TRUE(url) << "no listening line";

    engine::ScopedApplicationHost host(std::make_shared<engine::BasicApplicationHost>());
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    auto previous = platform::WebClient::Set(
        std::make_shared<platform::HttpWebClient>(platform::HttpWebClientOptions{}, engine.sharedQueue()));
    // The defaults case leaves this true. Without the reset, the wait below would end at once for
    // the next case.
    ConnectionStatus::connected = false;
    ConnectionStatus::defaultHosts = {*url + "/"};
    engine.RegisterScene(0, "start", [](engine::Engine& e) {
      e.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
    });
    engine.LoadScene(0);
    engine.Frame();
    const ConnectionStatus* watchdog = ConnectionStatus::Instance();
    ASSERT_NE(watchdog, nullptr);
    // The version check and the first status poll, each answered over the socket.
    EXPECT_TRUE(PumpUntil(engine, [&] { return ConnectionStatus::connected || watchdog->shownScreen(); }));
    EXPECT_EQ(watchdog->shownScreen(), c.screen);
    EXPECT_EQ(ConnectionStatus::connected, c.connected);

    // The watchdog goes while its engine and web client are still in place, and before the next
    // case creates its own.
    engine.DestroyImmediate(const_cast<ConnectionStatus*>(watchdog)->gameObject());
    platform::WebClient::Set(std::move(previous));
  }
}

TEST_F(WebHostProcessTest, BadWebOptionsExitWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "127.0.0.1:0", "--web-status", "down"},
      {"--listen", "127.0.0.1:0", "--web-android-version", "-3"},
      {"--listen", "127.0.0.1:0", "--web-android-version", "x"},
  };
  for (const auto& args : cases) {
    // The bad value stands last in each row, so it names the case.
    SCOPED_TRACE(args.back());
    BackendProcess backend(args);
    ASSERT_TRUE(backend.started());
    EXPECT_FALSE(backend.ReadLine(10s));
    const std::optional<int> status = backend.WaitExit(10s);
    ASSERT_TRUE(status);
    // WEXITSTATUS has a meaning only after a normal exit, so a process ended by a signal fails
    // here first.
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
  }
}

}  // namespace
