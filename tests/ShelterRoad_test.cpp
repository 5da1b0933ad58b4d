// Roads of the shelter, the dwellers and the world map played end to end: the client's
// requests on a stepped clock, the in-process server's state, and what the client shows
// afterwards.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

class ShelterRoadTest : public RoadTest {
 protected:
  IBackendService& Service() { return *Player().BackendService(); }


  // Waits for a request of the client's backend service and gives its task back.
  template <class T>
  engine::Task<T> Finished(engine::Task<T> task) {
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    return task;
  }
};

TEST_F(ShelterRoadTest, ACollectionCreditsTheServersAmountUpToTheCapacityAndTheRoomKeepsTheRest) {
  // The print shop holds 300 SC; the vault has room for 50 only.
  LaunchWithServerState([this] {
    EditState("zizerizProgressData", [this](json::Value& rooms) {
      json::Value& shop = Room(rooms, "zizeriz_module_1_0");
      shop["currentProductionAmount"] = 300;
      shop["timestampLastProduction"] = clock_->UtcMilliseconds();
    });
    backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 100}, {"SC", 1950}});
  });
  const double before = StoredRoom("zizeriz_module_1_0")["currentProductionAmount"].get<double>();
  ASSERT_GE(before, 300);

  // The client asks for more than the room holds: a request, not a credit.
  auto collected = Finished(Service().ZizerizModuleProductionRecollection("zizeriz_module_1_0", 900, 900, "MONEY"));
  ASSERT_TRUE(collected.IsCompletedSuccessfully());
  const auto reply = collected.GetResult();
  EXPECT_TRUE(reply.success);
  EXPECT_EQ(reply.sc, 2000);  // the capacity
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 2000);
  const double kept = StoredRoom("zizeriz_module_1_0")["currentProductionAmount"].get<double>();
  EXPECT_NEAR(kept, before - 50, 1.0);  // the remainder stays in the room
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ShelterRoadTest, ARoomIsBuiltWithTheFreeBuilderAndASecondBuildWaitsForIt) {
  LaunchWithServerState([this] { backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 100}, {"SC", 2000}}); });
  ZizerizModuleData slot;
  slot.UID = "zizeriz_module_1_1";
  slot.SettingsDataUID = "zizeriz_module_gym";
  auto built = Finished(Service().ZizerizModuleStartBuildingAsync(slot, 0, 0, "training_0"));
  ASSERT_TRUE(built.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  EXPECT_TRUE(built.GetResult().success);
  const json::Value room = StoredRoom("zizeriz_module_1_1");
  EXPECT_EQ(room["settingsDataUID"], "zizeriz_module_gym");
  EXPECT_EQ(room["isBuilding"], true);
  EXPECT_LT(ServerState("virtualCurrency")["SC"].get<int>(), 2000);  // the server's build price
  const json::Value walletAfterFirst = ServerState("virtualCurrency");

  // The only builder is busy: the second build is refused and changes nothing.
  ZizerizModuleData second;
  second.UID = "zizeriz_module_1_2";
  second.SettingsDataUID = "zizeriz_module_dinning_hall";
  auto refused = Finished(Service().ZizerizModuleStartBuildingAsync(second, 0, 0, "production_0"));
  EXPECT_FALSE(refused.IsCompletedSuccessfully() && refused.GetResult().success);
  EXPECT_EQ(StoredRoom("zizeriz_module_1_2")["settingsDataUID"], "");
  EXPECT_EQ(ServerState("virtualCurrency"), walletAfterFirst);
}

