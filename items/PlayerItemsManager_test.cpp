#include "items/PlayerItemsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

profile::PlayerItem Owned(const std::string& id, bool backpack, const std::string& wearer) {
  profile::PlayerItem item;
  item.instanceId = id;
  item.isAtBackpack = backpack;
  item.characterEquipped = wearer;
  item.durability = 3;
  return item;
}

struct PlayerItemsManagerTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerItemsManager& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
  void SetUp() override { PlayerProfile::playerItems = {Owned("a", true, "d1"), Owned("t", false, "-")}; }
  void TearDown() override {
    PlayerProfile::playerItems.clear();
    PlayerItemsManager::OnPlayerItemUpdated.RemoveAll(this);
  }
};

TEST_F(PlayerItemsManagerTest, RecordsAreFoundReplacedAndAddedByInstanceId) {
  EXPECT_TRUE(items.GetPlayerItemByInstanceId("missing").instanceId.empty());
  EXPECT_TRUE(items.GetPlayerItemByInstanceId("").instanceId.empty());
  std::vector<std::string> notified;
  PlayerItemsManager::OnPlayerItemUpdated.Add(this, [&](std::string id) { notified.push_back(id); });

  profile::PlayerItem a = items.GetPlayerItemByInstanceId("a");
  a.durability = 5;
  items.UpdatePlayerItemData(a, false);
  a.isNew = true;
  items.UpdatePlayerItemData(a, true);
  items.UpdatePlayerItemData(Owned("missing", false, ""), true);  // not owned: nothing
  EXPECT_EQ(items.GetPlayerItemByInstanceId("a").durability, 5);
  EXPECT_TRUE(items.GetPlayerItemByInstanceId("a").isNew);
  EXPECT_EQ(notified, std::vector<std::string>{"a"});

  items.AddToPlayerItemsList(Owned("b", false, ""));
  items.AddToPlayerItemsList(Owned("b", true, ""));  // known: kept as it was
  EXPECT_EQ(PlayerProfile::playerItems.size(), 3u);
  EXPECT_FALSE(items.GetPlayerItemByInstanceId("b").isAtBackpack);
}

TEST_F(PlayerItemsManagerTest, StorageTakesTheItemOffItsWearerAndTheBackpacksOnce) {
  items.MarkAsStorage("a");
  items.MarkAsStorage("a");
  items.MarkAsStorage("t");
  const profile::PlayerItem a = items.GetPlayerItemByInstanceId("a");
  EXPECT_FALSE(a.isAtBackpack);
  EXPECT_EQ(a.characterEquipped, "");
  EXPECT_EQ(items.GetPlayerItemByInstanceId("t").characterEquipped, "-");
  EXPECT_EQ(items.StorageItems, (std::vector<std::string>{"a", "t"}));
}

TEST_F(PlayerItemsManagerTest, ADwellersRecordDecidesWhichItemsItWears) {
  PlayerProfile::playerItems.push_back(Owned("c", false, "d2"));
  PlayerProfile::playerItems.push_back(Owned("", false, "d1"));  // no instance id: left alone
  items.StorageItems = {"t"};
  items.UpdatePlayerItemsBasedOnDwellerData("d1", "t", "");
  EXPECT_EQ(items.GetPlayerItemByInstanceId("a").characterEquipped, "-");  // d1's before, not named now
  EXPECT_EQ(items.GetPlayerItemByInstanceId("t").characterEquipped, "d1");
  EXPECT_EQ(items.GetPlayerItemByInstanceId("c").characterEquipped, "d2");  // another dweller's
  EXPECT_EQ(PlayerProfile::playerItems.back().characterEquipped, "d1");
  EXPECT_TRUE(items.StorageItems.empty());  // worn, so out of storage
  items.UpdatePlayerItemsBasedOnDwellerData("d2", "t", "c");  // taken over from d1
  EXPECT_EQ(items.GetPlayerItemByInstanceId("t").characterEquipped, "d2");
}

}  // namespace
}  // namespace burrow
