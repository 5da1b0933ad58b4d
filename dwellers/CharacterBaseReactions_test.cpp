// A dweller character's reactions: taps and their locks, the tutorial's rules, moves, fighter
// trainings, the level-up effect, the squad's return, battle reports and equipment changes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerMoodData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/CharacterHUDsTesting.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using AnimState = CharacterZizerizAnimationController::CharacterZizerizState;

// The defence is added to the maximum health of whoever wears it, so Outfit(20) on the row of 150
// gives 170.
ItemData Outfit(float defense) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.Defense = defense;
  return item;
}

// The fire rate equals the InitialFireRate given in Character, so the damage enters the expected
// power unscaled: 70 damage and 100 health at level 1 give 170.
ItemData Weapon(int damage) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.TypeDamage = ItemData::DamageType::PHYSICAL;
  item.Damage = damage;
  item.FireRate = 1000;
  return item;
}

// Builds a small shelter with a player, one room of each kind and an item table, and records what
// the characters announce. The hooks and events are static and hold this fixture, so the
// destructor has to take back everything the constructor installs.
class CharacterReactionsTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  CharacterReactionsTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Tests start outside the tutorial; those that need it switch this back to false.
    player->SetFTUEWasCompleted(true);
    // Level 1 reads row 0 for its health (100), level 2 row 1 (150).
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}, {"t2", 90, 0, 150, 30, 0, 9},
                                               {"t3", 120, 0, 200, 40, 0, 11}};
    // An unknown or empty id gives no item, so a dweller with nothing equipped needs no special
    // setup. Items are looked up at the time of the call, so tests may fill the table after this.
    ItemTemplateLookup::byInstanceId = [this](const std::string& id) -> std::optional<ItemData> {
      const auto it = items.find(id);
      return it == items.end() ? std::nullopt : std::optional<ItemData>(it->second);
    };
    // Each room points to its kind through an id of its own, for example "gym" to "kind_gym". The
    // tests use "nowhere" as a room that is missing here on purpose.
    for (const auto& [uid, type] : std::map<std::string, Types>{{"barracks", Types::BARRACKS},
                                                                {"gym", Types::TRAINING},
                                                                {"office", Types::ACCOUNT_OFFICE},
                                                                {"kitchen", Types::KITCHEN},
                                                                {"armoury", Types::ARMOURER_ACADEMY},
                                                                {"farm", Types::PRODUCTION}}) {
      auto kind = std::make_shared<ZizerizModuleSettingData>();
      kind->UID = "kind_" + uid;
      kind->Type = type;
      kinds[kind->UID] = kind;
      rooms[uid].UID = uid;
      rooms[uid].SettingsDataUID = kind->UID;
    }
    // Null for an unknown room leads the character into its "no room" path, where the training
    // flags stay untouched.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      const auto it = rooms.find(uid);
      return it == rooms.end() ? nullptr : &it->second;
    };
    DwellersManager::findRoomKind = [this](const std::string& uid) -> std::shared_ptr<ZizerizModuleSettingData> {
      const auto it = kinds.find(uid);
      return it == kinds.end() ? nullptr : it->second;
    };
    // The four kinds of report go into one list with a prefix, so a single comparison checks what
    // was raised, for whom and in which order.
    GameEvents::OnCollectTrainingCompleted.Add(this, [this](std::string uid) { told.push_back("fighter " + uid); });
    GameEvents::OnCollectDwellerMood.Add(this, [this](std::string uid) { told.push_back("mood " + uid); });
    GameEvents::OnRecollectTrainingCompleted.Add(this, [this](UnitInfoData& d) { told.push_back("recollect " + d.UID); });
    GameEvents::OnDwellerDeadOnBattle.Add(this, [this](UnitInfoData& d) { told.push_back("dead " + d.UID); });
    // Reads the state of the selected character, so a character tapped in these tests must have
    // one.
    CharacterBase::OnSelected.Add(this, [this](CharacterBase& c) { selected.push_back(c._unitInfoData->UID); });
  }
  // The lambdas hold this fixture; left in place they would be called by the next test after it is
  // gone. Resetting the three lookups also returns the code to its "hook unset" state.
  ~CharacterReactionsTest() override {
    GameEvents::OnCollectTrainingCompleted.RemoveAll(this);
    GameEvents::OnCollectDwellerMood.RemoveAll(this);
    GameEvents::OnRecollectTrainingCompleted.RemoveAll(this);
    GameEvents::OnDwellerDeadOnBattle.RemoveAll(this);
    CharacterBase::OnSelected.RemoveAll(this);
    DwellersManager::findRoom = nullptr;
    DwellersManager::findRoomKind = nullptr;
    ItemTemplateLookup::byInstanceId = nullptr;
  }

  // A character as the scene makes one: hit points, in-room behaviour, HUDs and a model rig.
  CharacterBase& Character(const std::string& uid, const std::string& room = "barracks") {
    // Hit points, the in-room behaviour and the HUDs go on the object before CharacterBase, so
    // they are there to be found when it subscribes.
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    object.AddComponent<CharacterZizerizAnimationController>();
    testing::AddTrainingHUD<CharacterZizerizTrainingHUD>(object);
    testing::AddTrainingHUD<CharacterZizerizAccountTrainingHUD>(object);
    testing::AddTrainingHUD<CharacterZizerizFoodTrainingHUD>(object);
    testing::AddTrainingHUD<CharacterZizerizGunpowderTrainingHUD>(object);
    // The model is a child object with the outline on it, which is what Outline reads.
    engine::GameObject& model = engine.CreateObject(uid + " model");
    model.SetParent(&object);
    model.AddComponent<CharacterModelBase>();
    auto& character = object.AddComponent<CharacterBase>();
    // Each character gets a fresh state of its own at training level 1, in the barracks unless the
    // test names another room.
    character._unitInfoData = std::make_shared<UnitInfoData>();
    character._unitInfoData->UID = uid;
    character._unitInfoData->TrainingLevel = 1;
    character._unitInfoData->ModuleUID = room;
    character._unitInfoData->BaseData.InitialFireRate = 1000;
    return character;
  }
  // Dereferences without a test, so it is meant for objects made by Character, which carry this
  // HUD.
  static CharacterZizerizTrainingHUD& FighterHUD(CharacterBase& c) {
    return *c.gameObject().GetComponent<CharacterZizerizTrainingHUD>();
  }
  // A training HUD's look: canvas, progress, collect button.
  template <class HUD>
  static std::string Look(CharacterBase& c) {
    // The three parts are fixed in place, so "canvas - collect" means the canvas and the collect
    // button show but no progress bar does.
    const HUD& hud = *c.gameObject().GetComponent<HUD>();
    return std::string(hud.CanvasShown() ? "canvas" : "-") + (hud.ProgressShown() ? " progress" : " -") +
           (hud.RecollectShown() ? " collect" : " -");
  }
  // A character without a model counts as having no outline.
  static bool Outline(const CharacterBase& c) { return c.ModelBase() && c.ModelBase()->OutlineShown(); }
  // Steps whole frames of a sixtieth of a second. Adding 0.5 rounds to the nearest frame instead
  // of cutting off, so 0.1 s gives 6 frames and 4.8 s gives 288.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }
  // The press lasts 6 frames, short enough to count as a tap. With the game clock running, that
  // time also moves locks and waits along a little.
  void Tap(CharacterBase& character) {
    character.Select();
    Seconds(0.1);
    character.Release();
  }

  PlayerData* player = nullptr;
  // Tests fill this by hand; the lookup hook reads it for outfits and weapons.
  std::map<std::string, ItemData> items;
  std::map<std::string, std::shared_ptr<ZizerizModuleSettingData>> kinds;
  std::map<std::string, ZizerizModuleData> rooms;
  // Reports of collecting and dying, each written as a prefix and a dweller id.
  std::vector<std::string> told;
  // Ids in the order in which OnSelected was raised. A tap that turns the outline off is listed
  // here too.
  std::vector<std::string> selected;
  engine::LogCapture log;
};

// ---- taps