TEST_F(ShelterRoadTest, AProfileWhosePointsWonALocationGetsItUnlockedOnceAtStart) {
  // Three points of the first location won: its third point opens the second location.
  LaunchWithServerState([this] {
    EditState("playerProgressData", [](json::Value& progress) {
      progress["globalLocationsProgress"] = json::Value::array({LocationProgress("global_location_0", 3)});
    });
  });
  const auto unlocked = [this] {
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] == "global_location_1") return entry["isLocked"] == false;
    }
    return false;
  };
  ASSERT_TRUE(StepUntil(unlocked, 5));
  const GlobalLocationData* location = GlobalLocationsManager::Instance()->GetGlobalLocationDataByUID("global_location_1");
  ASSERT_NE(location, nullptr);
  EXPECT_FALSE(location->IsLocked);
  // A repair is silent: no unlock pop-up opens.
  StepSeconds(0.5);
  const auto* popup = client_->engine().FindObjectOfType<GlobalLocationUnlockedPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpen());

  // Once: the next start finds it open and asks for nothing.
  engine::LogCapture log;
  Quit();
  ASSERT_TRUE(Launch());
  EXPECT_FALSE(log.Contains("Trying to unlock missing location", engine::LogLevel::Info));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ShelterRoadTest, TravelEnergyIsBoughtAndRegeneratesOnTheServersClock) {
  ASSERT_TRUE(Launch());
  const int hc = Player().HardCurrency;
  const int energy = static_cast<int>(ServerState("playerProgressData")["energyAmount"].get<double>());
  ASSERT_LT(energy + 4, TitleData::gameData.maxEnergyForTravelling);
  // Four energy at two per HC: 2 HC, whatever the client shows.
  bool bought = false;
  GameEvents::OnBuyEnergyForTravellingWithHardCurrency.Invoke(4, 1, [&] { bought = true; });
  ASSERT_TRUE(StepUntil([&] { return bought; }));
  EXPECT_EQ(Player().EnergyForTravelling, energy + 4);
  EXPECT_EQ(Player().HardCurrency, hc - 2);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], hc - 2);

  // Two intervals of the regeneration later (the device slept): two more.
  clock_->Advance(2 * TitleData::gameData.energyForTravellingRegenerationTime + 5);
  auto regenerated = Finished(Service().RegenerateEnergyForTravelling());
  ASSERT_TRUE(regenerated.IsCompletedSuccessfully());
  EXPECT_EQ(static_cast<int>(regenerated.GetResult().energyAmount), energy + 6);
  EXPECT_EQ(ServerState("playerProgressData")["energyAmount"].get<double>(), energy + 6);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ShelterRoadTest, AFighterTrainingIsStartedFinishedAndCollectedThroughTheServer) {
  LaunchWithServerState([this] {
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& gym = Room(rooms, "zizeriz_module_2_0");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
  });
  std::shared_ptr<UnitInfoData> unit;
  for (const auto& d : DwellersManager::Instance()->OwnedDwellers()) {
    if (d && d->UID == "dweller_0") unit = d;
  }
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->TrainingLevel, 1);
  const auto stored = [this] {
    const json::Value dwellers = ServerState("playerDwellersData");
    for (const json::Value& d : dwellers["dwellers"]) {
      if (d["uid"] == "dweller_0") return d;
    }
    return json::Value();
  };

  // Placed in the gym by the shelter; the duration it shows is a request (the row says 120 s).
  unit->ModuleUID = "zizeriz_module_2_0";
  unit->TrainingDuration = 5;
  GameEvents::OnStartDwellerTraining.Invoke(*unit);
  ASSERT_TRUE(StepUntil([&] { return stored()["isTraining"] == true; }));
  StepSeconds(0.2);
  EXPECT_EQ(stored()["moduleUID"], "zizeriz_module_2_0");
  EXPECT_EQ(unit->TrainingDuration, 120);
  EXPECT_EQ(unit->TimestampStartTraining, stored()["timestampStartTraining"].get<int64_t>());

  clock_->Advance(120);
  Step();
  GameEvents::OnCompleteDwellerTraining.Invoke(*unit);
  ASSERT_TRUE(StepUntil([&] { return stored()["trainingWasCompleted"] == true; }));
  GameEvents::OnRecollectTrainingCompleted.Invoke(*unit);
  ASSERT_TRUE(StepUntil([&] { return unit->TrainingLevel == 2; }));
  EXPECT_EQ(stored()["trainingLevel"], 2);
  EXPECT_EQ(stored()["isTraining"], false);
  EXPECT_TRUE(reports_.empty());
}

