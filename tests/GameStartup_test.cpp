// The whole client from launch until the game scene has brought the game up, for a new
// account and for the late-game sample profile.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Client.h"
#include "app/Scenes.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/PlayerData.h"
#include "server/LocalBackend.h"
#include "tests/LargeProfile.h"
#include "tests/TempDir.h"

namespace {
namespace fs = std::filesystem;
using burrow::Client;

struct GameStartupTest : ::testing::Test {
  fs::path dir;
  int initialized = 0;
  void SetUp() override {
    dir = e2e::MakeTempDir("burrow-startup");
    ASSERT_FALSE(dir.empty());
    burrow::GameEvents::OnInitialized.Add(this, [this] { ++initialized; });
  }
  void TearDown() override {
    burrow::GameEvents::OnInitialized.RemoveAll(this);
    fs::remove_all(dir);
  }

  // Steps a new client until the game is initialised (at most 60 s of frames).
  bool RunUntilInitialized(Client& client) {
    for (int frame = 0; frame < 60 * 60 && !initialized; ++frame) client.engine().Step(1.0 / 60);
    // The routine's last frames and second run on after the event.
    for (int frame = 0; frame < 90; ++frame) client.engine().Step(1.0 / 60);
    return initialized == 1;
  }
};

TEST_F(GameStartupTest, ANewAccountReachesTheInitialisedGameWithTheFirstTimeGifts) {
  engine::LogCapture log;
  Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(RunUntilInitialized(client));
  const burrow::PlayerData* player = burrow::PlayerData::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->GameWasInitialized());
  EXPECT_EQ(player->Money, burrow::TitleData::gameData.firstTimeGiftSC);
  EXPECT_EQ(player->HardCurrency, burrow::TitleData::gameData.firstTimeGiftHC);
  EXPECT_GT(player->MaxMoneyCapacity, 0);
  EXPECT_EQ(player->MaxEnergyForTravelling, burrow::TitleData::gameData.maxEnergyForTravelling);
  EXPECT_TRUE(log.Contains("game initialised after", engine::LogLevel::Info));
  for (const auto& entry : log.entries()) {
    EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
  }
  client.Stop();
}

TEST_F(GameStartupTest, TheLateGameProfileReachesTheInitialisedGameWithItsTotals) {
  std::string id;
  {
    Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    for (int frame = 0; frame < 60 * 30 && client.engine().activeScene().buildIndex != burrow::kGameScene; ++frame) {
      client.engine().Step(1.0 / 60);
    }
    id = burrow::PlayerProfile::id;
    client.Stop();
  }
  ASSERT_FALSE(id.empty());
  // Seeded and loaded at one server moment: the totals are the profile's, however long the
  // machine takes between the two.
  const int64_t serverNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  const auto frozen = [serverNow] { return serverNow; };
  burrow::tests::SeedLargeProfile((dir / "backend.sqlite").string(), id, frozen);

  initialized = 0;
  engine::LogCapture log;
  platform::LocalBackendOptions options;
  options.databasePath = (dir / "backend.sqlite").string();
  options.dataFolder = BURROW_DATA_DIR;
  options.nowMs = frozen;
  auto backend = std::make_shared<platform::LocalBackend>(std::move(options));
  // One seed, one walk: unseeded, the assistant may start beside a full room and collect before
  // the totals are read.
  engine::SharedRandom().InitState(42);
  Client client({.dataDir = dir.string(), .localBackend = backend}, std::make_shared<engine::ManualClock>());
  ASSERT_TRUE(client.Start());
  const bool up = RunUntilInitialized(client);
  for (const auto& entry : log.entries()) {
    if (entry.level != engine::LogLevel::Info) ADD_FAILURE() << entry.text;
  }
  ASSERT_TRUE(up);
  const burrow::PlayerData* player = burrow::PlayerData::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Money, 41000);
  EXPECT_EQ(player->HardCurrency, 4200);
  EXPECT_EQ(player->Food, 3200);
  EXPECT_FALSE(player->FTUEInProgress());
  EXPECT_GT(player->PlayerLevel(), 10);
  ASSERT_NE(burrow::DwellersManager::Instance(), nullptr);
  EXPECT_EQ(burrow::DwellersManager::Instance()->OwnedDwellers().size(), 60u);
  std::string name;
  EXPECT_GT(player->GetLongestDwellerTrainingCompletionRemainingTime(name), 0);
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(log.Contains("game initialised after", engine::LogLevel::Info));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  client.Stop();
}

}  // namespace
