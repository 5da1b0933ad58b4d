// The whole client from launch to the game scene: the start scene's services against the
// local backend, in this process and as a burrow-backend process over loopback HTTP.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Client.h"
#include "app/Scenes.h"
#include "core/AssetManager.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "tests/BackendProcess.h"
#include "tests/ScriptedBackendClient.h"
#include "tests/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using burrow::Client;
using burrow::ClientOptions;

// Launches a whole Client on a fresh directory, steps its engine until the game scene is active,
// then checks what the start scene left loaded. The tests differ in what answers the client: the
// embedded backend, the same one behind a wrapper that fails chosen calls, or a separate process.
// Log capture has to begin before Start, because the shared check looks for the start-up messages
// in it.
struct ColdStartTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = e2e::MakeTempDir("burrow-coldstart");
    ASSERT_FALSE(dir.empty());
  }
  // Clients and the backend process are locals of the test bodies, so they are destroyed before
  // this removes their files.
  void TearDown() override { fs::remove_all(dir); }

  static bool InGameScene(Client& client) { return client.engine().activeScene().buildIndex == burrow::kGameScene; }

  // Everything the game scene relies on from the start scene.
  static void ExpectEverythingLoaded(const engine::LogCapture& log) {
    EXPECT_TRUE(burrow::TitleData::loaded);
    EXPECT_TRUE(burrow::PlayerProfile::loaded);
    EXPECT_TRUE(burrow::Catalog::loaded);
    EXPECT_FALSE(burrow::MyProfile::sessionTicket.empty());
    ASSERT_NE(burrow::MyProfile::Instance(), nullptr);
    // The clock is the server's (the backend runs on this machine's clock), not 1970.
    const auto deviceNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // The difference may go either way: a server 5 seconds ahead gives 5,000 and passes, while
    // exactly 60,000 fails.
    EXPECT_LT(std::llabs(burrow::MyProfile::ServerNow() - deviceNow), 60'000);
    ASSERT_NE(burrow::AssetManager::Instance(), nullptr);
    EXPECT_TRUE(burrow::AssetManager::Instance()->GetLootboxSprite("lootbox_supply"));
    // The stages are found by their log text, so rewording one of these messages in the client
    // means changing it here too.
    for (const char* stage : {"connected after", "signed in after", "title data loaded after", "snapshot loaded after",
                              "catalogs loaded after", "scene loaded after", "server time: "}) {
      EXPECT_TRUE(log.Contains(stage, engine::LogLevel::Info)) << stage;
    }
    // This covers the whole launch, so a failure that a retry mends must not be logged at Error
    // level either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
};

TEST_F(ColdStartTest, TheEmbeddedBackendTakesANewPlayerToTheGameSceneAndBackOnTheNextLaunch) {
  // Both passes use the same directory, which is what carries the account over. Client and log are
  // new each time.
  for (const bool firstLaunch : {true, false}) {
    SCOPED_TRACE(firstLaunch ? "first launch" : "second launch");
    engine::LogCapture log;
    Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    // At most 1,800 frames of 1/60 second, or 30 seconds of engine time, run without sleeping.
    for (int frame = 0; frame < 60 * 30 && !InGameScene(client); ++frame) client.engine().Step(1.0 / 60);
    ASSERT_TRUE(InGameScene(client)) << "still in scene " << client.engine().activeScene().buildIndex;
    ExpectEverythingLoaded(log);
    // The device id kept in the preferences signs in to the same account.
    EXPECT_EQ(burrow::MyProfile::Instance()->newlyCreated, firstLaunch);
    client.Stop();
    // The flag is static. If Stop left it set, the second pass could succeed on what the first one
    // loaded.
    EXPECT_FALSE(burrow::TitleData::loaded);
  }
}

TEST_F(ColdStartTest, FailuresThatRetriesMendLeaveNoScreenOnTheWayToTheGameScene) {
  engine::LogCapture log;
  Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
  ASSERT_TRUE(client.Start());
  // Set(nullptr) hands back the client now installed, and the scripted one wraps it. This happens
  // before the first Step, so the frames below run against the wrapper.
  auto scripted = std::make_shared<burrow::tests::ScriptedClient>(platform::BackendClient::Set(nullptr),
                                                                   client.engine().sharedQueue());
  platform::BackendClient::Set(scripted);
  scripted->FailNext("LoginWithAndroidDeviceID", burrow::tests::Error(platform::BackendErrorCode::ServiceUnavailable));
  scripted->FailNext("cloud:getAllUserData", burrow::tests::Error(platform::BackendErrorCode::InternalServerError));

  bool screenSeen = false;
  for (int frame = 0; frame < 60 * 30 && !InGameScene(client); ++frame) {
    client.engine().Step(1.0 / 60);
    const auto* watchdog = burrow::ConnectionStatus::Instance();
    // Sampled every frame and kept once true, since an overlay that came and went would be gone by
    // the end.
    screenSeen = screenSeen || (watchdog && watchdog->overlayShown());
  }
  ASSERT_TRUE(InGameScene(client));
  // Two calls are the one scripted failure and the retry that got through.
  EXPECT_EQ(scripted->Calls("LoginWithAndroidDeviceID"), 2);
  EXPECT_EQ(scripted->Calls("cloud:getAllUserData"), 2);
  EXPECT_FALSE(screenSeen);
  ExpectEverythingLoaded(log);
  client.Stop();
}

TEST_F(ColdStartTest, ABackendProcessOverLoopbackHttpDoesTheSame) {
  e2e::BackendProcess backend({"--listen", "127.0.0.1:0", "--data-dir", (dir / "server").string()});
  ASSERT_TRUE(backend.started());
  const std::optional<std::string> url = backend.ListeningUrl();
  ASSERT_TRUE(url) << "no listening line";

  engine::LogCapture log;
  Client client({.dataDir = (dir / "client").string(), .backendUrl = *url}, std::make_shared<engine::ManualClock>());
  ASSERT_TRUE(client.Start());
  // The replies come over a socket: real waits between frames, bounded.
  const auto limit = std::chrono::steady_clock::now() + 20s;
  // The limit is in real time because engine time runs apart from it: a pass of about 1 ms moves
  // the engine by 16.7 ms, so a frame count could run out before the replies arrive.
  while (!InGameScene(client) && std::chrono::steady_clock::now() < limit) {
    client.engine().Step(1.0 / 60);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(InGameScene(client)) << "still in scene " << client.engine().activeScene().buildIndex;
  ExpectEverythingLoaded(log);
  client.Stop();
}

}  // namespace
