// The server's replies played through to the managers above the backend service: the
// player data that owns the service, the world map, the shelter's assistants, the store's
// panel and the raids' listeners, as the game connects them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BackendServiceSceneImpl.h"
#include "app/Scenes.h"
#include "backend/records/BattleRecords.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/MarketRecords.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendServiceScene.h"
#include "backend/service/FakeCloud.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "market/UIStoreAssistantPanel.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/CAssistantsManager.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// An invasion whose location lives on the world map.
class InvasionEnd : public BackendServiceTest {
 protected:
  // The links run from the event id "inv_1" through the config's map_location to the location's
  // UID, "global_location_7"; if one of them differs, the finished invasion finds no location. The
  // world and the location are made by their member initialisers, before this body runs.
  InvasionEnd() {
    BackendServiceScene::Connect(std::make_shared<BackendServiceSceneImpl>());
    saved_ = TitleData::invasionEventData;
    TitleData::InvasionEventConfig config;
    config.id = "inv_1";
    config.map_location = "global_location_7";
    TitleData::invasionEventData.eventConfigs = {config};
    location_->UID = "global_location_7";
    // These flags and those of the points start opposite to what a finished invasion leaves, so
    // the tests can tell a reset from an untouched location.
    location_->WasStarted = true;
    location_->BattlesWereCompleted = true;
    for (int i = 0; i < 2; ++i) {
      auto point = std::make_shared<PointLocationData>();
      point->WasCompleted = true;
      location_->PointLocations.push_back(point);
    }
    world_.SetLocations({location_});
    // The flags are sampled while the event is being raised. Checked only after the task, they
    // could not show that the reset came before the listeners were told.
    GameEvents::OnScoutingEventHasFinished.Add(this, [this](GlobalLocationData& l) {
      finished_.push_back(&l);
      flagsWhenRaised_ = !l.WasStarted && l.WasFinished && !l.BattlesWereCompleted && !l.PointLocations[0]->WasCompleted;
    });
  }
  // The event, the title data and the connected scene are static and outlast the fixture. A
  // listener left behind would call into a destroyed object.
  ~InvasionEnd() override {
    GameEvents::OnScoutingEventHasFinished.RemoveAll(this);
    TitleData::invasionEventData = saved_;
    BackendServiceScene::Connect(nullptr);
  }

  TitleData::InvasionEventData saved_;
  GlobalLocationsManager& world_ = engine_.CreateObject("World").AddComponent<GlobalLocationsManager>();
  std::shared_ptr<GlobalLocationData> location_ = std::make_shared<GlobalLocationData>();
  std::vector<GlobalLocationData*> finished_;
  bool flagsWhenRaised_ = false;
};

