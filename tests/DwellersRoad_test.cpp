// The roster over the in-process backend: with the late-game player the characters stand in
// their rooms with the server's records, and what they wear is what the server says; after a
// won battle the dwellers it rescues join with the records the server made for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "tests/BattleRoads.h"
#include "tests/RoadTest.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {

class DwellersRoadTest : public RoadTest {
 protected:
  void TearDown() override {
    GameEvents::OnNewRescuedUnitsAreAtZizeriz.RemoveAll(this);
    RoadTest::TearDown();
    ForgetRecoveryPlans();
  }
};

// The city's fifth point rescues one dweller; the server pays a win only after ten seconds
// of its time since the battle's entry.
constexpr const char* kCity = "global_location_0";
constexpr const char* kRescuePoint = "local_point_0_4";
constexpr const char* kRescued = "dweller_3";
// Long enough, on the server's clock, for the squad to have won the point.
constexpr double kFightSeconds = 30;

std::string Wire(const DwellerData& record) { return engine::json::Dump(record); }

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
      // Recovery plans live in memory only: a fresh start heals the wounded at once, and the
      // server keeps its own value until the next records are sent.
      EXPECT_EQ(state.Health, std::max(record.health, state.MaxHealth));
      EXPECT_LE(record.health, record.maxHealth);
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

TEST_F(DwellersRoadTest, AWonPointsRescuedDwellersJoinWithTheServersRecordsAndTheEventNamesOnlyThem) {
  namespace json = engine::json;
  LaunchWithServerState([this] {
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
      progress["foodAmount"] = 500;
      progress["globalLocationsProgress"] = json::Value::array({LocationProgress(kCity, 4)});
    });
  });
  DwellersManager& roster = *DwellersManager::Instance();
  const std::vector<std::string> ownedBefore = roster.AllDwellersUID;
  ASSERT_GE(ownedBefore.size(), 2u);
  ASSERT_EQ(std::count(ownedBefore.begin(), ownedBefore.end(), kRescued), 0);

  if (Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  for (const auto& location : map.GlobalLocations()) {
    if (location->UID == kCity) map.GlobalLocationSelected = location;
  }
  PointLocationData* point = map.GetLocalPointDataBasedOnUID(kRescuePoint);
  ASSERT_NE(point, nullptr);
  ASSERT_EQ(point->CharactersUIDReward, std::vector<std::string>{kRescued});
  // The reward names an owned dweller as well, as a point won before would: only the new one
  // joins.
  point->CharactersUIDReward = {ownedBefore.back(), kRescued};
  std::vector<std::vector<std::string>> heard;
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Add(this, [&heard](std::vector<UnitInfoData*>& units) {
    std::vector<std::string> uids;
    for (const UnitInfoData* unit : units) uids.push_back(unit ? unit->UID : "(none)");
    heard.push_back(uids);
  });

  // The battle scene fights for real now: held still by stopped game time for as long as the
  // server wants a win to last, then its enemies fall and the battle itself reports the win.
  GameEvents::GoToBattle.Invoke(*point);
  StepSeconds(0.2);
  client_->engine().set_timeScale(0);
  StepSeconds(kFightSeconds);
  client_->engine().set_timeScale(1);
  ASSERT_TRUE(DefeatTheEnemies());
  ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
  StepSeconds(0.5);
  EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{kRescued}}));
  EXPECT_EQ(roster.AllDwellersUID.size(), ownedBefore.size() + 1);
  EXPECT_EQ(std::count(roster.AllDwellersUID.begin(), roster.AllDwellersUID.end(), kRescued), 1);

  // The new dweller's state is the record the server keeps for it, field by field.
  const auto records = json::Parse<PlayerDwellersData>(json::Dump(ServerState("playerDwellersData")));
  const auto stored = std::find_if(records.dwellers.begin(), records.dwellers.end(),
                                   [](const DwellerData& d) { return d.uid == kRescued; });
  ASSERT_NE(stored, records.dwellers.end());
  const std::shared_ptr<UnitInfoData> state = roster.GetDwellerDataByUID(kRescued);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Wire(state->GetDwellerData()), Wire(*stored));
  const CharacterBase* character = roster.GetCharacterBasedOnUID(kRescued);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->_unitInfoData, state);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
