// The shelter's first loop played end to end: rooms set up at start-up from the server's
// state, production while away and while the game runs, collection into the currencies
// within the capacities, and constructions that finished while the game was closed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kPrintShop = "zizeriz_module_1_0";  // MONEY, 90 per hour up to 360 at level 1

class ZizerizRoadTest : public RoadTest {
 protected:
  // A returning player, past the tutorial (a gym stands): the first-play rule (no catch-up)
  // no longer holds.
  void Returning() {
    EditState("playerProgressData", [](json::Value& progress) {
      progress["ftueWasCompleted"] = true;
      progress["firstTimePlayingGame"] = false;
    });
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& gym = Room(rooms, "zizeriz_module_0_2");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
  }
  void SetWallet(const char* currency, int amount) {
    json::Value wallet = ServerState("virtualCurrency");
    wallet[currency] = amount;
    backend_->SetPlayerState(PlayerId(), "virtualCurrency", wallet);
  }
  void SetSoftCurrency(int sc) { SetWallet("SC", sc); }
  static ZizerizManager& Shelter() { return *ZizerizManager::Instance(); }
  static ZizerizModule& RoomObject(const std::string& uid) {
    ZizerizModule* room = Shelter().GetZizerizModuleByUID(uid);
    if (!room) throw std::out_of_range(uid);
    return *room;
  }
  // The server's count of what a room holds at this moment: its stored stock plus its rate
  // since the stamp, within its cap.
  double ServerStockNow(std::string_view uid, double perHour, double cap) {
    const json::Value room = StoredRoom(uid);
    const double since = static_cast<double>(clock_->UtcMilliseconds() - room["timestampLastProduction"].get<int64_t>());
    return std::min(cap, room["currentProductionAmount"].get<double>() + perHour * since / 3'600'000.0);
  }
};

TEST_F(ZizerizRoadTest, ANewAccountsShelterStandsInTheSceneWithItsRoomsDwellersAndCapacities) {
  ASSERT_TRUE(Launch());
  ZizerizManager& shelter = Shelter();
  ASSERT_EQ(shelter.ZizerizModules().size(), 32u);
  ASSERT_EQ(shelter.ZizerizModulesData().size(), 32u);
  for (size_t i = 0; i < 32; ++i) {
    ASSERT_NE(shelter.ZizerizModules()[i], nullptr);
    EXPECT_EQ(shelter.ZizerizModules()[i]->Data(), shelter.ZizerizModulesData()[i]);  // one record, shared
  }
  const ZizerizModuleData* center = shelter.GetZizerizModuleDataByUID("zizeriz_module_0_0");
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(center->SettingsDataUID, "zizeriz_module_command_center");
  EXPECT_EQ(center->CurrentLevel, 1);
  EXPECT_EQ(center->DwellersInside, (std::vector<std::string>{"dweller_0", "dweller_2"}));
  EXPECT_EQ(shelter.GetCommandCenterLevel(), 1);
  EXPECT_EQ(shelter.GetZizerizModuleDataByUID("zizeriz_module_0_2")->Type(),
            ZizerizModuleSettingData::ZizerizModuleTypes::NONE);
  EXPECT_EQ(shelter.GetZizerizModuleDataByUID(kPrintShop)->Resource(),
            ZizerizModuleSettingData::ZizerizModuleResources::MONEY);
  // No storage room yet: the game data's initial capacities.
  EXPECT_EQ(Player().MaxMoneyCapacity, 2000);
  EXPECT_EQ(Player().MaxFoodCapacity, 1000);
  EXPECT_EQ(Player().MaxGunpowderCapacity, 300);
  EXPECT_EQ(shelter.ThereIsSpaceForBuilding(), true);

  // The print shop produces on game time: 90 an hour in steps of ten seconds.
  const float before = RoomObject(kPrintShop).Data()->CurrentProductionAmount;
  StepSeconds(40.1);
  EXPECT_NEAR(RoomObject(kPrintShop).Data()->CurrentProductionAmount - before, 1.0, 0.26);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ZizerizRoadTest, AnHourAwayProducesTheServersAmountAndACollectionCreditsItsFloorOnBothSides) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  clock_->Advance(3600);
  ASSERT_TRUE(Launch());
  ZizerizModuleData& shop = *RoomObject(kPrintShop).Data();
  // Client and server count the same hour.
  EXPECT_NEAR(shop.CurrentProductionAmount, ServerStockNow(kPrintShop, 90, 360), 0.3);
  EXPECT_GE(shop.CurrentProductionAmount, 90.0f);

  const int money = Player().Money;
  const float stock = shop.CurrentProductionAmount;
  const int whole = static_cast<int>(std::floor(stock));
  RoomObject(kPrintShop).Recollect();
  EXPECT_EQ(Player().Money, money + whole);  // credited at once
  EXPECT_NEAR(shop.CurrentProductionAmount, stock - static_cast<float>(whole), 1e-4);  // the fraction stays
  ASSERT_TRUE(StepUntil([&] { return ServerState("virtualCurrency")["SC"] == money + whole; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(Player().Money, money + whole);  // the server's total agrees
  const json::Value stored = StoredRoom(kPrintShop);
  EXPECT_NEAR(stored["currentProductionAmount"].get<double>(), shop.CurrentProductionAmount, 0.3);
  EXPECT_EQ(shop.TimestampLastProduction, stored["timestampLastProduction"].get<int64_t>());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ZizerizRoadTest, FiveHoursAwayFillTheRoomToItsCap) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  clock_->Advance(5 * 3600);
  ASSERT_TRUE(Launch());
  EXPECT_EQ(RoomObject(kPrintShop).Data()->CurrentProductionAmount, 360.0f);
  EXPECT_DOUBLE_EQ(ServerStockNow(kPrintShop, 90, 360), 360.0);
}

TEST_F(ZizerizRoadTest, AtTheCapacityTheCollectionIsRefusedWithItsEventAndNothingIsSent) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  SetSoftCurrency(2000);  // the capacity, without a vault
  clock_->Advance(3600);
  ASSERT_TRUE(Launch());
  ZizerizModuleData& shop = *RoomObject(kPrintShop).Data();
  const float stock = shop.CurrentProductionAmount;
  ASSERT_GE(stock, 1.0f);
  std::vector<std::string> refused;
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Add(
      this, [&](ZizerizModuleData& m) { refused.push_back(m.UID); });
  int collections = 0;
  GameEvents::ZizerizModuleRecollection.Add(this, [&](std::string, ZizerizModuleSettingData::ZizerizModuleResources,
                                                     float) { ++collections; });
  RoomObject(kPrintShop).Recollect();
  StepSeconds(1);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.RemoveAll(this);
  GameEvents::ZizerizModuleRecollection.RemoveAll(this);
  EXPECT_EQ(refused, (std::vector<std::string>{kPrintShop}));
  EXPECT_EQ(collections, 0);
  EXPECT_GE(shop.CurrentProductionAmount, stock);  // nothing taken out
  EXPECT_EQ(Player().Money, 2000);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 2000);
}