TEST_F(CharacterReactionsTest, ATapCollectsEveryFinishedTrackInOrderThenTheLockCountsGameTime) {
  // The three resource managers must exist for their tracks to be collected. There is no manager
  // for the fighter track, so its event is all that is seen of it.
  auto& account = engine.CreateObject("Account").AddComponent<DwellersTrainingAccountManager>();
  engine.CreateObject("Food").AddComponent<DwellersTrainingFoodManager>();
  engine.CreateObject("Gunpowder").AddComponent<DwellersTrainingGunpowderManager>();
  (void)account;
  // Only the fighter track raises an event that is recorded, so even "all four" expects a single
  // entry. The resource tracks are judged by their flags.
  struct Case {
    const char* name;
    bool fighter, accountDone, food, gunpowder;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"fighter only", true, false, false, false, {"fighter dweller_0"}},
      {"account only", false, true, false, false, {}},
      {"all four", true, true, true, true, {"fighter dweller_0"}},
      {"gunpowder only", false, false, false, true, {}},
  };
  for (const Case& c : cases) {
    told.clear();
    selected.clear();
    // A fresh character for each case, because the lock of the last one would otherwise still
    // hold.
    CharacterBase& character = Character("dweller_0");
    UnitInfoData& state = *character._unitInfoData;
    state.TrainingWasCompleted = c.fighter;
    state.AccountTrainingWasCompleted = c.accountDone;
    state.FoodTrainingWasCompleted = c.food;
    state.GunpowderTrainingWasCompleted = c.gunpowder;
    Tap(character);
    EXPECT_EQ(told, c.told) << c.name;
    EXPECT_TRUE(selected.empty()) << c.name;
    EXPECT_FALSE(character.Selected()) << c.name;
    // The managers have already cleared their flags by the time the tap returns.
    EXPECT_FALSE(state.AccountTrainingWasCompleted || state.FoodTrainingWasCompleted ||
                 state.GunpowderTrainingWasCompleted)
        << c.name;
    // Nothing in this test clears the fighter flag, and with it still set the later taps would
    // collect again instead of selecting.
    state.TrainingWasCompleted = false;
    // The lock stands still while game time does: 3 s of real time change nothing.
    engine.set_timeScale(0);
    Seconds(3);
    engine.set_timeScale(1);
    // The clock runs again for this tap, but its 0.1 s is not enough to end the lock, so nothing
    // is selected.
    Tap(character);
    EXPECT_TRUE(selected.empty()) << c.name;
    // Two seconds of game time outlast the lock, and with no training left to collect the tap goes
    // through to selection.
    Seconds(2);
    Tap(character);
    EXPECT_EQ(selected, std::vector<std::string>{"dweller_0"}) << c.name;
    engine.DestroyImmediate(character.gameObject());
  }
}

TEST_F(CharacterReactionsTest, ACollectableMoodIsCollectedInsteadOfSelectingOutsideTheTutorialOnly) {
  auto& moods = engine.CreateObject("Moods").AddComponent<MoodDwellersManager>();
  // Makes a mood record with a state of its own; the lookup goes by the dweller's id, so it need
  // not be the character's record.
  const auto mood = [](const char* uid, bool collectable) {
    auto dweller = std::make_shared<UnitInfoData>();
    dweller->UID = uid;
    auto record = std::make_shared<DwellerMoodData>(DwellerMoodData{dweller});
    record->IsCollectable = collectable;
    return record;
  };
  // Another dweller's mood stands first and a second record of dweller_0 is not collectable. The
  // lookup must therefore match the id and still find the record that can be collected.
  moods._data.dwellersMood = {mood("dweller_1", true), mood("dweller_0", true), mood("dweller_0", false)};
  CharacterBase& character = Character("dweller_0");
  CharacterBase& other = Character("dweller_2");
  Tap(character);
  // dweller_2 has no mood record, so its tap selects as usual.
  Tap(other);
  EXPECT_EQ(told, std::vector<std::string>{"mood dweller_0"});
  EXPECT_EQ(selected, std::vector<std::string>{"dweller_2"});
  // No lock after a mood: the next tap with the tutorial running selects.
  told.clear();
  // The mood is still collectable, but with the tutorial in progress MoodForCollection answers
  // false and the tap selects.
  player->SetFTUEWasCompleted(false);
  Tap(character);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(selected, (std::vector<std::string>{"dweller_2", "dweller_0"}));
}

TEST_F(CharacterReactionsTest, ARunningDwellerIgnoresTapsEvenWithAFinishedTraining) {
  CharacterBase& character = Character("dweller_0");
  auto* behaviour = character.gameObject().GetComponent<CharacterZizerizAnimationController>();
  character._unitInfoData->TrainingWasCompleted = true;
  // Running is tested before collecting, so the finished training must still be there after this
  // tap.
  behaviour->set_CurrentState(AnimState::RUNNING);
  Tap(character);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(log.Contains("Character <b>dweller_0</b> is <color=magenta>Running</color>, wait until change its "
                           "current state to select it"));
  behaviour->set_CurrentState(AnimState::WALKING);
  // The same training is collected as soon as the dweller walks, which shows that the refused tap
  // neither used it up nor set a lock.
  Tap(character);
  EXPECT_EQ(told, std::vector<std::string>{"fighter dweller_0"});
}

TEST_F(CharacterReactionsTest, ASelectingTapFlipsTheOutlineAndAnotherSelectedDwellerTurnsItOff) {
  CharacterBase& first = Character("dweller_0");
  CharacterBase& second = Character("dweller_1");
  Tap(first);
  EXPECT_TRUE(first.Selected());
  EXPECT_TRUE(Outline(first));
  // The second dweller's OnSelected makes the first one drop its outline, while the second ignores
  // its own event and switches on.
  Tap(second);
  EXPECT_FALSE(first.Selected());
  EXPECT_FALSE(Outline(first));
  EXPECT_TRUE(Outline(second));
  // A repeated tap on the same dweller flips the outline off again.
  Tap(second);
  EXPECT_FALSE(Outline(second));
}

TEST_F(CharacterReactionsTest, OverlaysAndViewsDeselectOrBlockTaps) {
  ZizerizModuleData room;
  // Stands in as an argument; the handlers deselect whatever room they are given.
  struct Case {
    const char* name;
    std::function<void()> raise;
  };
  // Each entry raises one event that must drop both the selection and the outline, whatever
  // arguments come with it.
  const std::vector<Case> deselecting = {
      {"room selected", [&] { GameEvents::OnSelectZizerizModule.Invoke(room); }},
      {"world view", [] { GameEvents::OnGlobalView.Invoke(); }},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }},
      {"inventory for a dweller", [] { GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_9"); }},
      {"room full", [&] { GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Invoke(room); }},
      {"missions pop-up", [] { MissionsEvents::OnOpenPopup.Invoke(); }},
      {"inventory opened", [] { InventoryEvents::OnOpen.Invoke(); }},
  };
  CharacterBase& character = Character("dweller_0");
  for (const Case& c : deselecting) {
    // A tap on a selected dweller would switch it off, so it is tapped only when needed. After
    // each event it is deselected, and the next entry selects it again.
    if (!character.Selected()) Tap(character);
    ASSERT_TRUE(character.Selected()) << c.name;
    c.raise();
    EXPECT_FALSE(character.Selected()) << c.name;
    EXPECT_FALSE(Outline(character)) << c.name;
  }
  // A help overlay, an upgrade sheet or a turn of the shelter holds taps off until it ends.
  const std::vector<std::pair<engine::Event<>*, engine::Event<>*>> blocking = {
      {&GameEvents::HelpMessageOpened, &GameEvents::HelpMessageClosed},
      {&GameEvents::OnZizerizUpgradeOptionSelected, &GameEvents::OnZizerizUpgradeOptionClosed},
      {&GameEvents::OnStartZizerizRotation, &GameEvents::OnEndZizerizRotation},
  };
  // Each pair is tried both ways: the tap between opening and closing must do nothing, and the one
  // after closing must select.
  for (const auto& [open, close] : blocking) {
    selected.clear();
    open->Invoke();
    Tap(character);
    EXPECT_TRUE(selected.empty());
    close->Invoke();
    Tap(character);
    EXPECT_EQ(selected.size(), 1u);
    // Starts the next pair with the outline off, since the taps flip it.
    character.Deselect();
  }
  // Under a tutorial rule the end of a turn does not make it selectable.
  character.FTUEUnselectable();
  // The turn's end calls SelectableUnlessTutorial, which leaves the block in place because the
  // rule is still set.
  GameEvents::OnStartZizerizRotation.Invoke();
  GameEvents::OnEndZizerizRotation.Invoke();
  EXPECT_FALSE(character.Selectable());
}

