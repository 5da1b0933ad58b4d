// The player's own raid record follows the shelter: a barracks dweller given another weapon
// in the drawn inventory, the screen closed, and the server's record names that weapon.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "tests/InventoryRoads.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow::tests {
namespace {

using engine::json::Value;

class PvpRecordRoadTest : public OffscreenRoadTest {
 protected:
  bool Press(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    if (!at) return false;
    Tap(*at);
    Draw();
    return true;
  }
  // The server's record's member for a dweller.
  Value ServerMember(const std::string& uid) {
    const Value record = ServerState("pvpPlayerData");
    for (const Value& m : record["squad"]) {
      if (m["dwellerId"] == uid) return m;
    }
    return Value();
  }
};

TEST_F(PvpRecordRoadTest, ABarracksDwellersNewWeaponReachesTheServersRecordWhenTheInventoryCloses) {
  // Every dweller at the last fighter level, so that any stored weapon fits.
  LaunchLateGame([this] {
    EditState("playerDwellersData", [](Value& d) {
      for (Value& dweller : d["dwellers"]) dweller["trainingLevel"] = 30;
    });
    CountCalls("UpdatePvpInfo");
  });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(3);
  ASSERT_TRUE(PVPManager::Instance()->IsInitialised());
  ASSERT_TRUE(PVPManager::Instance()->IsPvpUnlocked());

  const ZizerizModuleData* barracks = nullptr;
  for (const auto& room : ZizerizManager::Instance()->ZizerizModulesData()) {
    if (room && room->Type() == ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS) {
      barracks = room.get();
      break;
    }
  }
  ASSERT_NE(barracks, nullptr);
  ASSERT_FALSE(barracks->DwellersInside.empty());
  const std::string unit = barracks->DwellersInside.front();
  const std::string worn = ServerMember(unit)["weaponId"].get<std::string>();
  // The server's record already holds the barracks squad in the room's order.
  std::vector<std::string> order;
  const Value record = ServerState("pvpPlayerData");
  for (const Value& m : record["squad"]) order.push_back(m["dwellerId"].get<std::string>());
  EXPECT_EQ(order, barracks->DwellersInside);

  InventoryManager& inventory = *InventoryManager::Instance();
  inventory.CharacterSelectedToShowInventory(unit);
  StepSeconds(0.5);
  ASSERT_TRUE(inventory.IsOpen());
  ASSERT_TRUE(Press("WEAPONS"));
  const std::optional<DrawnTile> drawn =
      DrawnStoredWeapon(Draw(), inventory, [&](const ItemData& d) { return d.ID != worn; });
  ASSERT_TRUE(drawn) << "another kind of weapon is stored";
  const std::string newWeapon = drawn->tile->Data()->ID;
  Tap(drawn->at);
  StepSeconds(0.5);
  const int updates = CallsOf("UpdatePvpInfo");
  ASSERT_TRUE(Press("EQUIP"));
  StepSeconds(0.5);
  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates) << "nothing goes while the screen is open";
  ASSERT_TRUE(Press("CLOSE"));
  ASSERT_TRUE(Press("SHELTER"));
  StepSeconds(2);
  ASSERT_FALSE(inventory.IsOpen());

  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates + 1);
  EXPECT_EQ(ServerMember(unit)["weaponId"], newWeapon);
  ASSERT_EQ(PlayerProfile::pvpPlayerData.squad.front().dwellerId, unit);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.squad.front().weaponId, newWeapon);
  // Opened and closed again without a change: nothing more is sent.
  inventory.CharacterSelectedToShowInventory(unit);
  StepSeconds(0.5);
  ASSERT_TRUE(Press("SHELTER"));
  StepSeconds(2);
  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates + 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif
