// The roster against a fake cloud: the reset, the wire mapping, the load with its placement
// and slot repair, the catch-up of the trainings on the server clock and the rescue.

#include "dwellers/DwellersManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/Health.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
// Server time in milliseconds. The fixture sets the clock to it, and record timestamps are small
// offsets from it, while training durations are in seconds.
constexpr int64_t kNow = 1'700'000'000'000;

// Puts the clock on a scene object, whose component reference its Run call takes.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// A state with its uid both on itself and in its definition, and everything else at the default,
// so a test sees just the values it sets or loads.
std::shared_ptr<UnitInfoData> State(const std::string& uid) {
  auto state = std::make_shared<UnitInfoData>();
  state->UID = uid;
  state->BaseData.UID = uid;
  return state;
}

// The template id differs from the instance id on purpose. The equipment slots hold instance ids,
// so a lookup that went by template id would find nothing here.
profile::PlayerItem Item(const std::string& instanceId, EquipType type) {
  profile::PlayerItem item;
  item.instanceId = instanceId;
  item.id = instanceId + "_template";
  item.type = type;
  return item;
}

// Each field starts with a value the reset has to change, or has to leave alone, so neither
// outcome can pass by default. The four levels cover the lower bound: 0 and -2 rise to 1, 3 stays
// 3, and the food level keeps its 0.
TEST(UnitInfoDataTest, TheResetRestoresTheDefinitionsValuesAndLeavesTheRest) {
  UnitInfoData d;
  d.BaseData.OriginalHealth = 120;
  d.BaseData.OriginalDamage = 7;
  // Differs from the original 120, and the damage below from its original 7, so the checks show
  // that the reset copies the original values over the initial ones.
  d.BaseData.InitialHealth = 999;
  d.BaseData.InitialDamage = 999;
  d.BaseData.InitialTrainingLevel = 0;
  d.BaseData.InitialAccountLevel = 3;
  d.BaseData.InitialGunpowderLevel = -2;
  d.BaseData.InitialFoodLevel = 0;
  d.Health = d.MaxHealth = 50;
  d.TrainingLevel = d.AccountLevel = d.GunpowderLevel = d.FoodLevel = 9;
  d.WeaponEquippedUID = "w";
  d.ClothEquippedUID = "c";
  d.ModuleUID = "zizeriz_module_0_3";
  d.IsExploring = d.IsOutsideZizeriz = d.InBattle = d.IsTraining = d.TrainingWasCompleted = d.IsRecovering = true;
  d.Power = 40;
  d.TimestampStartTraining = 5;
  d.TrainingDuration = 6;
  d.IsWorking = true;  // not the reset's
  d.AccountTrainingDuration = 30;

  d.Clean();

  EXPECT_EQ(d.BaseData.InitialHealth, 120);
  EXPECT_EQ(d.BaseData.InitialDamage, 7);
  // Current and maximum health go to -1, not to the 120 of the definition. A state that was only
  // reset therefore holds no usable health until a record is loaded.
  EXPECT_EQ(d.Health, -1);
  EXPECT_EQ(d.MaxHealth, -1);
  EXPECT_EQ(d.TrainingLevel, 1);
  EXPECT_EQ(d.AccountLevel, 3);
  EXPECT_EQ(d.GunpowderLevel, 1);
  EXPECT_EQ(d.FoodLevel, 0);  // no lower bound on this one
  // The joined string is empty only when the weapon, the outfit and the room are all empty.
  EXPECT_EQ(d.WeaponEquippedUID + d.ClothEquippedUID + d.ModuleUID, "");
  EXPECT_FALSE(d.IsExploring || d.IsOutsideZizeriz || d.InBattle || d.IsTraining || d.TrainingWasCompleted ||
               d.IsRecovering);
  // The three were set to 40, 5 and 6, so one left as it was would show in the sum.
  EXPECT_EQ(d.Power + d.TimestampStartTraining + d.TrainingDuration, 0);
  EXPECT_TRUE(d.CanTrainAgain && d.CanAccountTrainAgain && d.CanFoodTrainAgain && d.CanGunpowderTrainAgain);
  EXPECT_TRUE(d.IsWorking);
  EXPECT_EQ(d.AccountTrainingDuration, 30);
}