// Travel energy bought against burrow-backend over loopback HTTP.
TEST_F(ShelterRoadTest, TravelEnergyBoughtOverLoopbackFromABackendProcess) {
  ASSERT_TRUE(LaunchOverLoopback());
  const int hc = Player().HardCurrency;
  bool bought = false;
  GameEvents::OnBuyEnergyForTravellingWithHardCurrency.Invoke(4, 1, [&] { bought = true; });
  ASSERT_TRUE(StepUntilReal([&] { return bought; }));
  EXPECT_EQ(Player().HardCurrency, hc - 2);
  const int energy = Player().EnergyForTravelling;
  const std::string player = PlayerId();
  EXPECT_TRUE(reports_.empty());

  const std::unique_ptr<platform::LocalBackend> stored = StopLoopbackBackend();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetPlayerState(player, "virtualCurrency").value_or(json::Value())["HC"], hc - 2);
  EXPECT_EQ(stored->GetPlayerState(player, "playerProgressData").value_or(json::Value())["energyAmount"], energy);
}

TEST_F(ShelterRoadTest, TheGameSceneStandsOneRoomOnEachSlotAndOneCharacterForEachDweller) {
  // As the start-up begins, each room holds the very slot record the shelter model loads.
  std::vector<bool> sameRecord;
  GameEvents::StartGame.Add(this, [&](PlayerData&) {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    for (size_t i = 0; i < shelter->ZizerizModules().size(); ++i) {
      sameRecord.push_back(i < shelter->ZizerizModulesData().size() &&
                           shelter->ZizerizModules()[i]->Data() == shelter->ZizerizModulesData()[i]);
    }
  });
  ASSERT_TRUE(Launch());
  GameEvents::StartGame.RemoveAll(this);
  EXPECT_EQ(sameRecord, std::vector<bool>(32, true));
  const ZizerizManager* shelter = ZizerizManager::Instance();
  ASSERT_NE(shelter, nullptr);
  const auto& rooms = shelter->ZizerizModules();
  const auto& slots = shelter->ZizerizModulesData();
  ASSERT_EQ(rooms.size(), 32u);
  ASSERT_EQ(slots.size(), 32u);
  for (size_t i = 0; i < rooms.size(); ++i) {
    SCOPED_TRACE(slots[i]->UID);
    ASSERT_NE(rooms[i], nullptr);
    EXPECT_EQ(rooms[i]->gameObject().name(), slots[i]->UID);
    EXPECT_EQ(rooms[i]->Data()->UID, slots[i]->UID);
    EXPECT_NE(rooms[i]->UI(), nullptr);
    EXPECT_GE(rooms[i]->_dwellerSpawnpoints.size(), 13u);
    // On its face's row, as the camera's row pivots stand.
    const engine::Vector3 at = rooms[i]->transform().position();
    EXPECT_NEAR(at.y, 0.35f - 4.0f * static_cast<float>(slots[i]->Row), 1e-4);
    EXPECT_NEAR(std::hypot(at.x, at.z), 5.0f, 1e-4);
    EXPECT_EQ(static_cast<bool>(rooms[i]->_fireVFX), slots[i]->UID == "zizeriz_module_0_1");
  }
  // The four faces look four ways.
  for (int face = 1; face < 4; ++face) {
    const engine::Vector3 a = rooms[0]->transform().position();
    const engine::Vector3 b = rooms[static_cast<size_t>(face) * 8]->transform().position();
    EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), 1.0f) << face;
  }

  const DwellersManager* roster = DwellersManager::Instance();
  ASSERT_NE(roster, nullptr);
  const auto owned = roster->OwnedDwellers();
  ASSERT_FALSE(owned.empty());
  ASSERT_EQ(roster->AllDwellersUID.size(), owned.size());
  for (size_t i = 0; i < owned.size(); ++i) {
    EXPECT_EQ(owned[i]->UID, roster->AllDwellersUID[i]);
    EXPECT_EQ(roster->Characters[i]->gameObject().name(), owned[i]->UID);
    EXPECT_EQ(roster->GetCharacterBasedOnUID(owned[i]->UID), roster->Characters[i]);
    EXPECT_EQ(roster->GetDwellerDataByUID(owned[i]->UID), owned[i]);
  }
}

}  // namespace
}  // namespace burrow::tests
