// The player snapshot through the whole road: the gateway, the in-process client and the
// local backend's "getAllUserData", checked against the repository's sample title data.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/gateway/PlayfabUtils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"

namespace burrow {
namespace {

using engine::json::Value;

// A fixed server time in milliseconds, so the reply's "time" can be compared exactly.
constexpr int64_t kServerNow = 1'798'000'000'000;

// Reads from the same data folder the backend is given, so the expected values follow the sample
// files when those are edited.
template <class T>
T ReadTitleData(const std::string& base) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/title-data/" + base + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return engine::json::Parse<T>(text.str());
}

// Each test gets its own engine, clock value, in-memory backend and logged-in player, and calls
// the server through the gateway. Member order matters: the backend's clock reads `now`, and the
// client needs both the backend and the engine's queue, so these are declared before what uses
// them. Calls finish only as the engine is stepped, which Await() does.
struct PlayerSnapshotTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // The backend reads this through the captured `this` each time it asks for the time, so a test
  // moves the server's clock by changing it.
  int64_t now = kServerNow;
  std::shared_ptr<platform::LocalBackend> backend = std::make_shared<platform::LocalBackend>(platform::LocalBackendOptions{
      .databasePath = ":memory:", .dataFolder = BURROW_DATA_DIR, .nowMs = [this] { return now; }});
  // The initialiser also installs the new client: Set() returns the one it replaces, kept here for
  // TearDown() to put back.
  std::shared_ptr<platform::IBackendClient> previous =
      platform::BackendClient::Set(std::make_shared<platform::LocalBackendClient>(backend, engine.sharedQueue()));
  std::string playerId;

  const TitleData::GameData game = ReadTitleData<TitleData::GameData>("gameData");
  const TitleData::Dwellers dwellers = ReadTitleData<TitleData::Dwellers>("dwellers");
  const TitleData::CraftingData crafting = ReadTitleData<TitleData::CraftingData>("craftingData");

  void SetUp() override {
    platform::LoginWithCustomIDRequest login;
    login.customId = "snapshot-e2e";
    login.createAccount = true;
    const platform::LoginResult result = Await(PlayfabUtils::LoginWithCustomID(login));
    MyProfile::sessionTicket = result.sessionTicket;
    playerId = result.playFabId;
  }
  // The client, the ticket and the loaded flag are static and outlive the fixture, so they are put
  // back for whichever test runs next.
  void TearDown() override {
    platform::BackendClient::Set(previous);
    MyProfile::sessionTicket.clear();
    PlayerProfile::loaded = false;
  }

  // Steps the engine at most 20 times, 0.32 s of its time, so a call that never completes fails
  // the test's check instead of looping forever.
  template <class T>
  T Await(engine::Task<T> task) {
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) engine.Step(0.016);
    EXPECT_TRUE(task.IsCompleted());
    return task.GetResult();
  }

  Value Snapshot() { return Await(PlayfabUtils::ExecuteCloudscript("getAllUserData")); }
};