TEST_F(ZizerizRoadTest, AConstructionFinishedWhileAwayIsCompletedAtStartUpWithOneCallListingIt) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  // A gym started two minutes ago that took one: over while the game was closed.
  const int64_t now = clock_->UtcMilliseconds();
  EditState("zizerizProgressData", [now](json::Value& rooms) {
    json::Value& gym = Room(rooms, "zizeriz_module_1_1");
    gym["settingsDataUID"] = "zizeriz_module_gym";
    gym["currentLevel"] = 0;
    gym["isBuilding"] = true;
    gym["timestampStartBuilding"] = now - 120'000;
    gym["buildingDuration"] = 60;
  });
  std::vector<json::Value> calls;
  const platform::CloudFunction original = backend_->RegisteredCloudFunction("markUpgradeZizerizModulesAsCompleted");
  ASSERT_TRUE(original);
  backend_->RegisterCloudFunction("markUpgradeZizerizModulesAsCompleted",
                                  [&calls, original](platform::CloudContext& ctx) {
                                    calls.push_back(ctx.args());
                                    return original(ctx);
                                  });
  ASSERT_TRUE(Launch());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["modules_uid"], json::Value::array({"zizeriz_module_1_1"}));
  const ZizerizModuleData* gym = Shelter().GetZizerizModuleDataByUID("zizeriz_module_1_1");
  ASSERT_NE(gym, nullptr);
  EXPECT_EQ(gym->CurrentLevel, 1);
  EXPECT_FALSE(gym->IsBuilding);
  const json::Value stored = StoredRoom("zizeriz_module_1_1");
  EXPECT_EQ(stored["currentLevel"], 1);
  EXPECT_EQ(stored["isBuilding"], false);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}


// ---- building, upgrading and speeding up

