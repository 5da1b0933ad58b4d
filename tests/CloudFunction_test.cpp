// One cloud function through the whole road: the gateway, a backend client and the local
// backend, in-process and over loopback HTTP to a burrow-backend process.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/PulledInfo.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "platform/HttpBackendClient.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"
#include "tests/BackendProcess.h"
#include "tests/TempDir.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Signs in and runs cloud functions against a backend living in this process and against one
// running as a separate process. The two pull tests share SignInAndPull, which takes the way of
// waiting as a parameter because an in-process reply needs a few engine steps while a socket reply
// needs real time. A ScopedClient has to be in place first, since the gateway calls are handed no
// client of their own. The last test calls its client directly and checks that each listed name is
// known to the backend.
constexpr int64_t kServerNow = 1'798'000'000'000;

// Installs a backend client for the scope of a test.
struct ScopedClient {
  // Set returns the client it replaces, so one call both installs the new client and keeps the old
  // one for the destructor.
  explicit ScopedClient(std::shared_ptr<platform::IBackendClient> c) : previous(platform::BackendClient::Set(std::move(c))) {}
  ~ScopedClient() {
    platform::BackendClient::Set(previous);
    // The ticket is static and would outlive the test. Clearing it keeps the next test from
    // starting with a ticket issued by a backend that is gone.
    MyProfile::sessionTicket.clear();
  }
  std::shared_ptr<platform::IBackendClient> previous;
};

// Signs in with a device id, keeps the ticket as the sign-in does, then pulls the server time.
template <class Pump>
PulledInfo SignInAndPull(Pump pump) {
  platform::LoginWithAndroidDeviceIDRequest login;
  login.androidDeviceId = "device-e2e";
  // Both callers start from an empty store, so the device id is unknown there and the sign-in has
  // to create its account.
  login.createAccount = true;
  auto signin = PlayfabUtils::LoginWithAndroidDeviceID(login);
  // The call only starts here. The pump must keep the engine stepping until the predicate holds,
  // because the result is read on the next line.
  pump([&] { return signin.IsCompleted(); });
  // This has to come before the cloud call below, which is passed no ticket as an argument.
  MyProfile::sessionTicket = signin.GetResult().sessionTicket;
  EXPECT_FALSE(MyProfile::sessionTicket.empty());

  auto pulled = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
  pump([&] { return pulled.IsCompleted(); });
  return pulled.GetResult();
}

TEST(CloudFunctionTest, PullInfoInProcess) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // The pinned nowMs is what lets this test expect one exact time instead of a range.
  auto backend = std::make_shared<platform::LocalBackend>(
      platform::LocalBackendOptions{.databasePath = ":memory:", .dataFolder = BURROW_DATA_DIR, .nowMs = [] { return kServerNow; }});
  // Declared after the engine, so it is destroyed first: the client that uses the engine's queue
  // is taken out while the engine still exists.
  ScopedClient scoped(std::make_shared<platform::LocalBackendClient>(backend, engine.sharedQueue()));

  const PulledInfo info = SignInAndPull([&](auto done) {
    // The predicate is checked before each step, so a finished call costs none. The limit is ten
    // steps of 0.016, or 0.16 seconds of engine time, with no real waiting.
    for (int i = 0; i < 10 && !done(); ++i) engine.Step(0.016);
    ASSERT_TRUE(done());
  });
  EXPECT_EQ(info.playfabTime, kServerNow);
}