TEST_F(InvasionEnd, AFinishedInvasionResetsItsLocationThenTells) {
  cloud_->Answer("FinishInvasionEvent", R"({"success":true})");
  auto task = service_.FinishInvasionEvent("inv_1");
  Await(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  ASSERT_EQ(finished_.size(), 1u);
  EXPECT_EQ(finished_[0], location_.get());
  EXPECT_TRUE(flagsWhenRaised_);
  // The listener looked at point 0 only; this one shows that the reset goes beyond the first
  // point.
  EXPECT_FALSE(location_->PointLocations[1]->WasCompleted);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(InvasionEnd, ARefusedFinishChangesNothing) {
  cloud_->Answer("FinishInvasionEvent", R"({"success":false,"errorCode":"not_running"})");
  auto task = service_.FinishInvasionEvent("inv_1");
  Await(task);
  // The server's errorCode comes back as the fault of the task.
  EXPECT_EQ(FaultOf(task), "not_running");
  EXPECT_TRUE(finished_.empty());
  // Still as the constructor set them: a refusal must not reach the reset.
  EXPECT_TRUE(location_->WasStarted);
  EXPECT_TRUE(location_->PointLocations[0]->WasCompleted);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::FINISH_INVASION);
}

TEST_F(InvasionEnd, AClientFaultAfterTheServerFinishedIsLoggedNotReported) {
  engine::LogCapture log;
  cloud_->Answer("FinishInvasionEvent", R"({"success":true})");
  // No config has this id, so there is no map_location to look up and the second message shows an
  // empty location id. The task still succeeds, because the server has already applied the finish
  // and a fault would tell the caller otherwise.
  auto unknown = service_.FinishInvasionEvent("inv_404");
  Await(unknown);
  ASSERT_TRUE(unknown.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("Invasion Event Id [inv_404] not found", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Global Location ID [] not found!", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("FinishInvasionEvent applied on the server", engine::LogLevel::Error));
  EXPECT_TRUE(finished_.empty());

  // Added under the same key as the fixture's own listener, so the destructor's RemoveAll takes
  // both away.
  GameEvents::OnScoutingEventHasFinished.Add(this, [](GlobalLocationData&) { throw std::runtime_error("hud broke"); });
  auto throwing = service_.FinishInvasionEvent("inv_1");
  Await(throwing);
  ASSERT_TRUE(throwing.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("hud broke", engine::LogLevel::Error));
  // Covers both calls above: neither the unknown id nor the throwing listener may become a report.
  EXPECT_TRUE(reports_.empty());
}


// ---------------------------------------------------------------- the player data's own service

struct FakeAssistants : CAssistantsManager {
  // Must be set before the assistant is spawned, since the override follows it unchecked. All
  // fakes and listeners of a test share one vector, which gives a single order across them.
  std::vector<std::string>* order = nullptr;
  void SpawnAssistant() override { order->push_back("spawn"); }
};
struct FakePanel : UIStoreAssistantPanel {
  std::vector<std::string>* order = nullptr;
  void UpdatePanelUI() override { order->push_back("panel"); }
};

// A player data with the service it made as it woke, in a scene connected as the game's.
class OwnedService : public BackendServiceTest {
 protected:
  // The profile's data is static, so it is put back to defaults both here and in the destructor,
  // lest one test's purchase show up in the next.
  OwnedService() {
    BackendServiceScene::Connect(std::make_shared<BackendServiceSceneImpl>());
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
    PlayerProfile::pvpPlayerData = pvp::PvpPlayerData{};
  }
  ~OwnedService() override {
    GameEvents::OnStartWaiting.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
    GameEvents::OnSoftCurrencyHasChanged.RemoveAll(this);
    PVPManager::OnClientPvpDataUpdated.RemoveAll(this);
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
    PlayerProfile::pvpPlayerData = pvp::PvpPlayerData{};
    BackendServiceScene::Connect(nullptr);
  }
  // These three depend on their order of declaration: the object, then its component, then the
  // service taken from it. Holding the service by shared_ptr keeps it usable after the player
  // object is destroyed, which the last test of this fixture relies on.
  engine::GameObject& playerObject_ = engine_.CreateObject("PlayerData");
  PlayerData& player_ = playerObject_.AddComponent<PlayerData>();
  std::shared_ptr<IBackendService> owned_ = player_.BackendService();
  std::vector<std::string> order_;
};

TEST_F(OwnedService, AnAcceptedPurchaseAppliesItselfInOrderInsideTheWait) {
  engine_.CreateObject("Assistants").AddComponent<FakeAssistants>().order = &order_;
  engine_.CreateObject("Panel").AddComponent<FakePanel>().order = &order_;
  GameEvents::OnStartWaiting.Add(this, [this] { order_.push_back("start"); });
  GameEvents::OnEndWaiting.Add(this, [this] { order_.push_back("end"); });
  // The balance is read at the moment of the event, so "hc 40" proves that it was stored before
  // the listeners heard of it.
  GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { order_.push_back("hc " + std::to_string(player_.HardCurrency)); });
  // A plain assignment raises no event, so no "hc 90" appears in the order. The reply's HCbalance
  // is the new balance, not a price: 90 becomes 40, not 50.
  player_.HardCurrency = 90;
  cloud_->Answer("buyAssistantTime", R"({"success":true,"assistantData":{"expiration":5000,"skin":"cat"},"HCbalance":40})");
  auto buy = owned_->BuyAssistantTime(0);
  Await(buy);
  ASSERT_TRUE(buy.IsCompletedSuccessfully()) << FaultOf(buy);
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "spawn", "hc 40", "panel", "end"}));
  EXPECT_EQ(player_.HardCurrency, 40);
  EXPECT_EQ(PlayerProfile::assistantData.expiration, 5000);
}