TEST_F(ZizerizRoadTest, ARoomIsBuiltInBuildingModeChargedByTheServerAndCompletedByTheCanvasCountdown) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  SetSoftCurrency(1000);
  ASSERT_TRUE(Launch());
  SlotMarketData* market = Player().GetSlotMarketDataByZizerizModuleTypeUID("zizeriz_module_dinning_hall");
  ASSERT_NE(market, nullptr);
  market->Cost = 1;  // what this client believes; the server charges its own 150
  GameEvents::OnStartBuildingMode.Invoke(*market);
  ZizerizModule& room = RoomObject("zizeriz_module_0_3");
  ASSERT_NE(room.UI(), nullptr);
  room.UI()->Build();
  const ZizerizModuleData& slot = *room.Data();
  EXPECT_EQ(slot.SettingsDataUID, "zizeriz_module_dinning_hall");
  EXPECT_TRUE(slot.IsBuilding);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_3")["isBuilding"] == true; }, 5));
  StepSeconds(0.2);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 1000 - 150);
  EXPECT_EQ(Player().Money, 1000 - 150);  // the reply's total replaced the local debit
  EXPECT_EQ(slot.TimestampStartBuilding, StoredRoom("zizeriz_module_0_3")["timestampStartBuilding"].get<int64_t>());

  // 30 s of game time later the canvas completes it, the server agrees, production starts.
  ASSERT_TRUE(StepUntil([&] { return slot.CurrentLevel == 1; }, 35));
  EXPECT_FALSE(slot.IsBuilding);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_3")["currentLevel"] == 1; }, 5));
  EXPECT_EQ(StoredRoom("zizeriz_module_0_3")["isBuilding"], false);
  EXPECT_TRUE(room._canProduce);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ZizerizRoadTest, WithEveryBuilderBusyABuildIsRefusedAndNothingIsSent) {
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  const int64_t now = clock_->UtcMilliseconds();
  EditState("zizerizProgressData", [now](json::Value& rooms) {
    json::Value& shop = Room(rooms, kPrintShop);  // the one builder upgrades the print shop
    shop["isBuilding"] = true;
    shop["timestampStartBuilding"] = now;
    shop["buildingDuration"] = 600;
  });
  ASSERT_TRUE(Launch());
  int refused = 0;
  GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.Add(this, [&] { ++refused; });
  SlotMarketData* market = Player().GetSlotMarketDataByZizerizModuleTypeUID("zizeriz_module_dinning_hall");
  ASSERT_NE(market, nullptr);
  GameEvents::OnStartBuildingMode.Invoke(*market);
  RoomObject("zizeriz_module_0_3").UI()->Build();
  StepSeconds(1);
  GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.RemoveAll(this);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(RoomObject("zizeriz_module_0_3").Data()->SettingsDataUID, "");
  EXPECT_EQ(StoredRoom("zizeriz_module_0_3")["settingsDataUID"], "");
}

TEST_F(ZizerizRoadTest, InstantUpgradesAndSpeedUpsChargeTheServersPriceWhateverTheClientSends) {
  // The print shop from level 1: 300 SC (3 HC at 100 SC a HC) and 60 s (2 HC a started
  // minute) make 5 HC at once. A speed-up prices the time left after the server's 2 s of
  // grace; the first minute is free.
  struct Case {
    const char* what;
    bool speedUp;
    int secondsLeft;  // of the running upgrade, by the server's clock
    int sentPrice;
    int charged;
  };
  const Case cases[] = {
      {"instant, the right price", false, 0, 5, 5},
      {"instant, a wrong price", false, 0, 1, 5},
      {"speed-up at the end of the free minute", true, 62, 9, 0},
      {"speed-up one second past it", true, 63, 0, 4},
  };
  ASSERT_TRUE(Launch());
  Quit();
  Returning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& shop = Room(rooms, kPrintShop);
      shop["currentLevel"] = 1;
      shop["isBuilding"] = false;
    });
    SetWallet("HC", 100);
    ASSERT_TRUE(Launch());
    ZizerizModuleData& shop = *RoomObject(kPrintShop).Data();
    if (c.speedUp) {
      // The upgrade runs on the server; the panel ends it here and raises the level.
      const int64_t now = clock_->UtcMilliseconds();
      EditState("zizerizProgressData", [&](json::Value& rooms) {
        json::Value& stored = Room(rooms, kPrintShop);
        stored["isBuilding"] = true;
        stored["buildingDuration"] = 600;
        stored["timestampStartBuilding"] = now - (600 - c.secondsLeft) * 1000;
      });
      shop.IsBuilding = false;
      ++shop.CurrentLevel;
      GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(shop, c.sentPrice);
    } else {
      ++shop.CurrentLevel;  // the upgrade sheet raises it
      GameEvents::OnZizerizModuleInstantUpgrade.Invoke(shop, c.sentPrice);
    }
    ASSERT_TRUE(StepUntil([&] { return StoredRoom(kPrintShop)["currentLevel"] == 2; }, 5));
    StepSeconds(0.2);
    EXPECT_EQ(ServerState("virtualCurrency")["HC"], 100 - c.charged);
    EXPECT_EQ(Player().HardCurrency, 100 - c.charged);
    EXPECT_EQ(shop.CurrentLevel, 2);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    Quit();
  }
}

}  // namespace
}  // namespace burrow::tests