TEST(CloudFunctionTest, PullInfoOverLoopbackHttpToTheBackendProcess) {
  const fs::path dir = e2e::MakeTempDir("burrow-e2e");
  ASSERT_FALSE(dir.empty());
  {
    // Port 0 asks the system for any free port, so parallel runs don't collide. The enclosing
    // block makes the process object go out of scope before its data directory is removed.
    e2e::BackendProcess process({"--listen", "127.0.0.1:0", "--data-dir", dir.string()});
    ASSERT_TRUE(process.started());
    // The port is known only once the process has bound it, so the address is read back from the
    // process and not built here.
    const std::optional<std::string> url = process.ListeningUrl();
    ASSERT_TRUE(url);

    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    ScopedClient scoped(std::make_shared<platform::HttpBackendClient>(
        platform::HttpBackendClientOptions{.baseUrl = *url}, engine.sharedQueue()));
    // Taken before the sign-in, so the server's answer should not be earlier. The process is given
    // no fixed clock, which leaves only a range to check: with 5,000,000 here, times from
    // 4,999,000 to 5,060,000 pass.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const PulledInfo info = SignInAndPull([&](auto done) { ASSERT_TRUE(e2e::PumpUntil(engine, done)); });
    EXPECT_GE(info.playfabTime, before - 1000);
    EXPECT_LE(info.playfabTime, before + 60'000);
  }
  fs::remove_all(dir);
}

// Every cloud function the client calls, by the name it sends.
constexpr const char* kClientFunctions[] = {
    "BuyConstructor", "BuyLootbox", "CraftingClaim", "CraftingSpeedupAd", "CraftingSpeedupHC", "CraftingStart",
    "CraftingUpdateAdCharges", "FinishInvasionEvent", "GetPvpLeaderboard", "GrantLootboxRewardItems", "OpenLootbox",
    "PowerupCancel", "PowerupEnqueue", "PowerupFinishedLevelUp", "PowerupSpeedupCraft", "PowerupSpeedupUpgrade",
    "PowerupSpent", "PowerupStartLevelUp", "PowerupTutorialEnqueue", "PowerupTutorialFinished",
    "PowerupTutorialSpeedupCraft", "PowerupUpdateLoadout", "ProcessOfflinePvpBattles", "ProcessPvpBattle",
    "RemoveModulesOverCap", "SetDailyPvpTargets", "StartInvasionEvent", "UpdatePvpInfo", "acceptJoinRequest",
    "addExplorerBackpackResources", "addFood", "addGunpowder", "addPack", "addPlayerCurrencies", "buyAssistantTime",
    "buyEnergyForTravelling", "buyFoodPackWithHC", "buyFoodwithHC", "buyGunpowderPackWithHC", "buyGunpowderwithHC",
    "buyHardCurrencyByPurchase", "buySCPackWithHC", "buySCwithHC", "canSendJoinRequest",
    "cancelAccountTrainingDweller", "cancelFoodTrainingDweller", "cancelGunpowderTrainingDweller",
    "changePlayerName", "changeTeamMemberRole", "checkPackStates", "claimAirDropRewards",
    "claimPlayerChapterMissionsReward", "claimPlayerMissionReward", "claimRepairItem", "cleanExplorerDeadBackpack",
    "collectAccountTrainingDweller", "collectFoodTrainingDweller", "collectGunpowderTrainingDweller",
    "consumePacks", "createNewPlayerItem", "createTeam", "endBattle", "finishAccountTrainingDweller", "finishEvent",
    "finishFoodTrainingDweller", "finishGunpowderTrainingDweller", "finishTrainingDweller", "ftueStepCompleted",
    "generateAirDrop", "generateAirDropRewards", "generateCrate", "generateMissionChapters",
    "generateStoryProgressData", "getAllUserData", "getBattleRewardItems", "getEnergyForTravellingByAd",
    "getMyTeamInfo", "getPlayerInfoSmall", "getRandomTeams", "getTeamChatHistory", "getTeamInfo",
    "getTravelInformation", "grantRepairTutorialItem", "instantItemRepair", "instantUpgradeZizerizModule",
    "invokeEvent", "joinTeam", "kickTeamMember", "leaveTeam", "markAdCrateAsWatched", "markFragmentsAsCompleted",
    "markUpgradeZizerizModulesAsCompleted", "openCrate_loot", "processDwellersMovementAtZizerizBetweenModules",
    "processEndBattle", "pullInfo", "purchaseRepairSlot", "reachMaxFood", "reachMaxGunpowder", "reachMaxSC",
    "recollectProductionFromZizerizModule", "recollectTrainingDweller", "refillEnergyAds",
    "regenerateEnergyForTravelling", "regularUpUpgradeZizerizModuleCompleted", "removeFood",
    "removePlayerCurrencies", "removePlayerItems", "resetPlayer", "resetProfile", "reviveDweller",
    "saveAppPauseTimeData", "searchTeam", "sendResourcesFromExplorerBackpackToDeadBackpack",
    "sendResourcesFromExplorerBackpackToPlayer", "sendResourcesFromExplorerDeadBackpackToBackpack",
    "setEnergyForTravelling", "speedUpAccountTrainingDweller", "speedUpFoodTrainingDweller",
    "speedUpGunpowderTrainingDweller", "speedUpRepairSlot", "speedUpRepairSlotWatchAd", "speedUpTrainingDweller",
    "speedUpTravel", "speedUpUpgradeZizerizModule", "startAccountTrainingDweller", "startBattle",
    "startBuildingZizerizModule", "startFoodTrainingDweller", "startGunpowderTrainingDweller", "startItemRepairs",
    "startTrainingDweller", "startTravelling", "startUpgradingZizerizModule", "unlockGlobalLocation",
    "updateCurrentGlobalLocation", "updateDeadCurrentGlobalLocation", "updateDwellerModuleData",
    "updateDwellersData", "updateGlobalLocationsData", "updateIndividualPlayerItems", "updateMarketSlotsData",
    "updateTeam", "updateZizerizModulesData"
};

// With empty parameters most functions refuse the call, but none may be missing.
TEST(CloudFunctionTest, EveryFunctionTheClientCallsIsServedOverLoopbackHttp) {
  const fs::path dir = e2e::MakeTempDir("burrow-e2e");
  ASSERT_FALSE(dir.empty());
  {
    e2e::BackendProcess process({"--listen", "127.0.0.1:0", "--data-dir", dir.string()});
    ASSERT_TRUE(process.started());
    const std::optional<std::string> url = process.ListeningUrl();
    ASSERT_TRUE(url);

    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    // No ScopedClient is needed, as the calls are made on this object and not through
    // PlayfabUtils. The callbacks also see the error name exactly as the client reports it.
    platform::HttpBackendClient client(platform::HttpBackendClientOptions{.baseUrl = *url}, engine.sharedQueue());
    bool signedIn = false;
    platform::LoginWithCustomIDRequest login;
    login.customId = "every-function";
    login.createAccount = true;
    // A refused sign-in records its message but leaves signedIn false, so the wait below fails and
    // ends the test before the loop.
    client.LoginWithCustomID(login, [&](const platform::LoginResult&) { signedIn = true; },
                             [&](const platform::BackendError& e) { ADD_FAILURE() << e.errorMessage; });
    ASSERT_TRUE(e2e::PumpUntil(engine, [&] { return signedIn; }));

    // Names are gathered and checked once after the loop, so a single run reports every absent
    // function and not just the first.
    std::vector<std::string> missing;
    for (const char* name : kClientFunctions) {
      // Calls go one at a time. The callbacks hold a reference to this flag, which lives for one
      // pass, so the pass waits for its answer before the next begins.
      bool answered = false;
      platform::ExecuteCloudScriptRequest request;
      request.functionName = name;
      client.ExecuteCloudScript(
          request,
          [&](const platform::ExecuteCloudScriptResult& r) {
            answered = true;
            // An error inside a result still counts as an answer. A function that refuses the
            // empty parameters passes, and only CloudScriptNotFound puts the name on the list.
            if (r.error && r.error->error == "CloudScriptNotFound") missing.push_back(name);
          },
          [&](const platform::BackendError& e) {
            answered = true;
            // Here the request itself failed, which is a failure whatever the function.
            // ADD_FAILURE doesn't return, and answered is already set, so the loop goes on to the
            // next name.
            ADD_FAILURE() << name << ": " << e.errorMessage;
          });
      ASSERT_TRUE(e2e::PumpUntil(engine, [&] { return answered; })) << name;
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace burrow