// ---- the tutorial

TEST_F(CharacterReactionsTest, DuringTheFirstDwellerStepOnlyItReactsAndItsTapCompletesTheStep) {
  // Three dwellers with the same listener setup show that the rule tells them apart by id, not by
  // how they were set up.
  std::vector<CharacterBase*> characters;
  std::vector<FTUEElementListener*> listeners;
  for (const char* uid : {"dweller_0", "dweller_1", "dweller_2"}) {
    CharacterBase& c = Character(uid);
    characters.push_back(&c);
    std::vector<FTUEElementListener::FTUEEvent> rows;
    // Ties the step to the hook that runs when the step is applied. FTUEUnselectable, passed
    // below, stands for the steps that have no row.
    rows.push_back(FTUEElementListener::Row(FTUEStep::SELECT_DWELLER_TO_MOVE_FIRST_TIME, c,
                                            &CharacterBase::FTUEFirstDwellerSelectable));
    listeners.push_back(&FTUEElementListener::Add(c, std::move(rows), &CharacterBase::FTUEUnselectable, nullptr));
  }
  // The tutorial has to be in progress before the step is applied; the fixture starts with it
  // completed.
  player->SetFTUEWasCompleted(false);
  TutorialState::OnStepApplied.Invoke(FTUEStep::SELECT_DWELLER_TO_MOVE_FIRST_TIME);
  int stepsCompleted = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&] { ++stepsCompleted; });
  // The two wrong dwellers are tapped first, while the rule still holds. Release returns on
  // _isSelectable, so they neither select nor complete the step.
  Tap(*characters[2]);
  Tap(*characters[1]);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(stepsCompleted, 0);
  // The pointer shows over the dweller that can be tapped and not over its neighbour.
  EXPECT_TRUE(listeners[0]->shouldBeVisible());
  EXPECT_FALSE(listeners[1]->shouldBeVisible());
  Tap(*characters[0]);
  EXPECT_EQ(selected, std::vector<std::string>{"dweller_0"});
  // The accepted tap told the listener, which completed the step exactly once.
  EXPECT_EQ(stepsCompleted, 1);
  // The completed step lifted the rule from all three.
  for (CharacterBase* c : characters) {
    // Deselecting first makes each following tap switch its dweller on.
    c->Deselect();
    Tap(*c);
  }
  // dweller_0 appears twice: once for the tap that completed the step and once from the loop after
  // the rule was lifted.
  EXPECT_EQ(selected, (std::vector<std::string>{"dweller_0", "dweller_0", "dweller_1", "dweller_2"}));
  EXPECT_EQ(stepsCompleted, 1);  // no rule set: taps report nothing
  // The fixture does not clean up this event, and the lambda refers to a counter local to this
  // test.
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

