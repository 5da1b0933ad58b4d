// Roads of the workshops played end to end against the in-process server on one stepped
// clock: a power-up produced and equipped through the power-up model, a weapon crafted and
// claimed with the crafting screen's buttons; what the server stores and what the client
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
#include "workshops/crafting/CraftingUI.h"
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

  // The screen's own buttons: opened on melee and UNCOMMON, the craft started.
  CraftingUI& screen = *CraftingUI::Instance();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  ASSERT_TRUE(screen.IsOpen());
  ASSERT_EQ(screen.Rarity(), ItemData::ItemRarity::UNCOMMON);
  ASSERT_EQ(screen.ModuleLevel(), 1);
  // This edited new account starts as a first-time player, whose start-up skips the stored
  // blueprints and gunpowder: the client is given the server's, as a returning player loads them.
  Player().UpdatePlayerBlueprintCurrencies(profile::Blueprints(10, 0, 0, 0, 0));
  Player().SetGunpowder(100);
  StepSeconds(0.5);  // the first opening's recharge
  const int64_t askedAt = clock_->UtcMilliseconds();
  screen.craftButton->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return screen.IsCrafting(crafting::CraftingModuleType::WEAPONS_CRAFTING); }, 5))
      << (reports_.empty() ? "" : reports_.front());
  const PlayerProfile::PlayerCurrentCraftingProgress start = screen.GetCraftingProgress(crafting::CraftingModuleType::WEAPONS_CRAFTING);
  EXPECT_EQ(Player().Gunpowder, 40);
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], 40);
  EXPECT_EQ(start.rarity, ItemData::ItemRarity::UNCOMMON);
  EXPECT_GE(start.timestamp, askedAt + 900'000);
  EXPECT_LE(start.timestamp, clock_->UtcMilliseconds() + 900'000);
  EXPECT_EQ(Player().GetBlueprintCurrencyByType(ItemData::ItemRarity::COMMON), 2);

  const size_t owned = ServerState("items").size();
  clock_->Advance(901);
  StepSeconds(0.5);
  ASSERT_TRUE(screen.claimPanel && screen.claimPanel->activeSelf()) << "the ended craft shows its claim";
  screen.claimButton->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return screen.claimedItemPanel->activeSelf(); }, 5)) << (reports_.empty() ? "" : reports_.front());
  const json::Value items = ServerState("items");
  ASSERT_EQ(items.size(), owned + 1);
  const json::Value granted = items.back();
  // One of the first level's melee UNCOMMON weapons.
  const std::string itemId = granted["id"].get<std::string>();
  EXPECT_TRUE(itemId == "weapon_US_knife02_A" || itemId == "weapon_US_wrench02_A") << itemId;
  EXPECT_EQ(granted["durability"], 5);
  EXPECT_EQ(granted["type"], "weapon");
  const std::string instanceId = granted["instanceId"].get<std::string>();
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(instanceId).id, itemId);
  EXPECT_EQ(ServerState("playerCraftingData")["weaponCraftingProgress"]["rarity"], 0);
  screen.doneButton->onClick.Invoke();
  EXPECT_TRUE(screen.startPanel->activeSelf());

  // The next start holds the item in storage.
  Quit();
  ASSERT_TRUE(Launch());
  const profile::PlayerItem item = PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(instanceId);
  EXPECT_EQ(item.id, itemId);
  EXPECT_FALSE(item.isAtBackpack);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