// Loads a full record into a state and turns the state back into a record. The load takes in all
// four training tracks, but the way back carries the fighter track alone; the resource levels
// still travel, as the account level 4 shows.
TEST(UnitInfoDataTest, TheWireRecordCarriesTheFighterTrackAndTheServerKeepsTheOthers) {
  DwellerData r;
  r.uid = "dweller_4";
  r.health = 70;
  r.maxHealth = 110;
  r.dwellerClass = 2;
  r.trainingLevel = 0;
  r.foodLevel = 0;
  r.accountLevel = 4;
  r.gunpowderLevel = 0;
  r.weaponEquippedUID = "w1";
  r.clothEquippedUID = "c1";
  r.power = 33;
  r.isExploring = true;
  r.isRecovering = true;
  // Each timestamp in this record has its own offset from the clock (-1, -2, -3, +4), so a value
  // that lands in the wrong field fails its check.
  r.timestampStartRecovering = kNow - 1;
  r.moduleUID = "zizeriz_module_2_1";
  r.isTraining = true;
  r.timestampStartTraining = kNow - 2;
  r.trainingDuration = 60;
  r.isAccountTraining = true;
  r.timestampStartAccountTraining = kNow - 3;
  r.accountTrainingDuration = 90;
  r.timestampExpirationAccountTraining = kNow + 4;
  r.isFoodTraining = true;
  r.isGunpowderTraining = true;
  r.isSquadTeamMemberDead = true;

  UnitInfoData d;
  d.UID = "dweller_4";
  d.BaseData.UID = "dweller_4";
  // Set here and in the record too, yet false after the load: a squad member's death does not
  // outlive a load.
  d.IsSquadTeamMemberDead = true;
  d.IsWorking = true;  // no key for it: untouched
  d.LoadDwellerDataFromServer(r);

  EXPECT_EQ(d.TrainingLevel, 1);  // a stored 0 reads as 1
  EXPECT_EQ(d.FoodLevel, 1);
  EXPECT_EQ(d.GunpowderLevel, 1);
  EXPECT_EQ(d.AccountLevel, 4);
  EXPECT_FALSE(d.IsSquadTeamMemberDead);
  EXPECT_TRUE(d.IsWorking);
  EXPECT_TRUE(d.IsAccountTraining && d.IsFoodTraining && d.IsGunpowderTraining);
  EXPECT_EQ(d.TimestampExpirationAccountTraining, kNow + 4);

  // The reverse direction. The training level that came in as 0 goes out as the 1 it was read as,
  // so a round trip does not restore the stored 0.
  const DwellerData back = d.GetDwellerData();
  EXPECT_EQ(back.uid, "dweller_4");
  EXPECT_EQ(back.baseData, "dweller_4");
  EXPECT_EQ(back.health, 70);
  EXPECT_EQ(back.maxHealth, 110);
  EXPECT_EQ(back.dwellerClass, 2);
  EXPECT_EQ(back.trainingLevel, 1);
  EXPECT_EQ(back.accountLevel, 4);
  EXPECT_EQ(back.weaponEquippedUID, "w1");
  EXPECT_EQ(back.clothEquippedUID, "c1");
  EXPECT_EQ(back.power, 33);
  EXPECT_TRUE(back.isExploring && back.isRecovering && back.isTraining);
  EXPECT_EQ(back.timestampStartRecovering, kNow - 1);
  EXPECT_EQ(back.moduleUID, "zizeriz_module_2_1");
  EXPECT_EQ(back.timestampStartTraining, kNow - 2);
  EXPECT_EQ(back.trainingDuration, 60);
  // The resource tracks and the dead flag go as not set.
  EXPECT_FALSE(back.isAccountTraining || back.isFoodTraining || back.isGunpowderTraining ||
               back.isSquadTeamMemberDead);
  // The state held positive values for all three, so a sum of 0 means that none was written to the
  // record.
  EXPECT_EQ(back.timestampStartAccountTraining + back.accountTrainingDuration + back.timestampExpirationAccountTraining,
            0);
}

