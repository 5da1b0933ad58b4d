// The subsystems below the game scene's managers reach them through hooks that the game
// scene connects: with the whole client running, each hook answers with the manager's
// own state.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/signin/MyProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "tests/RoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/services/ItemTemplateLookup.h"
#include "ui/services/MyAnalytics.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// The room and training reminders come half an hour after the work is done.
constexpr int64_t kHalfHourMs = 30 * 60 * 1000;

// Each test launches the whole client, changes state through a manager's singleton and then reads
// it back from the other side: a hook, the analytics lines or the scheduled notifications. Both
// sides are compared within one run, so the expected values are taken from the managers themselves
// wherever the loaded data decides them. The helpers gather what the client has sent out and drive
// its pause state.
class SceneHooksRoadTest : public RoadTest {
 protected:
  // The params of an analytics event, its numbered chunks put together.
  json::Value EventParams(const std::string& event) const {
    json::Value found = json::Value::object();
    for (const json::Value& value : AnalyticsLines()) {
      // rfind with position 0 matches only at the start, and the added dot keeps out events whose
      // longer name merely begins the same way: "battle_units_equipment.1" passes,
      // "battle_units_equipment_x.1" does not.
      if (value.value("event", "").rfind(event + ".", 0) != 0) continue;
      // Chunks merge into one object, a later line overwriting an equal key. With no matching line
      // the result stays an empty object, which a caller notices by its size.
      for (const auto& [key, param] : value.at("params").items()) found[key] = param;
    }
    return found;
  }
  void Pause(bool paused) {
    client_->engine().SetApplicationPaused(paused);
    // One step, so that the client has run with the new pause state before the test looks at the
    // outcome.
    Step();
  }
  static ZizerizManager& Shelter() { return *ZizerizManager::Instance(); }
};

TEST_F(SceneHooksRoadTest, TheRoomsReadTheTutorialManagersCurrentStep) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Player().FTUEInProgress());
  FTUEManager& tutorial = *FTUEManager::Instance();
  // Two sides that both answered NONE would agree without proving a connection.
  ASSERT_NE(tutorial.CurrentStep(), FTUEStep::NONE);
  EXPECT_EQ(TutorialState::CurrentStep(), tutorial.CurrentStep());
  // Two different steps are set in turn, so an answer copied once at launch could not match both.
  for (const FTUEStep step : {FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, FTUEStep::GO_TO_GLOBAL_VIEW}) {
    tutorial.SetCurrentStep(step);
    EXPECT_EQ(TutorialState::CurrentStep(), step);
  }
}

TEST_F(SceneHooksRoadTest, TheUnitsEquipmentReportNamesTheTemplatesOfTheItemsWorn) {
  ASSERT_TRUE(Launch());
  const PlayerItemsManager& items = *PlayerItemsManager::Instance();
  ASSERT_FALSE(items.PlayerItems().empty());
  const std::string owned = items.PlayerItems().front().instanceId;
  const std::optional<ItemData> worn = items.GetItemDataByInstanceId(owned);
  ASSERT_TRUE(worn.has_value());
  ASSERT_FALSE(worn->ID.empty());
  // Checked before the call, so an unconnected hook ends the test here.
  ASSERT_TRUE(ItemTemplateLookup::byInstanceId);
  EXPECT_EQ(ItemTemplateLookup::byInstanceId(owned)->ID, worn->ID);

  // One unit wears an owned item and the other an id no item has, covering both the found and the
  // not-found answer.
  UnitInfoData first;
  first.ClothEquippedUID = owned;
  UnitInfoData second;
  second.WeaponEquippedUID = "not_an_owned_item";
  MyAnalytics::TrackBattleUnitsEquipment("local_point_0", first, second);
  StepSeconds(0.2);
  const json::Value params = EventParams("battle_units_equipment");
  // The count spans the merged chunks; a lost one stops the test before the lookups by key.
  ASSERT_EQ(params.size(), 13u);
  EXPECT_EQ(params.at("dweller_0_cloth"), owned);
  EXPECT_EQ(params.at("dweller_0_cloth_item_data"), worn->ID);
  EXPECT_EQ(params.at("dweller_1_weapon_item_data"), "not found item data");
}

TEST_F(SceneHooksRoadTest, TheRosterOwnsWhatTheItemModelHolds) {
  ASSERT_TRUE(Launch());
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  ASSERT_TRUE(DwellersManager::ownedItem);
  // Held by value, because the item list is changed below while this id is still needed for the
  // drop.
  const profile::PlayerItem first = items.PlayerItems().front();
  PlayerItemReward granted;
  // The grant repeats an owned item's id under a new instance id, so only a lookup by instance can
  // return the durability of 3.
  granted.itemId = first.id;
  granted.instanceId = "granted_after_the_start";
  granted.durability = 3;
  items.NewItemsFromRewards({granted});
  const std::optional<profile::PlayerItem> owned = DwellersManager::ownedItem(granted.instanceId);
  ASSERT_TRUE(owned.has_value());
  EXPECT_EQ(owned->durability, 3);
  EXPECT_FALSE(PlayerProfile::GetPlayerItem(granted.instanceId).has_value());  // the profile's list is the start's

  // This item was there from the start, so a hook reading the list made at launch would still find
  // it.
  items.UpdateAfterDropItem(first.instanceId);
  EXPECT_FALSE(DwellersManager::ownedItem(first.instanceId).has_value());
}

