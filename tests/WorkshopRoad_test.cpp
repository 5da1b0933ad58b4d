// Roads of the workshops played end to end against the in-process server on one stepped
// clock: a power-up produced and equipped through the power-up model, a weapon crafted and
// claimed through the client's backend service; what the server stores and what the client
// loads afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/WorkshopRecords.h"
#include "backend/service/IBackendService.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

class WorkshopRoadTest : public RoadTest {
 protected:
  IBackendService& Service() { return *Player().BackendService(); }

  // A player past the first-time tutorial with a room of `kind` at `level` in an empty slot.
  void BuildRoom(std::string_view slot, std::string_view kind, int level) {
    EditState("zizerizProgressData", [&](json::Value& rooms) {
      for (json::Value& room : rooms["modules"]) {
        if (room["uid"] == slot) {
          room["settingsDataUID"] = kind;
          room["currentLevel"] = level;
        }
      }
    });
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
    });
  }

  // Waits for a request of the client's backend service and gives its task back.
  template <class T>
  engine::Task<T> Finished(engine::Task<T> task) {
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    return task;
  }
};

TEST_F(WorkshopRoadTest, APowerupIsProducedAndEquippedOnceItIsReady) {
  // A level-2 supplies workshop: two kinds at level 1, two equip slots; both tutorials done.
  LaunchWithServerState([this] {
    BuildRoom("zizeriz_module_0_2", "zizeriz_module_supplies_workshop", 2);
    EditState("playerPowerupsData", [](json::Value& powerups) {
      powerups["powerupUnlocks"] = json::Value::array({{{"type", 1}, {"level", 1}}, {{"type", 2}, {"level", 1}}});
      powerups["unlockedEquipSlots"] = 2;
    });
    EditState("tutorialsStatesData", [](json::Value& tutorials) {
      tutorials["powerupFirstProduction"] = true;
      tutorials["powerupFirstSpeedUp"] = true;
    });
    EditState("playerProgressData", [](json::Value& progress) { progress["gunpowderAmount"] = 500; });
  });
  PowerupManager& powerups = *PowerupManager::Instance();
  ASSERT_TRUE(powerups.IsInit());

  const int64_t askedAt = clock_->UtcMilliseconds();
  bool made = false;
  powerups.CraftPowerup("powerup_sniper_1", [&] { made = true; }, [] {});
  ASSERT_TRUE(StepUntil([&] { return made; }, 5)) << (reports_.empty() ? "" : reports_.front());
  EXPECT_EQ(Player().Gunpowder, 460);
  ASSERT_EQ(powerups.GetStoredPowerupsData().size(), 1u);
  const PlayerPowerupData record = powerups.GetStoredPowerupsData()[0];
  EXPECT_EQ(record.id, "powerup_sniper_1");
  // The server's 120 s from the moment the request arrived (the frame after the ask).
  EXPECT_GE(record.readyTimestamp, askedAt + 120'000);
  EXPECT_LE(record.readyTimestamp, clock_->UtcMilliseconds() + 120'000);

  // Not ready yet: the server keeps it in storage whatever the loadout sent.
  const auto save = [&] {
    bool saved = false;
    powerups.UpdateLoadoutOnServer([&] { saved = true; });
    return StepUntil([&] { return saved; }, 5);
  };
  powerups.EquipPowerup(record);
  ASSERT_TRUE(save());
  EXPECT_TRUE(powerups.GetEquippedPowerupsData().empty());
  EXPECT_EQ(powerups.GetStoredPowerupsData().size(), 1u);

  clock_->Advance(121);
  Step();
  powerups.EquipPowerup(record);
  ASSERT_TRUE(save()) << (reports_.empty() ? "" : reports_.front());
  ASSERT_EQ(powerups.GetEquippedPowerupsData().size(), 1u);
  EXPECT_TRUE(powerups.GetStoredPowerupsData().empty());
  const json::Value stored = ServerState("playerPowerupsData");
  EXPECT_EQ(stored["powerupEquipped"],
            json::Value::array({{{"id", "powerup_sniper_1"}, {"readyTimestamp", record.readyTimestamp}}}));
  EXPECT_EQ(stored["powerupStorage"], json::Value::array());
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], 460);

  // The next start loads the loadout from the server.
  Quit();
  ASSERT_TRUE(Launch());
  ASSERT_EQ(PowerupManager::Instance()->GetEquippedPowerupsData().size(), 1u);
  EXPECT_EQ(PowerupManager::Instance()->GetEquippedPowerupsData()[0].id, "powerup_sniper_1");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(WorkshopRoadTest, AWeaponIsCraftedAndClaimed) {
  // A level-1 weapon workshop, COMMON blueprints and gunpowder for its UNCOMMON recipe.
  LaunchWithServerState([this] {
    BuildRoom("zizeriz_module_0_4", "zizeriz_module_weapon_workshop", 1);
    EditState("playerProgressData", [](json::Value& progress) {
      progress["gunpowderAmount"] = 100;
      progress["playerBlueprints"]["blueprintCurrencies"][0] = {{"rarity", "COMMON"}, {"amount", 10}};
    });
  });
  const TitleData::CraftingConfig recipe =
      TitleData::craftingData.GetWeaponCraftingConfig(1, ItemData::ItemRarity::UNCOMMON);
  ASSERT_EQ(recipe.gunpowderRequired, 60);

  const int64_t askedAt = clock_->UtcMilliseconds();
  auto started = Finished(Service().CraftingStart(0, recipe, 1));
  ASSERT_TRUE(started.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  const CraftingStartResponse start = started.GetResult();
  ASSERT_TRUE(start.success);
  EXPECT_EQ(start.gunpowder, 40);
  EXPECT_EQ(start.craftingProgress.rarity, 2);
  EXPECT_GE(start.craftingProgress.timestamp, askedAt + 900'000);
  EXPECT_LE(start.craftingProgress.timestamp, clock_->UtcMilliseconds() + 900'000);
  ASSERT_FALSE(start.blueprints.blueprintCurrencies.empty());
  EXPECT_EQ(start.blueprints.blueprintCurrencies[0].amount, 2);

  const size_t owned = ServerState("items").size();
  clock_->Advance(901);
  Step();
  auto claimed = Finished(Service().CraftingClaim(0, "weapon_US_knife02_A"));
  ASSERT_TRUE(claimed.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  const CraftingClaimResponse claim = claimed.GetResult();
  ASSERT_TRUE(claim.success);
  EXPECT_EQ(claim.grantedItem.itemId, "weapon_US_knife02_A");
  EXPECT_EQ(claim.grantedItem.durability, 5);
  const json::Value items = ServerState("items");
  ASSERT_EQ(items.size(), owned + 1);
  EXPECT_EQ(items.back()["instanceId"], claim.grantedItem.instanceId);
  EXPECT_EQ(items.back()["type"], "weapon");
  EXPECT_EQ(ServerState("playerCraftingData")["weaponCraftingProgress"]["rarity"], 0);

  // The next start holds the item in storage.
  Quit();
  ASSERT_TRUE(Launch());
  const profile::PlayerItem item = PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(claim.grantedItem.instanceId);
  EXPECT_EQ(item.id, "weapon_US_knife02_A");
  EXPECT_FALSE(item.isAtBackpack);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