// TutorialRoom is a pure function of the progress, the uid and the stored room, so the table needs
// neither a scene nor a profile.
TEST(DwellersManagerPlacementTest, TheTutorialPlacesTheFirstThreeDwellers) {
  using P = DwellersManager::TutorialProgress;
  struct Case {
    P tutorial;
    std::vector<std::string> rooms;  // dweller_0, dweller_1, dweller_2, dweller_3
  };
  // None of the tutorial's own rooms, so finding it in a result means that the stored room was
  // kept.
  const std::string stored = "zizeriz_module_3_7";
  // The flags stand in declaration order: inProgress, beforeFirstMovement, reachedFirstMovement,
  // secondMoveDone, thirdMoveDone. From row to row "dweller_0" goes from 0_0 to 0_1 once the first
  // movement is reached, and "dweller_2" from 0_0 to 1_0 once the second move is done. The second
  // row shows that inProgress alone gives the same rooms as the stage before the first movement.
  const std::vector<Case> cases = {
      {P{true, true, false, false, false},
       {"zizeriz_module_0_0", "zizeriz_module_0_1", "zizeriz_module_0_0", stored}},
      {P{true, false, false, false, false},
       {"zizeriz_module_0_0", "zizeriz_module_0_1", "zizeriz_module_0_0", stored}},
      {P{true, false, true, false, false},
       {"zizeriz_module_0_1", "zizeriz_module_0_1", "zizeriz_module_0_0", stored}},
      {P{true, false, true, true, false},
       {"zizeriz_module_0_1", "zizeriz_module_0_1", "zizeriz_module_1_0", stored}},
      // Past its move out of the print shop "dweller_2" is where the server has it.
      {P{true, false, true, true, true}, {"zizeriz_module_0_1", "zizeriz_module_0_1", stored, stored}},
      {P{false, false, false, false, false}, {stored, stored, stored, stored}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // The fourth uid, "dweller_3", is outside the tutorial and must come back with the stored room
    // in each row.
    for (size_t d = 0; d < 4; ++d) {
      const std::string uid = "dweller_" + std::to_string(d);
      EXPECT_EQ(DwellersManager::TutorialRoom(cases[i].tutorial, uid, stored), cases[i].rooms[d])
          << "case " << i << ", " << uid;
    }
  }
}

// A scene with a running server clock, the player's training settings, the roster with its
// training managers and four unowned states. A test fills the static profile first and then calls
// the roster's load methods, since those read the profile when they run.
class DwellersManagerTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  DwellersManagerTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    ClockOwner& owner = engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    // The time is set before the clock starts to run, so the tests begin at kNow and move on with
    // the frames.
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
    // Registered under the roster's default template name. Without it no scene character could be
    // made, and the load would have nothing to put in Characters. Health is added before the
    // CharacterBase that gives access to it.
    engine.RegisterTemplate("characters/dweller",
                            [](engine::GameObject& object) {
                              object.AddComponent<Health>();
                              object.AddComponent<CharacterBase>();
                            });
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // One fighter row, for level 1. Its 100 is the maximum health that the catch-up test expects,
    // and its final 0 is the power.
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 0}};
    engine::GameObject& managers = engine.CreateObject("DwellersManager");
    roster = &managers.AddComponent<DwellersManager>();
    fighter = &managers.AddComponent<DwellersTrainingManager>();
    managers.AddComponent<DwellersTrainingAccountManager>();
    managers.AddComponent<DwellersTrainingFoodManager>();
    managers.AddComponent<DwellersTrainingGunpowderManager>();
    // Index and uid number agree, so Dweller(2) is "dweller_2". The tests rely on this.
    for (int i = 0; i < 4; ++i) roster->Dwellers.push_back(State("dweller_" + std::to_string(i)));
    // Takes a uid alone, so RoomFinder picks its plain constructor and the slot hints are ignored.
    // It searches the rooms made by Room() and answers null for any other uid.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      for (auto& room : rooms) {
        if (room->UID == uid) return room.get();
      }
      return nullptr;
    };
    // Copies the uids, because the list belongs to whoever raises the event. The empty entry goes
    // in first, so an announcement of nobody still leaves a trace.
    GameEvents::OnNewRescuedUnitsAreAtZizeriz.Add(this, [this](std::vector<UnitInfoData*>& added) {
      rescued.push_back({});
      for (const UnitInfoData* d : added) rescued.back().push_back(d->UID);
    });
    GameEvents::OnDwellersAmountHasChanged.Add(this, [this] { ++amountChanged; });
  }
  // The event handlers and findRoom capture this fixture, and both they and the profile are
  // static. Left in place, they would reach into a destroyed object and carry one test's dwellers
  // into the next.
  ~DwellersManagerTest() override {
    GameEvents::OnNewRescuedUnitsAreAtZizeriz.RemoveAll(this);
    GameEvents::OnDwellersAmountHasChanged.RemoveAll(this);
    DwellersManager::findRoom = nullptr;
    DwellersManager::tutorialProgress = nullptr;
    MyProfile::sessionTicket.clear();
    PlayerProfile::playerDwellersData = {};
    PlayerProfile::playerItems = {};
  }

  // The default room is not "zizeriz_module_0_0", since the load treats that one specially: it
  // brings an explorer placed there home.
  static DwellerData Record(const std::string& uid, const std::string& room = "zizeriz_module_0_2") {
    DwellerData r;
    r.uid = uid;
    r.baseData = uid;
    r.trainingLevel = 1;
    r.moduleUID = room;
    return r;
  }
  // Builds a room with a kind of its own, whose single level caps production at 10, so a stock of
  // 10 means a full room. The list shares ownership, so the returned reference stays valid while
  // further rooms are added.
  ZizerizModuleData& Room(const std::string& uid, Types type, Resources resource = Resources::NONE,
                          float stock = 0) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid + "_kind";
    kind->Type = type;
    kind->Resource = resource;
    ZizerizModuleSettingData::ZizerizModuleLevel level;
    level.maxProductionAmount = 10;
    kind->Levels.push_back(level);
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->CurrentLevel = 1;
    room->CurrentProductionAmount = stock;
    room->LoadSettings(kind);
    rooms.push_back(room);
    return *room;
  }
  // The training finishes sent to the server.
  std::vector<std::string> Finishes() const {
    std::vector<std::string> out;
    // A search from position 0 that answers 0 is a test for the prefix "finish", so other cloud
    // calls are left out.
    for (const std::string& f : cloud->functions()) {
      if (f.rfind("finish", 0) == 0) out.push_back(f);
    }
    return out;
  }
  UnitInfoData& Dweller(int i) { return *roster->Dwellers[static_cast<size_t>(i)]; }
  // Five frames come to about 83 ms of game time, which also moves the server clock.
  void Run(int frames = 5) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }

  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  DwellersTrainingManager* fighter = nullptr;
  std::vector<std::shared_ptr<ZizerizModuleData>> rooms;
  // One inner list per raise of the rescue event, holding the announced uids.
  std::vector<std::vector<std::string>> rescued;
  int amountChanged = 0;
};

TEST_F(DwellersManagerTest, OnlyOwnedDwellersGetACharacterWithTheServersRecord) {
  DwellerData first = Record("dweller_2");
  first.health = 42;
  first.trainingLevel = 5;
  first.power = 17;
  DwellerData explorer = Record("dweller_0", "zizeriz_module_0_0");
  explorer.isExploring = explorer.isOutsideZizeriz = true;
  DwellerData away = Record("dweller_3", "zizeriz_module_2_0");
  away.isOutsideZizeriz = true;
  // Order and content both differ from the state list: "dweller_2" comes before "dweller_0",
  // "dweller_77" has no state, and "dweller_1" has no record.
  PlayerProfile::playerDwellersData.dwellers = {first, Record("dweller_77"), explorer, away};
  // Set on the state beforehand to show that the load clears it.
  Dweller(2).IsSquadTeamMemberDead = true;

  roster->LoadPlayerCharacters();

  // State-list order, not the profile's; the stranger has no state record and no character.
  EXPECT_EQ(roster->AllDwellersUID, (std::vector<std::string>{"dweller_0", "dweller_2", "dweller_3"}));
  ASSERT_EQ(roster->Characters.size(), 3u);
  // Compares the pointers: character and roster share one state object, so a change made through
  // either is seen by the other.
  EXPECT_EQ(roster->Characters[1]->_unitInfoData, roster->Dwellers[2]);
  EXPECT_EQ(roster->Characters[1]->gameObject().name(), "dweller_2");
  EXPECT_FLOAT_EQ(roster->Characters[1]->transform().localScale.x, 0.05f);
  EXPECT_EQ(roster->OwnedDwellers(), (std::vector<std::shared_ptr<UnitInfoData>>{
                                         roster->Dwellers[0], roster->Dwellers[2], roster->Dwellers[3]}));
  EXPECT_EQ(Dweller(2).Health, 42);
  EXPECT_EQ(Dweller(2).TrainingLevel, 5);
  EXPECT_EQ(Dweller(2).Power, 17);
  EXPECT_FALSE(Dweller(2).IsSquadTeamMemberDead);
  // Back from an expedition in the first room: home again; elsewhere still away.
  EXPECT_FALSE(Dweller(0).IsExploring || Dweller(0).IsOutsideZizeriz);
  EXPECT_TRUE(Dweller(3).IsOutsideZizeriz);
  // Every state is found, owned or not; a stranger is not.
  EXPECT_EQ(roster->GetDwellerDataByUID("dweller_1"), roster->Dwellers[1]);
  EXPECT_EQ(roster->GetDwellerDataByUID("dweller_77"), nullptr);
  EXPECT_EQ(roster->GetCharacterBasedOnUID("dweller_1"), nullptr);
  // "dweller_3" is still outside, and one such dweller is enough for a no.
  EXPECT_FALSE(roster->AreAllDwellersAtZizeriz());
}

// Gaps and repeats in both lists shift positions: each dweller still gets the definition
// and the record of its own uid, the first one of a repeated uid.
TEST_F(DwellersManagerTest, DefinitionsRecordsAndCharactersGoToTheDwellerOfTheirUid) {
  // The title data is static and is overwritten below, so the test keeps a copy to put back.
  const titledata::Dwellers savedDefinitions = TitleData::dwellers;
  const auto definition = [](const std::string& uid, const std::string& name, int health) {
    titledata::Dweller d;
    d.uid = uid;
    d.name = name;
    d.initialHealth = health;
    return d;
  };
  // "dweller_2" is at index 2 of the states but at index 3 here and in the profile. Matching by
  // position would give "dweller_0" the name "Nobody" with health 1, and "dweller_2" the double's
  // 999.
  TitleData::dwellers.dwellers = {definition("", "Nobody", 1), definition("dweller_0", "Ann", 110),
                                  definition("dweller_0", "Ann's double", 999), definition("dweller_2", "Cy", 130)};
  Dweller(1).BaseData.Name = "Bo";  // in no title record: keeps the scene's
  DwellerData nobody = Record("");
  nobody.health = 11;
  DwellerData ann = Record("dweller_0");
  ann.health = 40;
  DwellerData annAgain = Record("dweller_0");
  annAgain.health = 44;
  DwellerData cy = Record("dweller_2");
  cy.health = 77;
  PlayerProfile::playerDwellersData.dwellers = {nobody, ann, annAgain, cy};

  // Definitions first, then the characters, then their equipment; the last step works on the
  // characters that the second one makes.
  roster->Init();
  roster->LoadPlayerCharacters();
  roster->LoadPlayerCharactersEquippedItems();
  // Restored before the checks, because a failing ASSERT leaves the test at once and would skip a
  // later restore.
  TitleData::dwellers = savedDefinitions;

  struct Case {
    int dweller;
    const char* name;
    int initialHealth;
    int health;  // the profile record's
  };
  for (const Case& c : {Case{0, "Ann", 110, 40}, Case{2, "Cy", 130, 77}}) {
    SCOPED_TRACE(c.name);
    const UnitInfoData& d = Dweller(c.dweller);
    EXPECT_EQ(d.BaseData.UID, d.UID);
    EXPECT_EQ(d.BaseData.Name, c.name);
    EXPECT_EQ(d.BaseData.InitialHealth, c.initialHealth);
    EXPECT_EQ(d.Health, c.health);
    const CharacterBase* character = roster->GetCharacterBasedOnUID(d.UID);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->_unitInfoData, roster->Dwellers[static_cast<size_t>(c.dweller)]);
    // The scene character's own health component must hold the record's value too, not just the
    // state.
    EXPECT_FLOAT_EQ(character->health()->CurrentHealth(), static_cast<float>(c.health));
  }
  EXPECT_EQ(Dweller(1).BaseData.Name, "Bo");
  // No title record names "dweller_3", so its definition stays at the default 0.
  EXPECT_EQ(Dweller(3).BaseData.InitialHealth, 0);
  // "dweller_0" has two profile records but joins once, and the record with the empty uid adds
  // nobody.
  EXPECT_EQ(roster->AllDwellersUID, (std::vector<std::string>{"dweller_0", "dweller_2"}));
}

// The whole roster's slots are compared, not just the target's, so an item that reaches a second
// dweller or the other slot is caught. Ownership is no condition: "dweller_3" has no character
// here and is still equipped.
TEST_F(DwellersManagerTest, EquippingThroughTheRosterNamesTheInstanceInTheSlotOfItsKind) {
  PlayerProfile::playerDwellersData.dwellers = {Record("dweller_1")};
  roster->LoadPlayerCharacters();
  const auto item = [](ItemData::ItemType type) {
    ItemData data;
    data.ID = "template";
    data.Type = type;
    return data;
  };
  struct Case {
    const char* name;
    std::string dweller;
    ItemData::ItemType type;
    std::string slots;  // weapon/cloth of dweller_0 .. dweller_3 afterwards
    bool logged;
  };
  const Case cases[] = {
      {"a weapon", "dweller_1", ItemData::ItemType::WEAPON, "w/c new/c w/c w/c", false},
      {"an outfit", "dweller_1", ItemData::ItemType::EQUIPMENT, "w/c w/new w/c w/c", false},
      {"an item of no kind", "dweller_1", ItemData::ItemType::NONE, "w/c w/c w/c w/c", false},
      {"a dweller not owned has a state all the same", "dweller_3", ItemData::ItemType::WEAPON, "w/c w/c w/c new/c",
       false},
      {"a stranger", "dweller_9", ItemData::ItemType::WEAPON, "w/c w/c w/c w/c", true},
  };
  // Collects the game exceptions raised. An unknown uid is expected to write one error line and
  // raise no exception.
  std::vector<ErrorManager::GameExceptionType> thrown;
  GameEvents::OnThrowException.Add(this, [&](ErrorManager::GameException e) { thrown.push_back(e.type); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both slots are refilled for each case, so no case sees what an earlier one equipped.
    for (const auto& d : roster->Dwellers) {
      d->WeaponEquippedUID = "w";
      d->ClothEquippedUID = "c";
    }
    // A new capture per case, so the entry count below is this case's alone.
    engine::LogCapture log;
    roster->EquipPlayerCharacterItem(c.dweller, "new", item(c.type));
    std::string slots;
    for (const auto& d : roster->Dwellers) slots += (slots.empty() ? "" : " ") + d->WeaponEquippedUID + "/" + d->ClothEquippedUID;
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(log.Contains("Character doesn't exist at player characters dictionary", engine::LogLevel::Error), c.logged);
    EXPECT_EQ(log.entries().size(), c.logged ? 1u : 0u);
  }
  // The handler refers to a local vector and must be gone before the test returns.
  GameEvents::OnThrowException.RemoveAll(this);
  EXPECT_TRUE(thrown.empty());
}

// The three records name the same stored room, so the differing rooms after the load come from the
// tutorial alone. "dweller_3" is not placed by it and keeps 3_3.
TEST_F(DwellersManagerTest, TheTutorialsPlacementReplacesTheStoredRoomAtLoad) {
  DwellersManager::tutorialProgress = [] { return DwellersManager::TutorialProgress{true, true, false, false, false}; };
  PlayerProfile::playerDwellersData.dwellers = {Record("dweller_0", "zizeriz_module_3_3"),
                                                Record("dweller_1", "zizeriz_module_3_3"),
                                                Record("dweller_3", "zizeriz_module_3_3")};
  roster->LoadPlayerCharacters();
  EXPECT_EQ(Dweller(0).ModuleUID, "zizeriz_module_0_0");
  EXPECT_EQ(Dweller(1).ModuleUID, "zizeriz_module_0_1");
  EXPECT_EQ(Dweller(3).ModuleUID, "zizeriz_module_3_3");
}

TEST_F(DwellersManagerTest, TheSlotRepairMovesSwappedIdsAndDropsIdsOfNoItem) {
  // Two weapons, so that one case can have a valid weapon in both slots at once.
  PlayerProfile::playerItems = {Item("weapon_a", EquipType::Weapon), Item("weapon_b", EquipType::Weapon),
                                Item("cloth_a", EquipType::Cloth)};
  struct Case {
    const char* name;
    std::string weapon, cloth;                  // as stored
    std::string expectedWeapon, expectedCloth;  // after the repair
  };
  // A misplaced id moves only when its right slot has no valid item of its own. With weapon_b in
  // the weapon slot and weapon_a in the outfit slot, weapon_b stays and weapon_a is dropped,
  // leaving the outfit slot empty.
  const std::vector<Case> cases = {
      {"swapped ids", "cloth_a", "weapon_a", "weapon_a", "cloth_a"},
      {"ids of no item", "gone_1", "gone_2", "", ""},
      {"a weapon in the outfit slot, a valid weapon in place", "weapon_b", "weapon_a", "weapon_b", ""},
      {"both right", "weapon_a", "cloth_a", "weapon_a", "cloth_a"},
      {"outfit in the weapon slot, no outfit", "cloth_a", "", "", "cloth_a"},
  };
  for (const Case& c : cases) {
    DwellerData r;
    r.weaponEquippedUID = c.weapon;
    r.clothEquippedUID = c.cloth;
    // With no ownedItem hook set, the repair looks the ids up in the profile's item list filled
    // above.
    const DwellerData repaired = DwellersManager::CheckDwellerDataEquippedItems(r);
    EXPECT_EQ(repaired.weaponEquippedUID, c.expectedWeapon) << c.name;
    EXPECT_EQ(repaired.clothEquippedUID, c.expectedCloth) << c.name;
  }
}

// Checks that LoadPlayerCharacters itself runs the repair: the record is stored swapped, and the
// state has to come out with each id in its proper slot.
TEST_F(DwellersManagerTest, TheLoadRepairsTheSlotsBeforeCopyingTheRecord) {
  PlayerProfile::playerItems = {Item("weapon_a", EquipType::Weapon), Item("cloth_a", EquipType::Cloth)};
  DwellerData r = Record("dweller_1");
  r.weaponEquippedUID = "cloth_a";
  r.clothEquippedUID = "weapon_a";
  PlayerProfile::playerDwellersData.dwellers = {r};
  roster->LoadPlayerCharacters();
  EXPECT_EQ(Dweller(1).WeaponEquippedUID, "weapon_a");
  EXPECT_EQ(Dweller(1).ClothEquippedUID, "cloth_a");
}

// Each track in its own room kind, caught up on the server clock.
TEST_F(DwellersManagerTest, TheCatchUpCompletesOrResumesEachTrackOnTheServerClock) {
  Room("gym", Types::TRAINING);
  Room("office", Types::ACCOUNT_OFFICE);
  Room("kitchen", Types::KITCHEN);
  Room("academy", Types::ARMOURER_ACADEMY);
  // COMPLETED was already finished in the record, ELAPSED_EQUALS_DURATION ran out exactly while
  // away, and ELAPSED_999_MS has only just begun.
  enum class State { COMPLETED, ELAPSED_EQUALS_DURATION, ELAPSED_999_MS };
  struct Case {
    const char* room;
    const char* finish;  // the server finish of a resource track
    State state;
  };
  std::vector<Case> cases;
  for (State s : {State::COMPLETED, State::ELAPSED_EQUALS_DURATION, State::ELAPSED_999_MS}) {
    cases.push_back({"gym", "", s});
    cases.push_back({"office", "finishAccountTrainingDweller", s});
    cases.push_back({"kitchen", "finishFoodTrainingDweller", s});
    cases.push_back({"academy", "finishGunpowderTrainingDweller", s});
  }
  // In seconds, against timestamps in milliseconds: the training that just ran out started 120 *
  // 1000 = 120000 ms ago.
  constexpr int kDuration = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " " + std::to_string(static_cast<int>(c.state)));
    // The fake cloud keeps its calls across the loop, so they are cleared for Finishes() to count
    // this case alone.
    cloud->calls.clear();
    DwellerData r = Record("dweller_1", c.room);
    const bool completed = c.state == State::COMPLETED;
    // The server clock runs on with the frames: start from where it stands now.
    const int64_t start =
        ServerClock::Now() - (c.state == State::ELAPSED_EQUALS_DURATION ? kDuration * 1000 : 999);
    const std::string room = c.room;
    // Only the track that belongs to the room is filled; the other three keep the defaults of the
    // record.
    if (room == "gym") {
      r.trainingWasCompleted = completed;
      r.isTraining = !completed;
      r.timestampStartTraining = start;
      r.trainingDuration = kDuration;
    } else if (room == "office") {
      r.accountTrainingWasCompleted = completed;
      r.isAccountTraining = !completed;
      r.timestampStartAccountTraining = start;
      r.accountTrainingDuration = kDuration;
    } else if (room == "kitchen") {
      r.foodTrainingWasCompleted = completed;
      r.isFoodTraining = !completed;
      r.timestampStartFoodTraining = start;
      r.foodTrainingDuration = kDuration;
    } else {
      r.gunpowderTrainingWasCompleted = completed;
      r.isGunpowderTraining = !completed;
      r.timestampStartGunpowderTraining = start;
      r.gunpowderTrainingDuration = kDuration;
    }
    PlayerProfile::playerDwellersData.dwellers = {r};
    roster->LoadPlayerCharacters();
    // A maximum gone stale: the catch-up refreshes both the record's and the character's.
    CharacterBase* character = roster->GetCharacterBasedOnUID("dweller_1");
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->health(), nullptr);
    // Deliberately wrong. The expected 100 can then come only from the catch-up writing the
    // maximum of the level 1 row to the character.
    character->health()->set_MaxHealth(1);
    roster->LoadCharactersActions();
    Run();

    const UnitInfoData& d = Dweller(1);
    // A training whose elapsed time equals its duration counts as done; the limit is inclusive.
    const bool done = c.state != State::ELAPSED_999_MS;
    if (room == "gym") {
      EXPECT_EQ(d.TrainingWasCompleted, done);
      EXPECT_EQ(d.IsTraining, !done);
      if (c.state == State::ELAPSED_EQUALS_DURATION) {
        EXPECT_FALSE(d.CanTrainAgain);
        EXPECT_EQ(d.TimestampStartTraining, 0);
      }
      EXPECT_FLOAT_EQ(d.TrainingRemainingTime, done ? 0.0f : static_cast<float>(kDuration));  // 999 ms count as 0 s
      EXPECT_EQ(d.MaxHealth, 100);  // the fighter level's row, whatever the track
      EXPECT_FLOAT_EQ(character->health()->MaxHealth(), 100);
      // The fighter track ends without a finish call to the server, even when it ran out while
      // away.
      EXPECT_EQ(Finishes(), std::vector<std::string>{});
      continue;
    }
    const bool wasCompleted = room == "office" ? d.AccountTrainingWasCompleted
                              : room == "kitchen" ? d.FoodTrainingWasCompleted
                                                  : d.GunpowderTrainingWasCompleted;
    const bool training = room == "office" ? d.IsAccountTraining
                          : room == "kitchen" ? d.IsFoodTraining
                                              : d.IsGunpowderTraining;
    const float remaining = room == "office" ? d.AccountTrainingRemainingTime
                            : room == "kitchen" ? d.FoodTrainingRemainingTime
                                                : d.GunpowderTrainingRemainingTime;
    EXPECT_EQ(wasCompleted, done);
    EXPECT_EQ(training, !done);
    EXPECT_FLOAT_EQ(remaining, done ? 0.0f : static_cast<float>(kDuration));
    // Only a training that ended while away is finished on the server, once.
    const std::vector<std::string> expected =
        c.state == State::ELAPSED_EQUALS_DURATION ? std::vector<std::string>{c.finish} : std::vector<std::string>{};
    EXPECT_EQ(Finishes(), expected);
    // The fighter track does not belong to these rooms.
    EXPECT_FALSE(d.IsTraining || d.TrainingWasCompleted);
  }
}