TEST_F(PlayerSnapshotTest, ANewPlayerStartsFromTheSampleTitleData) {
  // The keys are checked on the raw JSON, because the typed reply has all its fields whether or
  // not the server sent them.
  const Value raw = Snapshot();
  for (const char* key :
       {"name", "country", "HC", "SC", "time", "items", "assistantData", "explorerTeamData", "playerProgressData",
        "zizerizProgressData", "playerDwellersData", "marketProgressData", "playerCratesData",
        "playerEventSystemProgressData", "FTUEStepsData", "tutorialsStatesData", "playerAirDropData",
        "playerMissionsData", "smartPacksData", "segments", "repairWorkshopData", "playerInvasionProgress",
        "pvpPlayerData", "pvpTargetsData", "playerPowerupsData", "playerCraftingData"}) {
    EXPECT_TRUE(raw.contains(key)) << key;
  }
  const auto reply = engine::json::FromValue<PlayerProfileResponse>(raw);

  EXPECT_EQ(reply.time, kServerNow);
  EXPECT_EQ(reply.HC, game.firstTimeGiftHC);
  EXPECT_EQ(reply.SC, game.firstTimeGiftSC);
  // The balances other operations read and charge.
  EXPECT_EQ(backend->GetPlayerState(playerId, platform::kStateVirtualCurrency),
            (Value{{"HC", game.firstTimeGiftHC}, {"SC", game.firstTimeGiftSC}}));
  // The four items the first-time tutorial looks for, in storage at full durability.
  ASSERT_TRUE(reply.items);
  std::vector<std::string> itemIds;
  for (const PlayerItem& item : *reply.items) {
    itemIds.push_back(item.id);
    EXPECT_EQ(item.durability, 5);
    EXPECT_FALSE(item.is_at_backpack);
  }
  // Order and repeats count: the knife is expected twice, with a suit after each.
  EXPECT_EQ(itemIds, (std::vector<std::string>{"weapon_US_knife01_A", "US_armor_suit01_A", "weapon_US_knife01_A",
                                                "US_armor_suit02_A"}));
  EXPECT_EQ(reply.FTUEStepsData.currentStep, 0);

  const PlayerProgressData& progress = reply.playerProgressData;
  EXPECT_TRUE(progress.firstTime);
  EXPECT_TRUE(progress.firstTimePlayingGame);
  EXPECT_EQ(progress.foodAmount, game.firstTimeGiftFood);
  EXPECT_EQ(progress.gunpowderAmount, game.firstTimeGiftGunpowder);
  EXPECT_EQ(progress.energyAmount, game.initialEnergyForTravelling);
  EXPECT_EQ(progress.remainingAdsForEnergy, game.energyAdsAmount);
  EXPECT_EQ(progress.constructorsUnlocked, 1);
  EXPECT_TRUE(progress.globalLocationsProgress.empty());
  EXPECT_EQ(progress.playerBlueprints.GetBlueprints(), PlayerProfile::Blueprints(0, 0, 0, 0, 0));
  ASSERT_EQ(progress.playerBlueprints.blueprintCurrencies.size(), 5u);  // the wire itself is complete

  // The first room layout, with each placed dweller in the room that lists it.
  const auto& rooms = reply.zizerizProgressData.modules;
  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(rooms.size(), game.firstZizerizModulesConfiguration.size());
  std::map<std::string, std::string> roomOf;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const auto& expected = game.firstZizerizModulesConfiguration[i];
    SCOPED_TRACE(expected.uid);
    EXPECT_EQ(rooms[i].uid, expected.uid);
    EXPECT_EQ(rooms[i].settingsDataUID, expected.settingsDataUID);
    EXPECT_EQ(rooms[i].currentLevel, expected.currentLevel);
    EXPECT_EQ(rooms[i].dwellersInside, expected.dwellersInside);
    EXPECT_FALSE(rooms[i].isBuilding);
    // A room's uid spells its column and then its row: column 0, row 2 must be
    // "zizeriz_module_0_2".
    EXPECT_EQ("zizeriz_module_" + std::to_string(rooms[i].column) + "_" + std::to_string(rooms[i].row), expected.uid);
    // emplace() reports false for a key already there, so a dweller listed in two rooms fails
    // here.
    for (const auto& dweller : expected.dwellersInside) EXPECT_TRUE(roomOf.emplace(dweller, expected.uid).second);
  }
  // With no placed dwellers, the size comparison after the loop could pass as 0 == 0.
  ASSERT_FALSE(roomOf.empty());
  std::set<std::string> listed;
  for (const DwellerData& dweller : reply.playerDwellersData.dwellers) {
    SCOPED_TRACE(dweller.uid);
    EXPECT_TRUE(listed.insert(dweller.uid).second);
    // operator[] gives an empty uid for a dweller that no room lists, so such a dweller is
    // expected to have an empty moduleUID.
    EXPECT_EQ(dweller.moduleUID, roomOf[dweller.uid]);
    const auto def = std::find_if(dwellers.dwellers.begin(), dwellers.dwellers.end(),
                                  [&](const TitleData::Dweller& d) { return d.uid == dweller.uid; });
    ASSERT_NE(def, dwellers.dwellers.end());
    EXPECT_EQ(dweller.baseData, def->uid);
    EXPECT_EQ(dweller.health, def->initialHealth);
    EXPECT_EQ(dweller.maxHealth, def->initialHealth);
    EXPECT_EQ(dweller.trainingLevel, def->initialTrainingLevel);
    EXPECT_EQ(dweller.foodLevel, def->initialFoodLevel);
    EXPECT_EQ(dweller.accountLevel, def->initialAccountLevel);
    EXPECT_EQ(dweller.gunpowderLevel, def->initialGunpowderLevel);
    // Levels count from 1 and the table from 0, so level 1 reads entry 0. Level 0 would wrap round
    // to a huge index, which at() refuses by throwing.
    EXPECT_EQ(dweller.power, dwellers.trainingData.at(static_cast<size_t>(def->initialTrainingLevel) - 1).power);
    EXPECT_FALSE(dweller.isTraining || dweller.isOutsideZizeriz || dweller.isRecovering);
  }
  // Equal sizes mean that every dweller placed in a room was also found in the reply.
  EXPECT_EQ(listed.size(), roomOf.size());

  EXPECT_EQ(reply.pvpPlayerData.playerId, playerId);
  EXPECT_EQ(reply.tutorialsStatesData.pvpTutorialState, "INACTIVE");
  EXPECT_EQ(reply.playerCraftingData.weaponCraftingProgress.adsCharges, crafting.adMaxCharges);
  EXPECT_EQ(reply.playerCraftingData.outfitCraftingProgress.rarity, 0);
  EXPECT_TRUE(reply.segments.empty());

  // The client takes it as it is.
  PlayerProfile::SetData(reply);
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(PlayerProfile::hc, game.firstTimeGiftHC);
  EXPECT_EQ(PlayerProfile::playerDwellersData.dwellers.size(), listed.size());
}

