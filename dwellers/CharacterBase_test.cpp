// A dweller's character: the values derived from its state and items, and its taps.

#include "dwellers/CharacterBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/Health.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {
namespace {

using Damage = ItemData::DamageType;

// Damage per second comes out as damage x 1000 / fireRate, so a larger fireRate means a slower
// weapon: 50 at 500 gives 100. Power stays at its default; the power test sets it afterwards.
ItemData Weapon(int damage, int fireRate, Damage type, int chemical = 0) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.Damage = damage;
  item.FireRate = fireRate;
  item.TypeDamage = type;
  item.ChemicalDamage = chemical;
  return item;
}

// The defense ends up in the wearer's maximum health: 20 on top of a row's 100 gives 120.
ItemData Outfit(float defense) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.Defense = defense;
  return item;
}

// The lookup hook and the two events are static and shared with other tests, so whatever the
// constructor hangs on them the destructor takes back.
class CharacterBaseTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  CharacterBaseTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Level 1 reads row 0 for its health and power and row 1 for its damage.
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}, {"t2", 60, 0, 150, 30, 0, 9}};
    // Reads `items` at the time of the call, so a test may add or change items after the fixture
    // is built. An id that isn't in the map comes back as nullopt, which is how the missing outfit
    // is played.
    ItemTemplateLookup::byInstanceId = [this](const std::string& id) -> std::optional<ItemData> {
      const auto it = items.find(id);
      return it == items.end() ? std::nullopt : std::optional<ItemData>(it->second);
    };
    GameEvents::OnCollectTrainingCompleted.Add(this, [this](std::string uid) { collected.push_back(uid); });
    CharacterBase::OnSelected.Add(this, [this](CharacterBase& c) { selected.push_back(c._unitInfoData->UID); });
  }
  // The handlers and the lookup capture `this`. Left in place they would be called on a destroyed
  // fixture by the next test that taps a character or looks up an item.
  ~CharacterBaseTest() override {
    GameEvents::OnCollectTrainingCompleted.RemoveAll(this);
    CharacterBase::OnSelected.RemoveAll(this);
    ItemTemplateLookup::byInstanceId = nullptr;
  }

  // Makes a dweller at training level 1 with no items worn. The data is attached after the
  // components are added, so a test can still change it before it calls LoadInfoData or
  // EquipBasedOnData.
  CharacterBase& Character(const std::string& uid, int fireRate = 1500) {
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    auto& character = object.AddComponent<CharacterBase>();
    character._unitInfoData = std::make_shared<UnitInfoData>();
    character._unitInfoData->UID = uid;
    character._unitInfoData->TrainingLevel = 1;
    character._unitInfoData->BaseData.InitialFireRate = fireRate;
    return character;
  }
  // Runs whole frames at 60 a second; the 0.5 rounds to the nearest frame instead of cutting off.
  // 0.2 s is 12 frames, 1.5 s is 90.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }
  // Time has to pass between Select and Release, because the length of the press decides whether
  // it counts as a tap. The default of 0.1 s is 6 frames, well under the limit.
  void Tap(CharacterBase& character, double held = 0.1) {
    character.Select();
    Seconds(held);
    character.Release();
  }

  PlayerData* player = nullptr;
  std::map<std::string, ItemData> items;
  std::vector<std::string> collected;
  std::vector<std::string> selected;
  engine::LogCapture log;
};

TEST_F(CharacterBaseTest, DamagePerSecondComesFromTheNextRowOrTheWornWeapon) {
  items["physical"] = Weapon(50, 500, Damage::PHYSICAL);
  items["no_rate"] = Weapon(50, 0, Damage::PHYSICAL);
  items["chemical"] = Weapon(50, 500, Damage::CHEMICAL, 4);
  items["none"] = Weapon(50, 500, Damage::NONE);
  struct Case {
    const char* name;
    int fireRate;        // the definition's
    std::string weapon;  // worn instance id
    int dps;
  };
  // With a weapon its own numbers replace the definition's: 50 x 1000 / 500 = 100, and for the
  // chemical one 4 x 1000 / 500 = 8, its plain damage of 50 left out. The two zero rates differ:
  // the definition's gives 0, a weapon's is taken as 1000 and gives 50.
  const std::vector<Case> cases = {
      {"no weapon: 30 x 1000 / 1500", 1500, "", 20},
      {"no weapon, fire rate 0", 0, "", 0},
      {"a weapon's own rate", 1500, "physical", 100},
      {"a weapon's rate 0 counts as 1000", 1500, "no_rate", 50},
      {"chemical: only its chemical damage", 1500, "chemical", 8},
      {"damage type NONE", 1500, "none", 0},
  };
  for (const Case& c : cases) {
    CharacterBase& character = Character("dweller_0", c.fireRate);
    character._unitInfoData->WeaponEquippedUID = c.weapon;
    character.EquipBasedOnData();
    EXPECT_EQ(character.GetDPS(), c.dps) << c.name;
    // Each round uses the uid dweller_0 again, so the old character goes at once and no two share
    // it.
    engine.DestroyImmediate(character.gameObject());
  }
}

