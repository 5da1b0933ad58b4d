// Roads of the item model against the server: the late-game player's items placed at the
// start, items a crate or a lootbox brings, and dropping items with and without the server's consent.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// Checks the client's item lists against the server's stored state, with the server as the
// reference. The helpers read that state anew on each call and reduce it to plain sets, maps and
// vectors that compare with ==, so a result kept from before an action serves as the snapshot to
// measure the change by. Each test launches a profile, acts through the items manager or a game
// event, and steps the client until the server or the client shows the effect. What must hold at
// once is checked before any stepping.
class ItemsRoadTest : public RoadTest {
 protected:
  PlayerItemsManager& Items() { return *PlayerItemsManager::Instance(); }

  // Instance ids the server's dwellers wear.
  std::set<std::string> ServerWorn() {
    std::set<std::string> worn;
    // Kept in a local because the loop runs over an element of it: a range-for is sure to keep
    // alive only the temporary it iterates directly.
    const json::Value dwellers = ServerState("playerDwellersData");
    for (const json::Value& d : dwellers["dwellers"]) {
      for (const char* key : {"weaponEquippedUID", "clothEquippedUID"}) {
        const std::string id = d[key].get<std::string>();
        // An empty id means nothing is worn in that place.
        if (!id.empty()) worn.insert(id);
      }
    }
    return worn;
  }
  std::map<std::string, int> ServerDurabilities() {
    std::map<std::string, int> durabilities;
    for (const json::Value& i : ServerState("items")) durabilities[i["instanceId"]] = i["durability"].get<int>();
    return durabilities;
  }
  bool ServerHolds(const std::string& instanceId) { return ServerDurabilities().count(instanceId) > 0; }
  std::vector<int> ServerBlueprints() {
    std::map<std::string, int> server;
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["playerBlueprints"]["blueprintCurrencies"]) {
      server[entry["rarity"].get<std::string>()] = entry["amount"].get<int>();
    }
    // A rarity without an entry reads as 0, since the map's operator[] creates it. The order must
    // match ClientBlueprints, as the two are compared position by position.
    return {server["COMMON"], server["UNCOMMON"], server["RARE"], server["EPIC"], server["LEGENDARY"]};
  }
  std::vector<int> ClientBlueprints() {
    return {Player().BlueprintsCommon, Player().BlueprintsUncommon, Player().BlueprintsRare, Player().BlueprintsEpic,
            Player().BlueprintsLegendary};
  }
};