TEST_F(SceneHooksRoadTest, AfterTheTutorialAPauseRemindsOfTheTrainingTheConstructionAndTheUpgradeUnderWay) {
  ASSERT_TRUE(Launch());
  FTUEManager::OnCompleted.Invoke();
  // A single reading serves both the start times and the expected due times.
  const int64_t now = MyProfile::ServerNow();

  std::shared_ptr<UnitInfoData> trainee;
  for (const auto& d : DwellersManager::Instance()->OwnedDwellers()) {
    if (d && !trainee) trainee = d;
  }
  ASSERT_NE(trainee, nullptr);
  trainee->IsTraining = true;
  trainee->TimestampStartTraining = now;
  trainee->TrainingDuration = 300;

  std::shared_ptr<ZizerizModuleData> built;
  std::shared_ptr<ZizerizModuleData> empty;
  for (const auto& slot : Shelter()._zizerizModulesData) {
    if (!slot || slot->IsBuilding) continue;
    // Needs a level above 0 and a settings id: the level is what separates the "Upgrading" text
    // from the "Building" one expected for a level 0 slot.
    if (slot->CurrentLevel > 0 && !slot->SettingsDataUID.empty() && !built) built = slot;
    if (slot->CurrentLevel == 0 && !empty) empty = slot;
  }
  ASSERT_NE(built, nullptr);
  ASSERT_NE(empty, nullptr);
  // The slot needs a settings id, since the display name in the expected text is looked up by it.
  empty->SettingsDataUID = "zizeriz_module_gym";
  for (const auto& [slot, seconds] : {std::pair{empty, 600}, std::pair{built, 900}}) {
    slot->IsBuilding = true;
    slot->TimestampStartBuilding = now;
    slot->TimeBuildingDuration = seconds;
  }
  const auto name = [](const ZizerizModuleData& slot) {
    return Shelter().GetZizerizModuleSettingsDataByUID(slot.SettingsDataUID)->DisplayName;
  };

  // The work must be set up before this, as the reminders are read right after the pause.
  Pause(true);
  const json::Value scheduled = Notifications();
  const auto due = [&](const std::string& body) -> std::optional<int64_t> {
    for (const auto& n : scheduled) {
      if (n.at("body") == body) return n.at("due").get<int64_t>();
    }
    return std::nullopt;
  };
  // For example, training of 300 s is due at now + 300,000 + 1,800,000 = now + 2,100,000 ms; the
  // rooms follow at now + 2,400,000 and now + 2,700,000.
  const struct {
    std::string body;
    int64_t dueMs;
  } cases[] = {
      {"Dweller '" + trainee->BaseData.Name + "' has completed its Training! \U0001F4A5", now + 300'000 + kHalfHourMs},
      {"Zizeriz room '" + name(*empty) + "' has completed its Building! \U0001F3E0", now + 600'000 + kHalfHourMs},
      {"Zizeriz room '" + name(*built) + "' has completed its Upgrading! \U0001F60F", now + 900'000 + kHalfHourMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const std::optional<int64_t> at = due(c.body);
    ASSERT_TRUE(at.has_value());
    // One second of tolerance absorbs small timing differences, yet is far below the 300 s between
    // neighbouring cases.
    EXPECT_NEAR(static_cast<double>(*at), static_cast<double>(c.dueMs), 1000);
  }
  Pause(false);
  for (const auto& slot : {empty, built}) slot->IsBuilding = false;
  trainee->IsTraining = false;
}

TEST_F(SceneHooksRoadTest, ADwellerRescuedInBattleEntersTheShelterThroughItsFirstRoom) {
  ASSERT_TRUE(Launch());
  DwellersManager& roster = *DwellersManager::Instance();
  std::string stranger;
  for (const auto& state : roster.Dwellers) {
    // Dwellers also holds states whose UID is not in AllDwellersUID; the first such one is the
    // stranger to be rescued.
    const bool owned = std::find(roster.AllDwellersUID.begin(), roster.AllDwellersUID.end(), state->UID) !=
                       roster.AllDwellersUID.end();
    if (!owned && stranger.empty()) stranger = state->UID;
  }
  ASSERT_FALSE(stranger.empty());
  ASSERT_FALSE(Shelter().ZizerizModules().empty());
  ZizerizModule& first = *Shelter().ZizerizModules().front();

  DwellerData rescued;
  rescued.uid = stranger;
  roster.NewUnitsFromBattleReward({rescued});
  // Bound by reference to the room's own list, read after the reward has been handed over.
  const std::vector<std::string>& inside = first.Data()->DwellersInside;
  EXPECT_NE(std::find(inside.begin(), inside.end(), stranger), inside.end());
  CharacterBase* character = roster.GetCharacterBasedOnUID(stranger);
  ASSERT_NE(character, nullptr);
  // The list above shows the room's data; the parent shows that the character also stands in that
  // room's container in the scene.
  EXPECT_EQ(character->gameObject().parent(), first._dwellersContainer.get());
}

}  // namespace
}  // namespace burrow::tests