TEST_F(CharacterBaseTest, AStoredMinusOneStartsAtTheRowsMaximumAndTheOutfitRaisesTheMaximum) {
  items["outfit"] = Outfit(20);
  struct Case {
    int stored;
    std::string cloth;
    int health, max;
  };
  // Only -1 means "not set yet". It starts at the row's 100 and not at the raised 120, while a
  // stored 0 stays 0, so a dweller without hit points is not healed by loading.
  for (const Case& c : std::vector<Case>{{-1, "outfit", 100, 120}, {-1, "", 100, 100}, {42, "outfit", 42, 120},
                                         {0, "", 0, 100}}) {
    CharacterBase& character = Character("dweller_0");
    character._unitInfoData->Health = c.stored;
    character._unitInfoData->ClothEquippedUID = c.cloth;
    character.LoadInfoData(false);
    EXPECT_EQ(character._unitInfoData->Health, c.health) << c.stored << c.cloth;
    EXPECT_EQ(character._unitInfoData->MaxHealth, c.max) << c.stored << c.cloth;
    // The Health component has to agree with the stored data after loading, both in current and in
    // maximum value.
    ASSERT_NE(character.health(), nullptr);
    EXPECT_FLOAT_EQ(character.health()->CurrentHealth(), static_cast<float>(c.health));
    EXPECT_FLOAT_EQ(character.health()->MaxHealth(), static_cast<float>(c.max));
    engine.DestroyImmediate(character.gameObject());
  }
  // An outfit id naming no item leaves the row's maximum, with its error line.
  CharacterBase& lost = Character("dweller_1");
  lost._unitInfoData->Health = -1;
  lost._unitInfoData->ClothEquippedUID = "gone";
  lost.LoadInfoData(false);
  EXPECT_EQ(lost._unitInfoData->MaxHealth, 100);
  EXPECT_TRUE(log.Contains("There isn't any Cloth item for instance id: 'gone'", engine::LogLevel::Error));
}

TEST_F(CharacterBaseTest, PowerAddsTheRowsAndTheWornItems) {
  items["weapon"] = Weapon(50, 500, Damage::PHYSICAL);
  items["weapon"].Power = 11;
  items["outfit"] = Outfit(20);
  items["outfit"].Power = 13;
  CharacterBase& character = Character("dweller_0");
  // Nothing worn: just the 7 of row 0. With both items it is 7 + 11 + 13 = 31, and that needs no
  // EquipBasedOnData, as the worn ids alone are enough.
  EXPECT_EQ(character.GetTotalPower(), 7);
  character._unitInfoData->WeaponEquippedUID = "weapon";
  character._unitInfoData->ClothEquippedUID = "outfit";
  EXPECT_EQ(character.GetTotalPower(), 31);
  character._unitInfoData->TrainingLevel = 2;
  character._unitInfoData->MaxHealth = 120;
  character.EquipBasedOnData();
  character.CalculatePower();
  // The 100 matches the worn weapon's damage per second (50 x 1000 / 500) and the 120 is the
  // maximum health set above, so 440. The items' own powers 11 and 13 play no part in this figure.
  EXPECT_EQ(character._unitInfoData->Power, 2 * (100 + 120));
}

TEST_F(CharacterBaseTest, OnlyAShortPressSelectsAndASecondTapDeselects) {
  CharacterBase& character = Character("dweller_0");
  // The limit lies between the two presses: 0.3 s is too long and changes nothing, 0.2 s selects.
  Tap(character, 0.3);
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(character.Selected());
  Tap(character, 0.2);
  EXPECT_EQ(selected, std::vector<std::string>{"dweller_0"});
  EXPECT_TRUE(character.Selected());
  Tap(character, 0.2);
  EXPECT_FALSE(character.Selected());
}