TEST_F(ItemsRoadTest, TheLateGameStartStoresEveryUnwornItemInOrderAndTheWornOnesAsEquipped) {
  LaunchLateGame();
  const std::set<std::string> worn = ServerWorn();
  std::set<std::string> unworn;
  for (const auto& [id, durability] : ServerDurabilities()) {
    if (!worn.count(id)) unworn.insert(id);
  }
  // Pins the profile's content, so that the comparisons below cannot pass on empty lists.
  ASSERT_EQ(unworn.size(), 60u);

  const std::vector<std::string>& storage = Items().StorageItems();
  // Sets ignore order and repeats: a storage of a, a, b would equal {a, b} here, and only the size
  // check, 3 against 2, would catch it.
  EXPECT_EQ(std::set<std::string>(storage.begin(), storage.end()), unworn);
  EXPECT_EQ(storage.size(), unworn.size());  // each once
  const std::vector<std::string>& equipped = Items().EquippedItems();
  EXPECT_EQ(std::set<std::string>(equipped.begin(), equipped.end()), worn);
  EXPECT_TRUE(Items().BackpackItems().empty());
  EXPECT_EQ(Items().PlayerItems().size(), worn.size() + unworn.size());

  // Sorted: each stored item comes before the next on the first key where they differ.
  for (size_t i = 1; i < storage.size(); ++i) {
    const ItemData a = *Items().GetItemDataByInstanceId(storage[i - 1]);
    const ItemData b = *Items().GetItemDataByInstanceId(storage[i]);
    // Negated keys sort from high to low under the tuple's ascending order: level 5 gives -5 and
    // comes before level 2 with -2. Type alone ascends. Equal keys pass, so ties may stand in
    // either order.
    const auto keys = [](const ItemData& d) {
      return std::tuple(-d.LevelTrainingRequired, -static_cast<int>(d.Rarity), static_cast<int>(d.Type),
                        -d.GetWeaponDPS(), -d.Defense);
    };
    EXPECT_LE(keys(a), keys(b)) << storage[i - 1] << " before " << storage[i];
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ItemsRoadTest, OpenedItemsAreStoredAsNewWithTheServersDurabilities) {
  LaunchWithServerState([this] {
    backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 500}, {"SC", 500}});
    // A daily crate that has long been ready, beside the tutorial's.
    EditState("playerCratesData", [](json::Value& crates) {
      // A copy, so the fields not set below keep the first crate's values.
      json::Value daily = crates["crates"][0];
      daily["type"] = "regular";
      daily["timestampStart"] = 0;
      daily["duration"] = 14400;
      daily["minItemDurability"] = 3;
      daily["maxItemDurability"] = 5;
      crates["crates"].push_back(daily);
    });
  });
  struct Row {
    const char* name;
    std::function<void()> open;
  };
  const Row rows[] = {
      {"a daily crate", [] { GameEvents::OnOpenCrate.Invoke("regular"); }},
      {"a lootbox", [] { GameEvents::OnBuyLootbox.Invoke("lootbox_officer", "HC", 1, "reward_officer_1"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Taken anew for each row, so that the crate's items count as old when the lootbox is opened.
    const std::map<std::string, int> before = ServerDurabilities();
    int announced = 0;
    // The handler writes to a local of this pass, so it has to be removed before the pass ends.
    Items().PropertyChanged.Add(this, [&](PlayerItemsManager&, std::string name) { announced += name == "NewItems"; });
    row.open();
    ASSERT_TRUE(StepUntil([&] { return ServerDurabilities().size() > before.size() && announced > 0; }));
    // Time for a second announcement to arrive, so that the count of 1 means exactly once.
    StepSeconds(0.5);
    Items().PropertyChanged.RemoveAll(this);

    EXPECT_EQ(announced, 1);
    const std::vector<std::string>& storage = Items().StorageItems();
    for (const auto& [id, durability] : ServerDurabilities()) {
      if (before.count(id)) continue;
      SCOPED_TRACE(id);
      EXPECT_NE(std::find(storage.begin(), storage.end(), id), storage.end());
      const profile::PlayerItem item = Items().GetPlayerItemByInstanceId(id);
      EXPECT_TRUE(item.isNew);
      EXPECT_EQ(item.durability, durability);
    }
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ItemsRoadTest, DisassembledItemsLeaveAtOnceAndTheCountersShowTheServersTotals) {
  LaunchLateGame();
  // Copies of the ids, which stay usable once the drop has taken them out of storage.
  const std::vector<std::string> dropped(Items().StorageItems().begin(), Items().StorageItems().begin() + 2);
  const size_t stored = Items().StorageItems().size();
  const std::vector<int> totals = ServerBlueprints();
  // Equal totals at the start make a later difference from them a sign of the drop's payment.
  ASSERT_EQ(ClientBlueprints(), totals);

  Items().DropItems(dropped, true);
  const std::vector<std::string>& storage = Items().StorageItems();
  // No step has run since the drop, so the removal did not wait for the server's answer.
  EXPECT_EQ(storage.size(), stored - 2);
  for (const std::string& id : dropped) {
    EXPECT_EQ(std::find(storage.begin(), storage.end(), id), storage.end());
    EXPECT_EQ(Items().GetPlayerItemIndex(id), -1);
  }
  ASSERT_TRUE(StepUntil([&] { return !ServerHolds(dropped[0]) && !ServerHolds(dropped[1]); }));
  ASSERT_NE(ServerBlueprints(), totals);  // the disassembly paid blueprints
  // A separate wait, because the client's counters may follow the server's change only some steps
  // later.
  ASSERT_TRUE(StepUntil([&] { return ClientBlueprints() != totals; }));
  EXPECT_EQ(ClientBlueprints(), ServerBlueprints());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ItemsRoadTest, ARefusedDropIsReportedAndNotUndone) {
  LaunchLateGame();
  // Fails here if the name is not registered, rather than replacing a function nobody calls.
  const platform::CloudFunction original = backend_->RegisteredCloudFunction("removePlayerItems");
  ASSERT_TRUE(original);
  // Answers with a refusal and leaves the player's state untouched, which is why the server still
  // holds the item at the end.
  backend_->RegisterCloudFunction("removePlayerItems", [](platform::CloudContext&) {
    return json::Value{{"success", false},
                       {"errorCode", "refused"},
                       {"blueprints", {{"blueprintCurrencies", json::Value::array()}}}};
  });
  // Its address is also the subscription's key, so the removal below takes off this handler alone.
  std::vector<ErrorManager::GameExceptionType> types;
  GameEvents::OnThrowException.Add(&types, [&types](ErrorManager::GameException e) { types.push_back(e.type); });
  const std::string id = Items().StorageItems().front();
  Items().DropItems({id}, false);
  EXPECT_EQ(Items().GetPlayerItemIndex(id), -1);
  ASSERT_TRUE(StepUntil([&] { return !reports_.empty(); }));
  // Lets any further reports come in before they are counted.
  StepSeconds(0.5);
  GameEvents::OnThrowException.RemoveAll(&types);
  // The service reports the refusal too; every report is the drop's.
  EXPECT_EQ(types, std::vector<ErrorManager::GameExceptionType>(types.size(), ErrorManager::GameExceptionType::DROP_ITEM));
  // The ending is the errorCode of the replaced function's answer; this text must appear once,
  // whatever else was reported.
  EXPECT_EQ(std::count(reports_.begin(), reports_.end(), "Error trying to drop item. Error: refused"), 1);
  EXPECT_TRUE(ServerHolds(id));
}

}  // namespace
}  // namespace burrow::tests