TEST_F(DwellersManagerTest, ARoomKeepsOnlyItsOwnTrackAndProductionRoomsSetTheWork) {
  Room("kitchen", Types::KITCHEN);
  // 3 of 10 in stock leaves room to produce, so the dweller works. The next room holds 10 of 10,
  // and its dweller stands idle.
  Room("farm", Types::PRODUCTION, Resources::FOOD, 3);
  Room("full_farm", Types::PRODUCTION, Resources::FOOD, 10);
  struct Case {
    const char* room;
    bool working;
  };
  for (const Case& c : std::vector<Case>{{"kitchen", false}, {"farm", true}, {"full_farm", false}}) {
    SCOPED_TRACE(c.room);
    DwellerData r = Record("dweller_1", c.room);
    // All four tracks are marked as running, whatever the room, so the checks show which ones the
    // room's kind clears. In the kitchen the food training stays, with 1 of its 60 seconds gone.
    r.isTraining = r.trainingWasCompleted = true;
    r.isAccountTraining = r.isGunpowderTraining = true;
    r.isFoodTraining = true;
    r.timestampStartFoodTraining = kNow - 1000;
    r.foodTrainingDuration = 60;
    PlayerProfile::playerDwellersData.dwellers = {r};
    roster->LoadPlayerCharacters();
    int resumed = 0;
    // Added after the characters are loaded and removed right after the catch-up, so it counts
    // only what LoadCharactersActions raises. It also refers to a local that ends with this pass
    // of the loop.
    GameEvents::OnResumeDwellerWorking.Add(this, [&](UnitInfoData&) { ++resumed; });
    roster->LoadCharactersActions();
    GameEvents::OnResumeDwellerWorking.RemoveAll(this);
    const UnitInfoData& d = Dweller(1);
    EXPECT_FALSE(d.IsTraining || d.TrainingWasCompleted || d.IsAccountTraining || d.IsGunpowderTraining);
    EXPECT_EQ(d.IsFoodTraining, std::string(c.room) == "kitchen");
    EXPECT_EQ(d.IsWorking, c.working);
    EXPECT_EQ(d.WorkingResource, c.working ? Resources::FOOD : Resources::NONE);
    EXPECT_EQ(resumed, c.working ? 1 : 0);
  }
}