TEST_F(CharacterReactionsTest, EachTutorialHookPutsThePointerOverItsDweller) {
  struct Case {
    // A pointer to member lets one loop drive hooks that share the same signature.
    void (CharacterBase::*hook)();
    const char* pointerOver;  // "-": pointers left as they were
  };
  const std::vector<Case> cases = {
      {&CharacterBase::FTUEFirstDwellerSelectable, "dweller_0"},
      {&CharacterBase::FTUESecondDwellerSelectable, "dweller_2"},
      {&CharacterBase::FTUEEnableUnitForRecollection, "dweller_1"},
      {&CharacterBase::FTUEFirstTimeDwellerMovementSelection, "dweller_0"},
      {&CharacterBase::FTUESecondTimeDwellerMovementSelection, "dweller_2"},
      {&CharacterBase::FTUEUnselectable, "-"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (const char* uid : {"dweller_0", "dweller_1", "dweller_2"}) {
      CharacterBase& c = Character(uid);
      // The listener has no rows, so the hook called by hand is the one thing that can move its
      // pointer.
      auto& listener = FTUEElementListener::Add(c, {}, &CharacterBase::FTUEUnselectable, nullptr);
      (c.*cases[i].hook)();
      const std::string expected = cases[i].pointerOver;
      // The named dweller shows the pointer and the others are told to hide it. For "-" neither
      // happens, because FTUEUnselectable does not touch the listener.
      EXPECT_EQ(listener.shouldBeVisible(), expected == uid) << "case " << i << " " << uid;
      EXPECT_EQ(listener.hiddenFromOutside(), expected != "-" && expected != uid) << "case " << i << " " << uid;
      engine.DestroyImmediate(c.gameObject());
    }
  }
}

TEST_F(CharacterReactionsTest, TheTutorialsEndHidesThePointerAndFreesEveryone) {
  CharacterBase& character = Character("dweller_1");
  engine::GameObject& pointer = engine.CreateObject("pointer");
  // Set by hand, as a scene would do, so that FTUEResetState has a pointer object to switch off.
  character._FTUEIndicator = pointer.ref();
  character.FTUEFirstDwellerSelectable();
  // The first-dweller rule allows dweller_0, so dweller_1 is blocked here and has something to be
  // freed from.
  EXPECT_FALSE(character.Selectable());
  TutorialState::OnCompleted.Invoke();
  EXPECT_TRUE(character.Selectable());
  EXPECT_FALSE(pointer.activeSelf());
}

TEST_F(CharacterReactionsTest, TheTutorialGateOfTheObjectRefusesTapsOutsideItsSteps) {
  CharacterBase& character = Character("dweller_0");
  engine::GameObject& object = character.gameObject();
  // Inactive while it is being rebuilt, so the new character starts up only once the gate and its
  // state are in place.
  object.SetActive(false);
  auto& gate = object.AddComponent<FTUEUseAllowed>();
  gate._stepsAllowed = {FTUEStep::SELECT_DWELLER_INVENTORY};
  // The character made by the helper started without a gate, so it is replaced by one that finds
  // the gate on its object.
  engine.DestroyImmediate(character);
  CharacterBase& gated = object.AddComponent<CharacterBase>();
  gated._unitInfoData = std::make_shared<UnitInfoData>();
  gated._unitInfoData->UID = "dweller_0";
  gated._unitInfoData->TrainingWasCompleted = true;
  object.SetActive(true);
  // A step that is not in the allowed list, although its name looks much like the one that is.
  FTUEStep step = FTUEStep::SELECT_DWELLER_TO_INVENTORY;
  TutorialState::currentStep = [&step] { return step; };
  player->SetFTUEWasCompleted(false);
  // The gate stands before the collecting, so even a finished training stays where it is.
  Tap(gated);
  EXPECT_TRUE(told.empty());
  step = FTUEStep::SELECT_DWELLER_INVENTORY;
  // The allowed step lets the same tap collect. The hook is cleared right after it because it
  // refers to the local variable step.
  Tap(gated);
  TutorialState::currentStep = nullptr;
  EXPECT_EQ(told, std::vector<std::string>{"fighter dweller_0"});
}

// ---- moves

TEST_F(CharacterReactionsTest, AMoveDeselectsEveryoneAndOnlyTheMovedOneWaitsForItsExitFromTheRoom) {
  std::vector<CharacterBase*> characters;
  for (const char* uid : {"dweller_0", "dweller_1", "dweller_2"}) characters.push_back(&Character(uid));
  Tap(*characters[0]);  // not the one that moves
  ASSERT_TRUE(characters[0]->Selected());
  // The move is announced for dweller_1, yet the outline of dweller_0 has to go as well. The loop
  // checks that nobody is left selected.
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("dweller_1", "barracks", "gym");
  for (CharacterBase* c : characters) {
    EXPECT_FALSE(c->Selected()) << c->gameObject().name();
    EXPECT_FALSE(Outline(*c)) << c->gameObject().name();
  }
  // Only the moving dweller is blocked while it is on its way.
  EXPECT_TRUE(characters[0]->Selectable());
  EXPECT_FALSE(characters[1]->Selectable());
  EXPECT_TRUE(characters[2]->Selectable());
  // Another dweller's exit changes nothing; its own frees it.
  GameEvents::OnCharacterAnimationExitModule.Invoke(*characters[2]->_unitInfoData, "gym", "barracks");
  EXPECT_FALSE(characters[1]->Selectable());
  // Its own exit, matched by the id in the state, makes it selectable again.
  GameEvents::OnCharacterAnimationExitModule.Invoke(*characters[1]->_unitInfoData, "barracks", "gym");
  EXPECT_TRUE(characters[1]->Selectable());
}

TEST_F(CharacterReactionsTest, ACancelledMoveOrSelectionDeselectsThatDwellerOnly) {
  CharacterBase& first = Character("dweller_0");
  CharacterBase& second = Character("dweller_1");
  // Both events lead to the same handler, so they are put through the same steps.
  for (engine::Event<UnitInfoData&>* cancel : {&GameEvents::OnCancelDwellerMovement, &GameEvents::OnCancelCharacterSelection}) {
    Tap(first);
    ASSERT_TRUE(first.Selected());
    // A copy is enough to show that the handler compares ids and not the addresses of the states.
    UnitInfoData other = *second._unitInfoData;
    cancel->Invoke(other);
    EXPECT_TRUE(first.Selected());
    cancel->Invoke(*first._unitInfoData);
    EXPECT_FALSE(first.Selected());
  }
}

// ---- fighter training

TEST_F(CharacterReactionsTest, StartingATrainingShowsItsProgressOnTheHUD) {
  // StartTraining takes its duration from the settings through this manager.
  engine.CreateObject("Trainings").AddComponent<DwellersTrainingManager>();
  CharacterBase& character = Character("dweller_0", "gym");
  character.StartTraining();
  EXPECT_EQ(character._unitInfoData->TrainingDuration, 90);  // the next row's
  EXPECT_EQ(Look<CharacterZizerizTrainingHUD>(character), "canvas progress -");
  // Starting a fighter training leaves the food HUD as it was, without even its canvas.
  EXPECT_EQ(Look<CharacterZizerizFoodTrainingHUD>(character), "- - -");
}

TEST_F(CharacterReactionsTest, CollectingRaisesTheMaximumByTheNewRowAndTheOutfitButKeepsTheHitPoints) {
  engine.CreateObject("Trainings").AddComponent<DwellersTrainingManager>();
  items["outfit"] = Outfit(20);
  // The maximum is the new level's row plus the outfit: level 1 to 2 with the outfit gives 150 +
  // 20 = 170, and level 2 to 3 without one gives 200. Level 0 also ends at 2, so it is treated
  // like level 1.
  struct Case {
    int level;
    std::string cloth;
    int newLevel, max;
  };
  for (const Case& c : std::vector<Case>{{1, "outfit", 2, 170}, {1, "", 2, 150}, {2, "", 3, 200}, {0, "", 2, 150}}) {
    told.clear();
    CharacterBase& character = Character("dweller_0", "gym");
    UnitInfoData& state = *character._unitInfoData;
    state.TrainingLevel = c.level;
    state.Health = 37;
    state.ClothEquippedUID = c.cloth;
    // Loading puts the outfit on the character, and collecting adds its defence from there rather
    // than from the id in the state.
    character.LoadInfoData(false);
    state.TrainingWasCompleted = true;
    state.TrainingDuration = 60;
    state.TimestampStartTraining = 1234;
    FighterHUD(character).ShowTrainingRecollection();
    // Raising the HUD's event does what a press of the collect button would do.
    FighterHUD(character).OnRecollect.Invoke();
    EXPECT_EQ(state.TrainingLevel, c.newLevel) << c.level << c.cloth;
    EXPECT_EQ(state.MaxHealth, c.max) << c.level << c.cloth;
    EXPECT_FLOAT_EQ(character.health()->MaxHealth(), static_cast<float>(c.max));
    // The maximum rose while the current hit points stayed at 37, on the component as well as in
    // the state.
    EXPECT_FLOAT_EQ(character.health()->CurrentHealth(), 37.0f);
    EXPECT_EQ(state.Health, 37);
    EXPECT_FALSE(state.TrainingWasCompleted);
    EXPECT_EQ(state.TrainingDuration, 0);
    EXPECT_EQ(state.TimestampStartTraining, 0);
    EXPECT_FALSE(FighterHUD(character).RecollectShown());
    EXPECT_EQ(told, std::vector<std::string>{"recollect dweller_0"});
    // Nothing is left to collect a second time.
    FighterHUD(character).OnRecollect.Invoke();
    EXPECT_EQ(state.TrainingLevel, c.newLevel);
    EXPECT_EQ(told.size(), 1u);
    engine.DestroyImmediate(character.gameObject());
  }
  // A training still running is not collected.
  CharacterBase& running = Character("dweller_1", "gym");
  // Both flags at once is the case that IsTraining has to catch: a completed flag alone is not
  // enough to collect.
  running._unitInfoData->TrainingWasCompleted = true;
  running._unitInfoData->IsTraining = true;
  FighterHUD(running).OnRecollect.Invoke();
  EXPECT_EQ(running._unitInfoData->TrainingLevel, 1);
}

TEST_F(CharacterReactionsTest, AResumedTrainingGoesToTheHUDOfItsRoomsKind) {
  // The last four fields are the looks expected of the HUDs, in the order fighter, account, food,
  // gunpowder.
  struct Case {
    std::string room;
    bool completed;  // ResumeTrainingCompleted, else ResumeTraining
    bool stateCleared;  // the fighter track ends: neither running nor to be collected
    std::string fighter, account, food, gunpowder;
  };
  // Resuming sets up all four HUDs, so each shows at least its canvas even when its track has
  // nothing to offer.
  const std::string init = "canvas - -";
  const std::string done = "canvas - collect";
  const std::vector<Case> cases = {
      {"gym", false, false, "canvas progress -", init, init, init},
      {"office", false, true, init, init, init, init},
      {"farm", false, true, init, init, init, init},
      {"nowhere", false, false, init, init, init, init},
      {"gym", true, false, done, init, init, init},
      {"office", true, false, init, done, init, init},
      {"kitchen", true, false, init, init, done, init},
      {"armoury", true, false, init, init, init, done},
      {"farm", true, true, init, init, init, init},
      {"nowhere", true, false, init, init, init, init},
  };
  for (const Case& c : cases) {
    CharacterBase& character = Character("dweller_0", c.room);
    // Shares the room but not the id, so the events for dweller_0 must leave it alone.
    CharacterBase& other = Character("dweller_1", c.room);
    UnitInfoData& state = *character._unitInfoData;
    // IsTraining is set in the completed cases too, so that clearing it can be told apart from
    // leaving it.
    state.IsTraining = true;
    state.TrainingWasCompleted = c.completed;
    state.TrainingRemainingTime = 30;
    if (c.completed) {
      GameEvents::OnResumeDwellerTrainingCompleted.Invoke(state);
    } else {
      GameEvents::OnResumeDwellerTraining.Invoke(state, 30);
    }
    const std::string name = c.room + (c.completed ? " completed" : " running");
    EXPECT_EQ(Look<CharacterZizerizTrainingHUD>(character), c.fighter) << name;
    EXPECT_EQ(Look<CharacterZizerizAccountTrainingHUD>(character), c.account) << name;
    EXPECT_EQ(Look<CharacterZizerizFoodTrainingHUD>(character), c.food) << name;
    EXPECT_EQ(Look<CharacterZizerizGunpowderTrainingHUD>(character), c.gunpowder) << name;
    // The completed flag lasts only where it was set and the room did not clear it. In "nowhere"
    // it lasts because an unknown room changes nothing, while "farm" is known and has no track.
    EXPECT_EQ(state.TrainingWasCompleted, c.completed && !c.stateCleared) << name;
    EXPECT_EQ(state.IsTraining, !c.stateCleared) << name;
    // Not even the canvas shows, since the id is tested before the HUDs are set up.
    EXPECT_EQ(Look<CharacterZizerizTrainingHUD>(other), "- - -") << name;
    EXPECT_EQ(Look<CharacterZizerizAccountTrainingHUD>(other), "- - -") << name;
    engine.DestroyImmediate(character.gameObject());
    engine.DestroyImmediate(other.gameObject());
  }
}

// ---- the level-up effect

TEST_F(CharacterReactionsTest, TheLevelUpEffectWaitsRealTimeThenStaysFiveSecondsOfGameTime) {
  auto& trainings = engine.CreateObject("Trainings").AddComponent<DwellersTrainingManager>();
  // The template name and the offset are what LevelUpEffect reads; with an empty name it would end
  // before creating anything.
  trainings._vfxLevelUp = "vfx/level_up";
  trainings._vfxOffset = {0, 2, 0.5f};
  // An empty builder is enough, as the test looks just at the object's name, place and lifetime.
  engine.RegisterTemplate("vfx/level_up", [](engine::GameObject&) {});
  CharacterBase& character = Character("dweller_0");
  CharacterBase& other = Character("dweller_1");
  // Finds the effect by the name its copy gets from the template. Destroyed children are skipped,
  // since one may still be listed for a while.
  const auto effect = [&character]() -> engine::GameObject* {
    for (engine::GameObject* child : character.gameObject().children()) {
      if (child->name() == "level_up(Clone)" && !child->destroyed()) return child;
    }
    return nullptr;
  };
  // Game time stands still: the wait is real time.
  engine.set_timeScale(0);
  GameEvents::OnSpeedUpDwellerTraining.Invoke("dweller_0");
  // 0.25 s is still short of the 0.3 s wait; the next 0.1 s brings it to 0.35 s and past it.
  Seconds(0.25);
  EXPECT_EQ(effect(), nullptr);
  Seconds(0.1);
  ASSERT_NE(effect(), nullptr);
  // The offset is read as a local position, so it is relative to the dweller.
  EXPECT_EQ(effect()->transform().localPosition.y, 2.0f);
  EXPECT_EQ(effect()->transform().localPosition.z, 0.5f);
  // Ten real seconds with the game clock stopped use up none of the five seconds the effect stays.
  Seconds(10);
  EXPECT_NE(effect(), nullptr);
  engine.set_timeScale(1);
  // 4.8 s of game time is just short of the five seconds, and 0.4 s more makes 5.2 s and ends the
  // effect.
  Seconds(4.8);
  EXPECT_NE(effect(), nullptr);
  Seconds(0.4);
  EXPECT_EQ(effect(), nullptr);
  // The resource tracks' speed-ups show it for their dweller only.
  DwellersTrainingFoodManager::OnSpeedUpTraining.Invoke(*other._unitInfoData);
  Seconds(0.5);
  EXPECT_EQ(effect(), nullptr);
  DwellersTrainingGunpowderManager::OnSpeedUpTraining.Invoke(*character._unitInfoData);
  Seconds(0.5);
  EXPECT_NE(effect(), nullptr);
}

// ---- back in the shelter

TEST_F(CharacterReactionsTest, BackInTheShelterViewOnlyBarracksDwellersGetTheirStoredValuesBack) {
  items["armour"] = Outfit(5);
  // The gym has a known kind that is not the barracks and "nowhere" has none. Both leave the state
  // alone, but just the gym gets its HUDs set up.
  struct Case {
    std::string room;
    bool restored;
  };
  for (const Case& c : std::vector<Case>{{"barracks", true}, {"gym", false}, {"nowhere", false}}) {
    CharacterBase& character = Character("dweller_0", c.room);
    UnitInfoData& state = *character._unitInfoData;
    state.IsExploring = true;
    state.IsOutsideZizeriz = true;
    state.TimestampStartRecovering = 99;
    state.Health = 40;
    state.MaxHealth = 105;
    state.ClothEquippedUID = "armour";
    GameEvents::OnZizerizView.Invoke();
    EXPECT_EQ(state.IsExploring, !c.restored) << c.room;
    EXPECT_TRUE(state.IsOutsideZizeriz) << c.room;  // left as it was
    EXPECT_EQ(state.TimestampStartRecovering, c.restored ? 0 : 99) << c.room;
    // The hit points were never loaded in this test, so 0 means that nothing was restored.
    EXPECT_FLOAT_EQ(character.health()->CurrentHealth(), c.restored ? 40.0f : 0.0f) << c.room;
    EXPECT_FLOAT_EQ(character.health()->MaxHealth(), c.restored ? 105.0f : 0.0f) << c.room;
    // The outfit goes on as part of the restoring, through EquipBasedOnData.
    EXPECT_EQ(character.Cloth().has_value(), c.restored) << c.room;
    const std::string look = c.room == "nowhere" ? "- - -" : "canvas - -";  // initialised unless nowhere
    EXPECT_EQ(Look<CharacterZizerizTrainingHUD>(character), look) << c.room;
    EXPECT_EQ(Look<CharacterZizerizFoodTrainingHUD>(character), look) << c.room;
    engine.DestroyImmediate(character.gameObject());
  }
}

TEST_F(CharacterReactionsTest, ADefeatedSquadComesBackToTheBarracksOneSecondLater) {
  items["armour"] = Outfit(5);
  CharacterBase& squad = Character("dweller_0", "barracks");
  CharacterBase& cook = Character("dweller_1", "kitchen");
  // Both dwellers are out exploring with the same values; the kind of room is the one difference
  // that matters.
  for (CharacterBase* c : {&squad, &cook}) {
    c->_unitInfoData->IsExploring = true;
    c->_unitInfoData->IsOutsideZizeriz = true;
    c->_unitInfoData->Health = 12;
    c->_unitInfoData->MaxHealth = 80;
    c->_unitInfoData->ClothEquippedUID = "armour";
  }
  GameEvents::ExploringTeamWasDefeated.Invoke();
  // 0.9 s and then 1.1 s in all lie on either side of the one-second wait.
  Seconds(0.9);
  EXPECT_TRUE(squad._unitInfoData->IsOutsideZizeriz);
  Seconds(0.2);
  EXPECT_FALSE(squad._unitInfoData->IsOutsideZizeriz);
  EXPECT_FALSE(squad._unitInfoData->IsExploring);
  // The stored 12 of 80 reach the component as they are; coming home does not heal.
  EXPECT_FLOAT_EQ(squad.health()->CurrentHealth(), 12.0f);
  EXPECT_FLOAT_EQ(squad.health()->MaxHealth(), 80.0f);
  EXPECT_TRUE(squad.Cloth().has_value());
  // The cook's routine runs too, but ends without a change because the kitchen is not the
  // barracks.
  EXPECT_TRUE(cook._unitInfoData->IsOutsideZizeriz);
  EXPECT_FALSE(cook.Cloth().has_value());
}

// The defeat is told while the battle hides the shelter: the squad's return waits until the
// shelter shows again, then comes a second later, with no routine refused on the way.
TEST_F(CharacterReactionsTest, ADefeatHeardWhileTheShelterIsHiddenBringsTheSquadBackOnceItShows) {
  items["armour"] = Outfit(5);
  // A common parent, so that hiding it makes both characters inactive without touching them
  // directly.
  engine::GameObject& shelter = engine.CreateObject("Zizeriz");
  CharacterBase& squad = Character("dweller_0", "barracks");
  CharacterBase& cook = Character("dweller_1", "kitchen");
  for (CharacterBase* c : {&squad, &cook}) {
    c->gameObject().SetParent(&shelter);
    c->_unitInfoData->IsExploring = true;
    c->_unitInfoData->IsOutsideZizeriz = true;
    c->_unitInfoData->ClothEquippedUID = "armour";
  }
  shelter.SetActive(false);
  // A capture of its own, opened just before the defeat, so the check for refused routines covers
  // this part of the test.
  engine::LogCapture log;
  // The characters are inactive, so they only note that a return is due and start no routine.
  GameEvents::ExploringTeamWasDefeated.Invoke();
  Seconds(3);
  EXPECT_TRUE(squad._unitInfoData->IsOutsideZizeriz) << "not back while the battle still shows";
  // Showing the parent enables the characters, and that starts the one-second wait now rather than
  // at the time of the defeat.
  shelter.SetActive(true);
  Seconds(0.9);
  EXPECT_TRUE(squad._unitInfoData->IsOutsideZizeriz);
  Seconds(0.2);
  EXPECT_FALSE(squad._unitInfoData->IsOutsideZizeriz);
  EXPECT_FALSE(squad._unitInfoData->IsExploring);
  EXPECT_TRUE(squad.Cloth().has_value());
  EXPECT_TRUE(cook._unitInfoData->IsOutsideZizeriz) << "only the barracks' squad comes back";
  EXPECT_FALSE(log.Contains("couldn't be started", engine::LogLevel::Error)) << "no routine refused";
  // Shown and hidden again later, no defeat pending: nothing comes back twice.
  squad._unitInfoData->IsOutsideZizeriz = true;
  shelter.SetActive(false);
  shelter.SetActive(true);
  Seconds(2);
  EXPECT_TRUE(squad._unitInfoData->IsOutsideZizeriz);
}

TEST_F(CharacterReactionsTest, TheSquadsReturnReachesShelterCharactersOnly) {
  CharacterBase& shelter = Character("dweller_0");
  CharacterBase& battleCopy = Character("dweller_1");
  CharacterBase& dead = Character("dweller_2");
  // Marks this character as a fighting copy, which BackToZizeriz leaves out.
  battleCopy.set_IsOnBattle(true);
  for (CharacterBase* c : {&shelter, &battleCopy, &dead}) {
    c->_unitInfoData->IsOutsideZizeriz = true;
    c->_unitInfoData->Health = 7;
    c->_unitInfoData->MaxHealth = 70;
  }
  // Reaches all characters, whatever their room; the mark for the battle is what holds one of them
  // back.
  GameEvents::OnBackToZizeriz.Invoke();
  EXPECT_FALSE(shelter._unitInfoData->IsOutsideZizeriz);
  EXPECT_FLOAT_EQ(shelter.health()->MaxHealth(), 70.0f);
  EXPECT_TRUE(battleCopy._unitInfoData->IsOutsideZizeriz);
  // A dead dweller's return reaches it only.
  shelter._unitInfoData->IsOutsideZizeriz = true;
  dead._unitInfoData->IsOutsideZizeriz = true;
  // Carries an id, so just the matching dweller goes through the same return.
  GameEvents::DeadDwellerBackToZizerizAfterBattle.Invoke("dweller_2");
  EXPECT_FALSE(dead._unitInfoData->IsOutsideZizeriz);
  EXPECT_TRUE(shelter._unitInfoData->IsOutsideZizeriz);
}

// ---- battle copies

TEST_F(CharacterReactionsTest, ADeathIsReportedOnceUntilARevivalAndNeverAfterTheBattle) {
  CharacterBase& character = Character("dweller_0");
  Health& health = *character.health();
  health.SetInitialHealth(30, 50);
  // The state's maximum is the upper limit when damage is written back, so it has to agree with
  // the component.
  character._unitInfoData->MaxHealth = 50;
  // 30 - 12.5 leaves 17.5, which is stored rounded down as 17.
  health.TakeDamage(12.5f, CConstants::DamageTypes::NORMAL);
  EXPECT_EQ(character._unitInfoData->Health, 17);
  // Far more than the 17.5 left: the stored value stops at 0 and the death is reported.
  health.TakeDamage(100, CConstants::DamageTypes::NORMAL);
  EXPECT_EQ(character._unitInfoData->Health, 0);
  EXPECT_EQ(told, std::vector<std::string>{"dead dweller_0"});
  // A second death without a revival in between is swallowed.
  health.OnDead.Invoke();
  EXPECT_EQ(told.size(), 1u);
  // The revival lifts the mark left by the first death, so the fatal hit after it is reported as a
  // new death.
  health.OnRevive.Invoke(25);
  EXPECT_TRUE(log.Contains("Unit 'dweller_0' has <color=green>revived</color>!"));
  health.SetInitialHealth(25, 50);
  health.TakeDamage(30, CConstants::DamageTypes::CHEMICAL);
  EXPECT_EQ(told, (std::vector<std::string>{"dead dweller_0", "dead dweller_0"}));
  // Revived once more, so that the silence afterwards can come from nothing but the end of the
  // battle.
  health.OnRevive.Invoke(25);
  GameEvents::BattleEnd.Invoke(true);
  health.OnDead.Invoke();
  EXPECT_EQ(told.size(), 2u);
  EXPECT_TRUE(log.Contains("Unit 'dweller_0' has <color=red>died</color>!"));
}

// ---- equipment

TEST_F(CharacterReactionsTest, AnOutfitSwapLowersHealthOnlyAboveTheNewMaximumAndTakingItOffUsesTheRow) {
  items["heavy"] = Outfit(40);
  // All start from 100 + 40 = 140. Defence 10 makes the maximum 110: 140 hit points drop to 110,
  // 90 stay, and 110 just fit. Defence 60 raises the maximum to 160, and the 60 hit points do not
  // rise with it.
  struct Case {
    int health;     // before the swap, of 140
    float defense;  // of the new outfit
    int after, max;
  };
  for (const Case& c : std::vector<Case>{{140, 10, 110, 110}, {90, 10, 90, 110}, {110, 10, 110, 110}, {60, 60, 60, 160}}) {
    CharacterBase& character = Character("dweller_0");
    UnitInfoData& state = *character._unitInfoData;
    state.ClothEquippedUID = "heavy";
    state.Health = c.health;
    character.LoadInfoData(false);
    // Stops here if the heavy outfit was not counted, because the cases below all assume 140.
    ASSERT_EQ(state.MaxHealth, 140);
    std::vector<std::string> equipped;
    // Belongs to this one character, so it goes away with it at the end of the round.
    character.OnItemEquiped.Add(this, [&](std::string id, ItemData) { equipped.push_back(id); });
    character.AssignCloth("light", Outfit(c.defense));
    EXPECT_EQ(state.Health, c.after) << c.health << " " << c.defense;
    EXPECT_EQ(state.MaxHealth, c.max) << c.health << " " << c.defense;
    EXPECT_EQ(state.ClothEquippedUID, "light");
    EXPECT_EQ(character.ClothID(), "light");
    // The component has to agree with the state after the swap, for both values.
    EXPECT_FLOAT_EQ(character.health()->CurrentHealth(), static_cast<float>(c.after));
    EXPECT_FLOAT_EQ(character.health()->MaxHealth(), static_cast<float>(c.max));
    EXPECT_EQ(equipped, std::vector<std::string>{"light"});
    EXPECT_EQ(state.Power, 1 * (30 + c.max));  // recomputed: no weapon, the next row's 30 per 1000 ms
    engine.DestroyImmediate(character.gameObject());
  }
  // Off: against the row's 100.
  for (const auto& [health, after] : std::vector<std::pair<int, int>>{{130, 100}, {70, 70}}) {
    CharacterBase& character = Character("dweller_0");
    UnitInfoData& state = *character._unitInfoData;
    state.ClothEquippedUID = "heavy";
    state.Health = health;
    character.LoadInfoData(false);
    // With no outfit the maximum falls back to 100, so 130 hit points are cut to 100 and 70 stay
    // as they are.
    character.ClearCloth();
    EXPECT_EQ(state.Health, after) << health;
    EXPECT_EQ(state.MaxHealth, 100) << health;
    EXPECT_EQ(state.ClothEquippedUID, "");
    EXPECT_FALSE(character.Cloth().has_value());
    EXPECT_FLOAT_EQ(character.health()->CurrentHealth(), static_cast<float>(after));
    EXPECT_FLOAT_EQ(character.health()->MaxHealth(), 100.0f);
    engine.DestroyImmediate(character.gameObject());
  }
}

TEST_F(CharacterReactionsTest, AWeaponIsShownWrittenAndCountedThenTakenOffSilently) {
  CharacterBase& character = Character("dweller_0");
  UnitInfoData& state = *character._unitInfoData;
  // Set by hand because the state is not loaded here, and the expected power counts it.
  state.MaxHealth = 100;
  std::vector<std::string> equipped;
  character.OnItemEquiped.Add(this, [&](std::string id, ItemData) { equipped.push_back(id); });
  items["rifle"] = Weapon(70);
  character.AssignWeapon("rifle", items["rifle"]);
  EXPECT_EQ(state.WeaponEquippedUID, "rifle");
  EXPECT_EQ(character.WeaponID(), "rifle");
  ASSERT_TRUE(character.ModelBase()->ShownWeapon().has_value());
  // The model shows the very weapon that was assigned, not just some weapon.
  EXPECT_EQ(character.ModelBase()->ShownWeapon()->Damage, 70);
  // Training level 1 times the sum of damage and maximum health, which is 170.
  EXPECT_EQ(state.Power, 1 * (70 + 100));
  character.ClearWeapon();
  EXPECT_EQ(state.WeaponEquippedUID, "");
  EXPECT_FALSE(character.Weapon().has_value());
  EXPECT_FALSE(character.ModelBase()->ShownWeapon().has_value());
  // Without a weapon the damage falls back to the 30 of the next training row, so the power is
  // 130.
  EXPECT_EQ(state.Power, 1 * (30 + 100));
  // Still one entry: taking the weapon off does not raise OnItemEquiped.
  EXPECT_EQ(equipped, std::vector<std::string>{"rifle"});
}

TEST_F(CharacterReactionsTest, TheInventorysEquipEventsReachOnlyTheCharacterItShows) {
  items["rifle"] = Weapon(70);
  items["coat"] = Outfit(15);
  CharacterBase& shown = Character("dweller_0");
  CharacterBase& hidden = Character("dweller_1");
  // The equip events carry no dweller id, so this mark decides which character takes the item.
  shown.set_IsSelected(true);
  hidden.set_IsSelected(false);
  for (CharacterBase* c : {&shown, &hidden}) {
    c->_unitInfoData->Health = 100;
    c->LoadInfoData(false);
  }
  InventoryEvents::OnEquipItem.Invoke("rifle", items["rifle"]);
  InventoryEvents::OnEquipItem.Invoke("coat", items["coat"]);
  EXPECT_EQ(shown._unitInfoData->WeaponEquippedUID, "rifle");
  EXPECT_EQ(shown._unitInfoData->ClothEquippedUID, "coat");
  // The row's 100 plus the coat's 15.
  EXPECT_EQ(shown._unitInfoData->MaxHealth, 115);
  EXPECT_EQ(hidden._unitInfoData->WeaponEquippedUID, "");
  EXPECT_EQ(hidden._unitInfoData->ClothEquippedUID, "");
  EXPECT_EQ(hidden._unitInfoData->MaxHealth, 100);
  // An item of no type goes nowhere.
  InventoryEvents::OnUnequipItem.Invoke("odd", ItemData{});
  EXPECT_EQ(shown._unitInfoData->WeaponEquippedUID, "rifle");
  // A value that must outlast the two events below, to show that an unequip does not clear a
  // character that is not shown.
  hidden._unitInfoData->WeaponEquippedUID = "kept";
  InventoryEvents::OnUnequipItem.Invoke("rifle", items["rifle"]);
  InventoryEvents::OnUnequipItem.Invoke("coat", items["coat"]);
  EXPECT_EQ(shown._unitInfoData->WeaponEquippedUID, "");
  EXPECT_EQ(shown._unitInfoData->ClothEquippedUID, "");
  EXPECT_EQ(shown._unitInfoData->MaxHealth, 100);
  EXPECT_EQ(hidden._unitInfoData->WeaponEquippedUID, "kept");
}

TEST_F(CharacterReactionsTest, ChemicalKnowledgeAddsTheCandidateOrTheWornItemOfEachPart) {
  ItemData worn = Weapon(10);
  worn.ChemicalKnowledge = 3;
  // Only the first entry of that name counts, and other stats are passed over. The worn weapon is
  // therefore worth 3 + 4 = 7, without the 100.
  worn.Stats = {{"armor", 50}, {"chemicalKnowledge", 4}, {"chemicalKnowledge", 100}};
  ItemData coat = Outfit(5);
  coat.ChemicalKnowledge = 20;
  items["worn"] = worn;
  items["coat"] = coat;
  ItemData candidateWeapon = Weapon(10);
  candidateWeapon.ChemicalKnowledge = 9;
  ItemData candidateCoat = Outfit(5);
  // Here the knowledge comes from the stats alone, with no value on the item itself.
  candidateCoat.Stats = {{"chemicalKnowledge", 6}};
  struct Case {
    const char* name;
    std::string weapon, cloth;
    std::optional<ItemData> candidate;
    int knowledge;
  };
  // A candidate takes the place of the worn item of its own type, and the other part still counts:
  // 9 + 20 = 29 with the candidate weapon, 7 + 6 = 13 with the candidate outfit. An item held in
  // the wrong slot adds nothing.
  const std::vector<Case> cases = {
      {"nothing", "", "", std::nullopt, 0},
      {"worn weapon: own and first stat", "worn", "", std::nullopt, 7},
      {"worn both", "worn", "coat", std::nullopt, 27},
      {"a candidate weapon replaces the worn one", "worn", "coat", candidateWeapon, 29},
      {"a candidate outfit replaces the worn one", "worn", "coat", candidateCoat, 13},
      {"ids swapped: neither counts", "coat", "worn", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    CharacterBase& character = Character("dweller_0");
    character._unitInfoData->WeaponEquippedUID = c.weapon;
    character._unitInfoData->ClothEquippedUID = c.cloth;
    EXPECT_EQ(character.GetTotalChemicalKnowledge(c.candidate), c.knowledge) << c.name;
    engine.DestroyImmediate(character.gameObject());
  }
}

// ---- HUDs

TEST_F(CharacterReactionsTest, LoadingTheStateSetsUpTheHUDsWithTheShelterCamera) {
  auto& camera = engine.CreateObject("shelter camera").AddComponent<engine::Camera>();
  // The camera is reached through the player, the same way the character finds it.
  player->_zizerizCamera = camera.refAs<engine::Camera>();
  for (const bool newUnit : {false, true}) {
    CharacterBase& character = Character("dweller_0");
    engine::GameObject& object = character.gameObject();
    auto& selection = testing::AddSelectionHUD(object);
    auto& mood = testing::AddMoodHUD(object);
    // These two HUDs are not part of what Character builds, so they are added and assigned here.
    character._selectionAtZizerizHUD = selection.refAs<CharacterZizerizSelectionHUD>();
    character._moodHUD = mood.refAs<CharacterZizerizMoodHUD>();
    character.LoadInfoData(newUnit);
    // A second load right after the first must leave the HUDs properly set up and take the badge
    // from its own argument.
    character.LoadInfoData(false);
    EXPECT_EQ(selection.BadgeShown(), false) << newUnit;  // the last load's
    EXPECT_EQ(selection._playerData, player);
    EXPECT_EQ(selection._camera, &camera);
    // The HUDs share the character's record rather than holding a copy, so later changes to the
    // state are visible to them.
    EXPECT_EQ(selection._data, character._unitInfoData);
    EXPECT_EQ(mood._dwellerData, character._unitInfoData);
    EXPECT_EQ(mood._camera, &camera);
    auto& fighter = FighterHUD(character);
    EXPECT_EQ(fighter._camera, &camera);
    EXPECT_EQ(fighter._dwellerData, character._unitInfoData);
    auto* food = object.GetComponent<CharacterZizerizFoodTrainingHUD>();
    EXPECT_EQ(food->_camera, &camera);
    EXPECT_EQ(food->_dwellerData, character._unitInfoData);
    EXPECT_TRUE(food->CanvasShown());
    // Loading as a new unit switches the badge on even after earlier loads.
    character.LoadInfoData(true);
    EXPECT_TRUE(selection.BadgeShown());
    engine.DestroyImmediate(object);
  }
  // Initialised once: a second camera is not taken.
  CharacterBase& character = Character("dweller_1");
  character.LoadInfoData(false);
  auto& other = engine.CreateObject("other camera").AddComponent<engine::Camera>();
  player->_zizerizCamera = other.refAs<engine::Camera>();
  character.LoadInfoData(false);
  // The fighter HUD still holds the first camera, although the player now has another one.
  EXPECT_EQ(FighterHUD(character)._camera, &camera);
}

// ---- life

TEST_F(CharacterReactionsTest, ADestroyedCharacterHearsNothingMore) {
  engine.CreateObject("Trainings").AddComponent<DwellersTrainingManager>();
  CharacterBase& character = Character("dweller_0");
  // The shared pointer keeps the state alive after the character, so that late writes to it could
  // be seen.
  auto state = character._unitInfoData;
  character.set_IsSelected(true);
  character.LoadInfoData(false);
  Health& health = *character.health();
  auto& hud = FighterHUD(character);
  // Destroys the character component alone. Its object, hit points and HUDs stay, and their events
  // can still be raised.
  engine.DestroyImmediate(character);
  // Makes the late collect press below count: with this flag set, a handler left behind would
  // raise the level.
  state->TrainingWasCompleted = true;
  ZizerizModuleData room;
  GameEvents::OnSelectZizerizModule.Invoke(room);
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("dweller_0", "barracks", "gym");
  GameEvents::OnResumeDwellerTrainingCompleted.Invoke(*state);
  GameEvents::OnZizerizView.Invoke();
  GameEvents::ExploringTeamWasDefeated.Invoke();
  GameEvents::CleanAllData.Invoke();
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  TutorialState::OnCompleted.Invoke();
  InventoryEvents::OnEquipItem.Invoke("rifle", Weapon(3));
  MissionsEvents::OnOpenPopup.Invoke();
  DwellersTrainingManager::OnRestartTraining.Invoke(*state);
  hud.OnRecollect.Invoke();
  health.TakeDamage(1000, CConstants::DamageTypes::NORMAL);
  // Longer than the one-second wait after a defeat, so a routine left running would have finished
  // by now.
  Seconds(2);
  EXPECT_EQ(state->WeaponEquippedUID, "");
  // A handler left on the HUD or on the resume event would have cleared or used this flag.
  EXPECT_TRUE(state->TrainingWasCompleted);
  EXPECT_EQ(state->TrainingLevel, 1);
  EXPECT_FALSE(state->IsTraining);
  EXPECT_EQ(state->UID, "dweller_0");  // not cleaned
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(hud.CanvasShown(), true);  // initialised, and nothing after
  EXPECT_FALSE(hud.ProgressShown());
  EXPECT_FALSE(hud.RecollectShown());
  // The hit points may go before the character does.
  CharacterBase& second = Character("dweller_1");
  // The reverse order: the character is destroyed after its hit points, and unsubscribing must
  // then leave their events alone.
  engine.DestroyImmediate(*second.health());
  engine.Step(1.0 / 60);  // its memory goes with the frame
  engine.DestroyImmediate(second.gameObject());
}

// The dweller keeps its id and the same record, but its progress goes back to the start: level 1,
// no room, not exploring.
TEST_F(CharacterReactionsTest, CleaningAllDataResetsTheBoundState) {
  CharacterBase& character = Character("dweller_0", "gym");
  character._unitInfoData->TrainingLevel = 5;
  character._unitInfoData->IsExploring = true;
  GameEvents::CleanAllData.Invoke();
  EXPECT_FALSE(character._unitInfoData->IsExploring);
  EXPECT_EQ(character._unitInfoData->TrainingLevel, 1);
  EXPECT_EQ(character._unitInfoData->ModuleUID, "");
  EXPECT_EQ(character._unitInfoData->UID, "dweller_0");
}

TEST_F(CharacterReactionsTest, TheRecoveryEffectFollowsTheStateOnlyOnAChange) {
  CharacterBase& character = Character("dweller_0");
  engine::GameObject& effect = engine.CreateObject("recovery");
  // The effect object begins active and the first frame hides it, as the dweller is not
  // recovering.
  character._healthRecoveryVFX = effect.ref();
  engine.Step(1.0 / 60);  // starts: hidden
  EXPECT_FALSE(effect.activeSelf());
  character._unitInfoData->IsRecovering = true;
  engine.Step(1.0 / 60);
  EXPECT_TRUE(effect.activeSelf());
  effect.SetActive(false);  // someone else's change stands while the state does not change
  engine.Step(1.0 / 60);
  EXPECT_FALSE(effect.activeSelf());
  character._unitInfoData->IsRecovering = false;
  // Switched on by hand before the frame, so the check below shows that the change of state really
  // hides it.
  effect.SetActive(true);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(effect.activeSelf());
}

TEST_F(CharacterReactionsTest, ShelterCharactersKeepTheirAttacksOffAndShowTheirOwnParts) {
  std::map<bool, CharacterAttackController*> attacks;
  for (const bool battle : {false, true}) {
    engine::GameObject& object = engine.CreateObject(battle ? "battle copy" : "shelter");
    object.AddComponent<Health>();
    attacks[battle] = &object.AddComponent<CharacterAttackController>();
    // The choice between shelter and battle is made before the first frame, which is when the
    // attacks are switched off.
    object.AddComponent<CharacterBase>().set_IsOnBattle(battle);
  }
  engine.Step(1.0 / 60);
  EXPECT_FALSE(attacks[false]->enabled());
  EXPECT_TRUE(attacks[true]->enabled());
  // The controller of the battle copy is still usable and plays its walking state.
  attacks[true]->Run();
  EXPECT_EQ(attacks[true]->PlayedState(), "Walk");

  CharacterBase& character = Character("dweller_0");
  engine::GameObject& shadow = engine.CreateObject("shadow");
  engine::GameObject& shelterBar = engine.CreateObject("shelter bar");
  engine::GameObject& battleBar = engine.CreateObject("battle bar");
  // Starts hidden, so that showing the battle bar and hiding the shelter bar are both visible
  // changes.
  battleBar.SetActive(false);
  character._blobShadow = shadow.ref();
  character._hpHUDZizeriz = shelterBar.ref();
  character._hpHUDBattle = battleBar.ref();
  character.ActivateBlobShadow(false);
  EXPECT_FALSE(shadow.activeSelf());
  character.ActivateBlobShadow(true);
  EXPECT_TRUE(shadow.activeSelf());
  character.ShowHPBattleHUD();
  EXPECT_TRUE(battleBar.activeSelf());
  EXPECT_FALSE(shelterBar.activeSelf());
  // Hide switches off the object that the component sits on.
  battleBar.AddComponent<HealthHUD>().Hide();
  EXPECT_FALSE(battleBar.activeSelf());

  std::vector<engine::GameObject*> heads;
  for (int i = 0; i < 3; ++i) {
    heads.push_back(&engine.CreateObject("head " + std::to_string(i)));
    // Starts with the first head shown, so equipping another one also has to take this one down.
    heads.back()->SetActive(i == 0);
    character._heads.push_back(heads.back()->ref());
  }
  character.EquipHead(2);
  EXPECT_EQ(character.CurrentHead(), 2);
  EXPECT_FALSE(heads[0]->activeSelf());
  EXPECT_TRUE(heads[2]->activeSelf());
  character.EquipHead(7);  // no such variant: the shown one goes, nothing else shows
  EXPECT_FALSE(heads[2]->activeSelf());
  EXPECT_FALSE(heads[1]->activeSelf());
}

TEST_F(CharacterReactionsTest, TheBattleHUDTurnsWithItsCamera) {
  engine::GameObject& cameraObject = engine.CreateObject("battle camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // Tilted and turned, so that following just one of the two angles would fail the comparison.
  cameraObject.transform().set_eulerAngles({20, 135, 0});
  auto& hud = engine.CreateObject("hud").AddComponent<BillboardBehavior>();
  hud._back = {0, 0, 1};
  hud._camera = camera.refAs<engine::Camera>();
  engine.Step(1.0 / 60);
  const engine::Vector3 forward = hud.transform().forward();
  const engine::Vector3 expected = cameraObject.transform().forward();
  // The directions are compared part by part with a small tolerance, as they come out of
  // floating-point rotations.
  EXPECT_NEAR(forward.x, expected.x, 1e-4f);
  EXPECT_NEAR(forward.y, expected.y, 1e-4f);
  EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

TEST_F(CharacterReactionsTest, AHUDCanvasTurnsToItsCameraOnlyWhileItShowsSomething) {
  engine::GameObject& cameraObject = engine.CreateObject("shelter camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // A quarter turn away from the canvas, so the two do not face the same way before the billboard
  // acts.
  cameraObject.transform().set_eulerAngles({0, 90, 0});
  engine::GameObject& hudObject = engine.CreateObject("hud");
  auto& canvas = hudObject.AddComponent<engine::ui::Canvas>();
  engine::GameObject& bar = engine.CreateObject("bar");
  bar.SetParent(&hudObject);
  // The bar is the canvas's sole child, so with it hidden there is nothing to show.
  bar.SetActive(false);
  auto& billboard = hudObject.AddComponent<BillboardBehavior>();
  billboard._back = {0, 0, 1};
  billboard._camera = camera.refAs<engine::Camera>();
  // Measures the gap between the two forward directions. It is about 1.41 at the start and close
  // to 0 once the canvas has turned.
  const auto facesCamera = [&] {
    return (hudObject.transform().forward() - cameraObject.transform().forward()).magnitude() < 1e-4f;
  };

  engine.Step(1.0 / 60);
  EXPECT_FALSE(facesCamera()) << "nothing shown";
  bar.SetActive(true);
  // The bar shows now but the canvas is off, which has to be enough to keep it from turning.
  canvas.set_enabled(false);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(facesCamera()) << "canvas hidden";
  // With the canvas on and the bar shown, a single frame is enough to turn it.
  canvas.set_enabled(true);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(facesCamera());
}

}  // namespace
}  // namespace burrow