TEST_F(PlayerSnapshotTest, TheStartingStateIsStoredOnceAndAnsweredUnchangedLater) {
  Value first = Snapshot();
  // The first call must have stored the same rooms it answered with.
  EXPECT_EQ(backend->GetPlayerState(playerId, platform::kStateZizerizProgressData), first["zizerizProgressData"]);

  // One hour later on the server's millisecond clock.
  now += 3'600'000;
  Value second = Snapshot();
  EXPECT_EQ(second["time"], now);
  // The time is the one value allowed to differ, so it is taken out and the rest is compared
  // whole.
  first.erase("time");
  second.erase("time");
  EXPECT_EQ(first, second);
}

TEST_F(PlayerSnapshotTest, TheStoredStateIsWhatIsAnswered) {
  // Creates the starting state first, so the values set below replace stored ones.
  Snapshot();
  ASSERT_TRUE(backend->SetPlayerState(playerId, platform::kStateVirtualCurrency, Value{{"HC", 7}, {"SC", 8}}));
  ASSERT_TRUE(backend->SetPlayerState(playerId, platform::kStateFTUEStepsData, Value{{"currentStep", 12}}));
  ASSERT_TRUE(backend->SetPlayerState(playerId, platform::kStateDisplayName, "Sam"));
  // The id and name disagree with the account on purpose: both must be replaced in the answer,
  // while the 1210 points are kept.
  ASSERT_TRUE(backend->SetPlayerState(playerId, platform::kStatePvpPlayerData,
                                      Value{{"playerId", "someone else"}, {"playerName", "old"}, {"pvpPoints", 1210}}));

  const auto reply = engine::json::FromValue<PlayerProfileResponse>(Snapshot());
  EXPECT_EQ(reply.HC, 7);
  EXPECT_EQ(reply.SC, 8);
  EXPECT_EQ(reply.FTUEStepsData.currentStep, 12);
  EXPECT_EQ(reply.name, "Sam");
  // The raid record always names the account as it is.
  EXPECT_EQ(reply.pvpPlayerData.playerId, playerId);
  EXPECT_EQ(reply.pvpPlayerData.playerName, "Sam");
  EXPECT_EQ(reply.pvpPlayerData.pvpPoints, 1210);
}

TEST_F(PlayerSnapshotTest, ABrokenStoredSliceFailsTheCallAndTheServerLogNamesIt) {
  Snapshot();
  // A plain string where the snapshot needs an object with a list of dwellers.
  ASSERT_TRUE(backend->SetPlayerState(playerId, platform::kStatePlayerDwellersData, "oops"));

  // Capturing starts after the good snapshot, so a logged error belongs to the failing call.
  engine::LogCapture log;
  auto call = PlayfabUtils::ExecuteCloudscript("getAllUserData");
  // Stepped by hand because Await() would call GetResult(), which throws for this call, before
  // IsFaulted() could be checked.
  for (int i = 0; i < 20 && !call.IsCompleted(); ++i) engine.Step(0.016);
  ASSERT_TRUE(call.IsFaulted());
  // The client only gets the error's name; the server's own log says which slice broke.
  EXPECT_THROW(call.GetResult(), PlayfabUtils::PlayFabException);
  EXPECT_TRUE(log.Contains("playerDwellersData", engine::LogLevel::Error));
  // The failed call must leave the broken value in place, not overwrite it with a new starting
  // state.
  EXPECT_EQ(backend->GetPlayerState(playerId, platform::kStatePlayerDwellersData), Value("oops"));
}

}  // namespace
}  // namespace burrow