TEST_F(DwellersManagerTest, ARescuedSurvivorStartsFromItsServerRecordAndOnlyNewOnesAreAnnounced) {
  PlayerProfile::playerDwellersData.dwellers = {Record("dweller_0")};
  roster->LoadPlayerCharacters();
  Dweller(2).Clean();
  std::string enteredRoom;
  // Appends instead of assigning, so entering a second dweller, or the same one twice, would show
  // in the string.
  DwellersManager::enterFirstRoom = [&](const std::string& uid, CharacterBase*) { enteredRoom += uid; };

  DwellerData survivor = Record("dweller_2", "zizeriz_module_0_0");
  survivor.health = 80;
  survivor.maxHealth = 100;  // the fighter row's, no outfit
  survivor.trainingLevel = 3;
  survivor.accountLevel = 2;
  survivor.power = 12;
  // One dweller already owned, one new, and one without a state record. Only the middle one may
  // join, be announced and enter the first room.
  roster->NewUnitsFromBattleReward({Record("dweller_0"), survivor, Record("dweller_55")});
  // Cleared here because the hook is static, refers to a local string, and is not among those the
  // fixture's destructor resets.
  DwellersManager::enterFirstRoom = nullptr;

  EXPECT_EQ(rescued, (std::vector<std::vector<std::string>>{{"dweller_2"}}));
  EXPECT_EQ(amountChanged, 1);
  EXPECT_EQ(enteredRoom, "dweller_2");
  const UnitInfoData& d = Dweller(2);
  // Compared through the record that the state would send back, so the survivor's values are shown
  // to survive the join and not just the copy.
  const DwellerData state = d.GetDwellerData();
  EXPECT_EQ(state.health, 80);
  EXPECT_EQ(state.maxHealth, 100);
  EXPECT_EQ(state.trainingLevel, 3);
  EXPECT_EQ(state.accountLevel, 2);
  EXPECT_EQ(state.power, 12);
  EXPECT_EQ(roster->AllDwellersUID, (std::vector<std::string>{"dweller_0", "dweller_2"}));
  ASSERT_NE(roster->GetCharacterBasedOnUID("dweller_2"), nullptr);
  EXPECT_EQ(roster->GetCharacterBasedOnUID("dweller_2")->_unitInfoData, roster->Dwellers[2]);

  // Nobody new still raises both events, with an empty list.
  roster->NewUnitsFromBattleReward({});
  EXPECT_EQ(rescued, (std::vector<std::vector<std::string>>{{"dweller_2"}, {}}));
  EXPECT_EQ(amountChanged, 2);
}

TEST_F(DwellersManagerTest, ARescuedSurvivorsRecordWithoutPowerTakesItsFighterRowsAsTheServerDoes) {
  // The final number of each row is its power: 25 at training level 1 and 40 at level 2.
  player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 25}, {"t2", 60, 0, 110, 12, 0, 40}};
  PlayerProfile::playerDwellersData.dwellers = {Record("dweller_0")};
  roster->LoadPlayerCharacters();
  struct Case {
    int dweller;
    int trainingLevel;
    int power;     // in the survivor's record
    int expected;  // in the state
  };
  // A record with power 0 takes the row of its training level, so level 2 gives 40. A power other
  // than 0 wins over the row, so 7 stays 7.
  const Case cases[] = {{1, 1, 0, 25}, {2, 2, 0, 40}, {3, 2, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dweller);
    DwellerData survivor = Record("dweller_" + std::to_string(c.dweller), "zizeriz_module_0_0");
    survivor.trainingLevel = c.trainingLevel;
    survivor.power = c.power;
    // Each case rescues a different dweller, because one who is already owned would be passed over
    // and keep its state.
    roster->NewUnitsFromBattleReward({survivor});
    EXPECT_EQ(Dweller(c.dweller).GetDwellerData().power, c.expected);
  }
}

}  // namespace
}  // namespace burrow