TEST_F(OwnedService, TheCrateSendsTheOwnersLevelAndOfflineRaidsSetItsSoftCurrency) {
  player_.SetPlayerLevel(6);
  // The level is not among the arguments, so the 6 found in the request can only have come from
  // the owning player data.
  auto crate = owned_->OpenCrateAsync("regular", true, 1, 1);
  Await(crate);
  ASSERT_EQ(cloud_->calls.size(), 1u);
  EXPECT_EQ(engine::json::Value::parse(cloud_->calls[0].parameters)["playerLevel"], 6);

  std::vector<std::string> heard;
  // Money is noted here as well, to fix the order: the raids' listeners still see 500, and only
  // then does 321 replace it and the currency event follow.
  PVPManager::OnClientPvpDataUpdated.Add(this, [&heard, this](PVPManager::PvpPlayerData& p) {
    heard.push_back("raids " + std::to_string(p.pvpPoints) + ", sc " + std::to_string(player_.Money));
  });
  GameEvents::OnSoftCurrencyHasChanged.Add(this, [&heard, this] { heard.push_back("sc " + std::to_string(player_.Money)); });
  player_.Money = 500;
  cloud_->Answer("ProcessOfflinePvpBattles", R"({"success":true,"playerPvpData":{"pvpPoints":990},"sc":321})");
  auto raids = owned_->ProcessOfflinePvpBattles({});
  Await(raids);
  ASSERT_TRUE(raids.IsCompletedSuccessfully()) << FaultOf(raids);
  EXPECT_EQ(heard, (std::vector<std::string>{"raids 990, sc 500", "sc 321"}));
  EXPECT_EQ(player_.Money, 321);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(OwnedService, OnceThePlayerDataIsGoneItsServiceActsAsWithoutOne) {
  // From here on only owned_ is used, as player_ refers to a component of the destroyed object.
  engine_.DestroyImmediate(playerObject_);
  engine::LogCapture log;
  auto crate = owned_->OpenCrateAsync("regular", true, 1, 1);
  Await(crate);
  EXPECT_TRUE(crate.IsFaulted());
  // The crate fails before anything is sent, for want of a player level to put in the request.
  EXPECT_TRUE(cloud_->calls.empty());
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_[0].origin, Origin::CLIENT_LOGIC);
  EXPECT_EQ(reports_[0].type, Type::OPEN_CRATE);

  // This request needs nothing from the player, so it goes out and succeeds; only the reply's soft
  // currency has nowhere to go, which earns a warning and not a fault.
  cloud_->Answer("ProcessOfflinePvpBattles", R"({"success":true,"sc":321})");
  auto raids = owned_->ProcessOfflinePvpBattles({});
  Await(raids);
  EXPECT_TRUE(raids.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("ProcessOfflinePvpBattles: no player data to take the soft currency", engine::LogLevel::Warning));
}

// ---------------------------------------------------------------- the game scene

TEST(GameSceneReplies, TheGameSceneConnectsItsManagersToTheServersReplies) {
  // Cleared first, so that a connection found later can only be the one the game scene made.
  BackendServiceScene::Connect(nullptr);
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  engine::LogCapture log;
  RegisterScenes(engine);
  engine.LoadScene(kGameScene);
  engine.StepFrames(2, 0.016);
  BackendServiceScene* scene = BackendServiceScene::Connected();
  ASSERT_NE(scene, nullptr);
  GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  ASSERT_NE(world, nullptr);
  // A uid no title data holds: title data another test read may still fill the world.
  auto location = std::make_shared<GlobalLocationData>();
  location->UID = "global_location_of_this_test";
  // Works on a copy of the list and hands it back whole, because SetLocations takes the full list
  // and the locations already loaded should stay.
  auto all = world->GlobalLocations();
  all.push_back(location);
  world->SetLocations(std::move(all));
  const auto found = scene->GlobalLocationByUID("global_location_of_this_test");
  ASSERT_TRUE(found.has_value());
  // The same object, not an equal one: the connected scene looks in the very world that the game
  // scene created.
  EXPECT_EQ(*found, location.get());
  // The connection is static and would otherwise outlast the engine, which is local to this test.
  BackendServiceScene::Connect(nullptr);
}

}  // namespace
}  // namespace burrow::testing
