// The roster over the in-process backend with the late-game player: the characters stand
// in their rooms with the server's records, and what they wear is what the server says.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "tests/LargeProfile.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

class DwellersRoadTest : public RoadTest {
 protected:
  // A new account's first launch, its state replaced by the late-game profile, then the
  // launch under test.
  void LaunchLateGame() {
    ASSERT_TRUE(Launch());
    Quit();
    backend_.reset();
    SeedLargeProfile((dir_ / "backend.sqlite").string(), PlayerId());
    MakeBackend();
    ASSERT_TRUE(Launch());
  }
};

TEST_F(DwellersRoadTest, TheLateGamesCharactersStandInTheirRoomsWithTheServersRecords) {
  LaunchLateGame();
  const DwellersManager* roster = DwellersManager::Instance();
  ASSERT_NE(roster, nullptr);
  const auto records = engine::json::Parse<PlayerDwellersData>(engine::json::Dump(ServerState("playerDwellersData")));
  ASSERT_EQ(records.dwellers.size(), 60u);
  ASSERT_EQ(roster->Characters.size(), 60u);

  std::map<std::string, std::string> wornBy;  // item instance id -> dweller uid
  for (const DwellerData& record : records.dwellers) {
    SCOPED_TRACE(record.uid);
    const CharacterBase* character = roster->GetCharacterBasedOnUID(record.uid);
    ASSERT_NE(character, nullptr);
    const UnitInfoData& state = *character->_unitInfoData;
    EXPECT_EQ(state.ModuleUID, record.moduleUID);
    EXPECT_EQ(state.TrainingLevel, record.trainingLevel == 0 ? 1 : record.trainingLevel);
    EXPECT_EQ(state.AccountLevel, record.accountLevel == 0 ? 1 : record.accountLevel);
    if (record.health >= 0) {
      EXPECT_EQ(state.Health, record.health);
    }
    EXPECT_EQ(state.WeaponEquippedUID, record.weaponEquippedUID);
    EXPECT_EQ(state.ClothEquippedUID, record.clothEquippedUID);
    if (!state.WeaponEquippedUID.empty()) wornBy[state.WeaponEquippedUID] = state.UID;
    if (!state.ClothEquippedUID.empty()) wornBy[state.ClothEquippedUID] = state.UID;
  }
  EXPECT_FALSE(wornBy.empty());
  const engine::json::Value items = ServerState("items");
  for (const engine::json::Value& item : items) {
    const std::string id = item["instanceId"].get<std::string>();
    const std::string equipped = item["character_equipped"].is_string() ? item["character_equipped"].get<std::string>()
                                                                         : std::string();
    const auto worn = wornBy.find(id);
    const std::string client = worn == wornBy.end() ? std::string() : worn->second;
    EXPECT_EQ(client, equipped == "-" ? std::string() : equipped) << id;
  }
}

}  // namespace
}  // namespace burrow::tests