TEST_F(CharacterBaseTest, ACompletedTrainingIsCollectedInsteadOfSelectingThenTapsWaitTwoSeconds) {
  CharacterBase& character = Character("dweller_0");
  character._unitInfoData->TrainingWasCompleted = true;
  Tap(character);
  EXPECT_EQ(collected, std::vector<std::string>{"dweller_0"});
  EXPECT_TRUE(selected.empty());
  character._unitInfoData->TrainingWasCompleted = false;  // as the collection does
  Seconds(1.5);
  // Pressed 1.5 s after the collection, so still inside the lock. The refusal must not start the
  // lock anew, or the tap half a second later would be refused too.
  Tap(character);
  EXPECT_TRUE(log.Contains("<color=blue>Dweller</color> dweller_0 can't be selected yet!"));
  EXPECT_TRUE(selected.empty());
  Seconds(0.5);  // 2.1 s after the collection
  Tap(character);
  EXPECT_EQ(selected, std::vector<std::string>{"dweller_0"});
  // Still one entry: neither the refused tap nor the selecting one collected again.
  EXPECT_EQ(collected.size(), 1u);
}

TEST_F(CharacterBaseTest, TheTutorialsHooksDecideWhichDwellerReacts) {
  std::vector<CharacterBase*> characters;
  for (const char* uid : {"dweller_0", "dweller_1", "dweller_2"}) characters.push_back(&Character(uid));
  struct Case {
    void (CharacterBase::*hook)();
    std::vector<std::string> reacting;
  };
  // The cases run in this order on the same three characters, so each hook must replace what the
  // one before it set. FTUEResetState comes last to show that all three react again after the
  // restrictions.
  const std::vector<Case> cases = {
      {&CharacterBase::FTUEFirstDwellerSelectable, {"dweller_0"}},
      {&CharacterBase::FTUESecondDwellerSelectable, {"dweller_2"}},
      {&CharacterBase::FTUEEnableUnitForRecollection, {"dweller_1"}},
      {&CharacterBase::FTUEUnselectable, {}},
      {&CharacterBase::FTUEFirstTimeDwellerMovementSelection, {}},
      {&CharacterBase::FTUEResetState, {"dweller_0", "dweller_1", "dweller_2"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    selected.clear();
    for (CharacterBase* c : characters) {
      (c->*cases[i].hook)();
      // A tap on a selected character would deselect it and record nothing, so each one starts the
      // case deselected.
      c->Deselect();
      Tap(*c);
    }
    EXPECT_EQ(selected, cases[i].reacting) << "case " << i;
  }
}

TEST_F(CharacterBaseTest, LoadingTwiceStillStartsOneTrainingPerRestart) {
  std::vector<std::string> started;
  GameEvents::OnStartDwellerTraining.Add(this, [&](UnitInfoData& d) { started.push_back(d.UID); });
  engine.CreateObject("Trainings").AddComponent<DwellersTrainingManager>();
  CharacterBase& character = Character("dweller_0");
  CharacterBase& other = Character("dweller_1");
  // The second dweller listens as well, so the restart reaches it and it has to be ignored there
  // by uid.
  other.LoadInfoData(false);
  character.LoadInfoData(false);
  // The repeated load is the point of the test: it must not subscribe the character a second time.
  character.LoadInfoData(false);
  UnitInfoData& state = *character._unitInfoData;
  DwellersTrainingManager::OnRestartTraining.Invoke(state);
  // The handler holds a reference to the local `started`, so it has to be gone before the test
  // returns.
  GameEvents::OnStartDwellerTraining.RemoveAll(this);
  EXPECT_EQ(started, std::vector<std::string>{"dweller_0"});
  // Heard once: a second subscription would log the restart twice.
  const auto restarts = std::count_if(log.entries().begin(), log.entries().end(), [](const engine::LogEntry& e) {
    return e.text.find("RestartTrainingDweller 'dweller_0'") != std::string::npos;
  });
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(state.IsTraining);
  EXPECT_EQ(state.TrainingDuration, 60);  // the next row's
  EXPECT_FALSE(other._unitInfoData->IsTraining);
  // A training already running is not started again.
  started.clear();
  GameEvents::OnStartDwellerTraining.Add(this, [&](UnitInfoData& d) { started.push_back(d.UID); });
  DwellersTrainingManager::OnRestartTraining.Invoke(state);
  GameEvents::OnStartDwellerTraining.RemoveAll(this);
  EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace burrow
