// The tutorial's side of the player data: the start-up decisions, the resume at a stable
// step with its corrections, completion and the first items, against a scripted scene.

// Records are built with designated initializers: the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

using S = FTUEStep;
using Type = ErrorManager::GameExceptionType;

// A tutorial whose main list is every step in value order, and a shelter, a roster, items
// and a map that the test fills.
class TutorialScene final : public testing::SceneManagersStub {
 public:
  // The list is public and its order matters: Index compares positions in it, not enum values, so
  // a test that needs another order of steps assigns its own list before resuming.
  std::vector<S> steps;
  // The next three fields are the scripted answers to the resume. Interrupted fills them, and with
  // saved left at NONE there is nothing to resume.
  S saved = S::NONE;
  S stable = S::NONE;
  FTUEResumeViews stableViews;
  // An index into steps, not a step. It is -1 when no step is current, and a test may set it past
  // the end to stand for a tutorial that has run out of steps.
  int current = -1;
  std::vector<S> set;
  int resumes = 0;
  int cancels = 0;
  int lastImportant = -1;  // the index of the list's last step the server hears of
  int tracked = 0;         // the attribution's completed tutorials
  std::vector<S> stored;   // the steps stored as the one to play next
  // Held by shared_ptr so that the reference Slot returns and the raw pointers handed to the
  // player stay valid while the vector grows.
  std::vector<std::shared_ptr<ZizerizModuleData>> slots;
  std::vector<std::string> backpack;  // catalog ids in the backpack
  // Each entry is the dweller's UID, the destination index and then the origin index, the argument
  // order of InstantMoveDweller.
  std::vector<std::tuple<std::string, int, int>> moves;
  std::vector<int> selected;
  GlobalLocationData city, tank;
  std::vector<std::string> guided;
  std::vector<std::string> chosen;  // the locations selected for the map to load
  std::vector<profile::PlayerItem> items;
  // Looked up with whatever id GetClothDefense is given. The test of the first items fills it by
  // instance id, not by catalog id.
  std::map<std::string, float> defense;

  // Starts at value 1 and stops before kFTUEStepCount, so by default a step's index is its value
  // minus one.
  TutorialScene() {
    for (int v = 1; v < kFTUEStepCount; ++v) steps.push_back(static_cast<S>(v));
    city.UID = "global_location_0";
    tank.UID = "global_location_2";
  }
  // Gives the first position of the step, or -1 when the list lacks it. A list holding a step
  // twice would only ever report the earlier place.
  int Index(S step) const {
    const auto it = std::find(steps.begin(), steps.end(), step);
    return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
  }
  // Appends, so the order of the calls fixes the index that ZizerizModuleDataAt answers to. The
  // returned reference lets a test go on to fill the slot, for instance its DwellersInside.
  ZizerizModuleData& Slot(const std::string& uid, const std::string& kind = "", int level = 0) {
    auto slot = std::make_shared<ZizerizModuleData>();
    slot->UID = uid;
    slot->SettingsDataUID = kind;
    slot->CurrentLevel = level;
    slots.push_back(slot);
    return *slot;
  }

  S TutorialStepByIndex(int i) override {
    // The sign is tested before the cast, because -1 turned into size_t would be a huge index. Any
    // index outside the list answers NONE.
    return i >= 0 && static_cast<size_t>(i) < steps.size() ? steps[static_cast<size_t>(i)] : S::NONE;
  }
  S TutorialLastStepSaved() override { return saved; }
  S TutorialLastStep() override { return steps.empty() ? S::NONE : steps.back(); }
  // An empty list gives -1, which TutorialStepByIndex turns into NONE, in line with
  // TutorialLastStep.
  int TutorialLastStepIndex() override { return static_cast<int>(steps.size()) - 1; }
  int TutorialLastImportantStepIndex() override { return lastImportant; }
  void TrackTutorialComplete() override { ++tracked; }
  // Reached or passed, by position in the list. A check step missing from the list has index -1,
  // so any step counts as past it.
  bool TutorialOverpassStep(S step, S check) override { return Index(step) >= Index(check); }
  // Besides filling the views, this moves the current step to the stable one. A resume that
  // corrects nothing therefore ends on stable, and a correction shows as a later
  // TutorialSetCurrentStep. The step passed in is ignored.
  S TutorialStablePreviousStep(S, FTUEResumeViews& views) override {
    views = stableViews;
    current = Index(stable);
    return stable;
  }
  void TutorialSetCurrentStep(S step) override {
    current = Index(step);
    set.push_back(step);
  }
  // Worked out from the index at each call, so replacing steps while current stays put changes the
  // answer.
  S TutorialCurrentStep() override { return TutorialStepByIndex(current); }
  int TutorialCurrentIndex() override { return current; }
  void TutorialResumeFromHere() override { ++resumes; }
  // Records the step current at the moment of the call, so a correction has to set its step before
  // it saves, or the old step would be stored.
  void TutorialSaveCurrentStep() override { stored.push_back(TutorialCurrentStep()); }
  void TutorialCancelProgress() override { ++cancels; }
  // Returns the first slot with that UID, still owned by slots, or null. Tests that loop over
  // cases clear slots first, or the slot of an earlier case would be found instead.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
    for (const auto& s : slots) {
      if (s->UID == uid) return s.get();
    }
    return nullptr;
  }
  ZizerizModuleData* ZizerizModuleDataAt(int i) override {
    return i >= 0 && static_cast<size_t>(i) < slots.size() ? slots[static_cast<size_t>(i)].get() : nullptr;
  }
  void SelectZizerizModule(int i) override { selected.push_back(i); }
  void InstantMoveDweller(const std::string& uid, int to, int from) override { moves.emplace_back(uid, to, from); }
  // Takes a catalog id, the kind of weapon or suit, while ItemIsAtBackpack takes the instance id
  // of one owned item.
  bool ItemDataIsAtBackpack(const std::string& id) override {
    return std::find(backpack.begin(), backpack.end(), id) != backpack.end();
  }
  bool BackpackIsEmpty() override { return backpack.empty(); }
  std::vector<std::string> carried;  // instance ids sent from storage to the backpack
  bool ItemIsAtBackpack(const std::string& id) override {
    return std::find(carried.begin(), carried.end(), id) != carried.end();
  }
  // Keeps both views of the backpack in step: the instance id goes to carried and, when the item
  // is among items, its catalog id goes to backpack. It reports success even for an id that no
  // item has.
  bool SendItemFromStorageToBackpack(const std::string& id) override {
    carried.push_back(id);
    for (const auto& item : items) {
      if (item.instanceId == id) backpack.push_back(item.id);
    }
    return true;
  }
  GlobalLocationData* CityGlobalLocation() override { return &city; }
  GlobalLocationData* TankGlobalLocation() override { return &tank; }
  void SetGlobalLocationFTUEState(const std::string& uid) override { guided.push_back(uid); }
  void SelectGlobalLocation(const std::string& uid) override { chosen.push_back(uid); }
  std::vector<profile::PlayerItem> PlayerItems() override { return items; }
  // An item without an entry has no defense at all, which differs from a defense of 0.
  std::optional<float> GetClothDefense(const std::string& id) override {
    const auto it = defense.find(id);
    return it == defense.end() ? std::nullopt : std::optional<float>(it->second);
  }
  // An unknown instance gives a default item with empty ids, not an error.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& id) override {
    for (const auto& item : items) {
      if (item.instanceId == id) return item;
    }
    return {};
  }
  // Overwrites the held item that has the same instance id. An instance not held is not added, and
  // the flag is ignored.
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool) override {
    for (auto& held : items) {
      if (held.instanceId == item.instanceId) held = item;
    }
  }
  // The first weapon in list order that nobody wears, or an empty string. An item must have its
  // type set to Weapon to be found here.
  std::string GetNonEquippedWeaponInstanceId() override {
    for (const auto& item : items) {
      if (item.type == EquipType::Weapon && item.characterEquipped.empty()) return item.instanceId;
    }
    return {};
  }
};

// GoogleTest builds a new fixture for each test, so the scene, events and reports start empty.
// Members are destroyed in reverse order, so the engine outlives the fixture's own hold on the
// scene. The player pointer refers to a component created on an engine object in SetUp.
struct TutorialTest : ::testing::Test {
  engine::ScopedPreferenceStore prefs;
  engine::LogCapture log;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<TutorialScene> scene = std::make_shared<TutorialScene>();
  PlayerData* player = nullptr;
  std::vector<std::string> events;
  std::vector<ErrorManager::GameException> reports;

  // The starting point is a shelter with the barracks at level 2 and two dressed dwellers in the
  // second room. Tests change only what their case is about.
  void SetUp() override {
    PlayerProfile::id = "PLAYER1";
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetSceneManagers(scene);
    Dweller("dweller_0", "zizeriz_module_0_1", true, true);
    Dweller("dweller_1", "zizeriz_module_0_1", true, true);
    Barracks(2, false);
    // Every handler is registered with the fixture as its owner, which is the key TearDown uses to
    // remove it.
    const auto on = [this](engine::Event<>& event, const char* name) {
      event.Add(this, [this, name] { events.push_back(name); });
    };
    on(GameEvents::OnChangeGameView, "ChangeGameView");
    on(GameEvents::OnOpenIncompleteLoot, "OpenIncompleteLoot");
    on(GameEvents::OnResumeFTUEZizerizRotation, "Rotation");
    on(GameEvents::OnResumeFTUEOpenInventory, "OpenInventory");
    on(GameEvents::OnFTUEStepWasCompleted, "StepCompleted");
    GameEvents::EnterGlobalLocation.Add(this, [this](std::string uid) { events.push_back("Enter " + uid); });
    // The flag is folded into the name, so Count can tell the two values apart.
    GameEvents::OnEnableAllZizerizFaces.Add(this, [this](bool all) { events.push_back(all ? "AllFaces" : "TwoFaces"); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
  }
  // The game events and PlayerProfile are static and outlive the fixture. A handler left behind
  // would write into a destroyed events vector at the next test's first event, and leftover
  // progress data would change its decisions. An event subscribed to in SetUp needs its removal
  // here too.
  void TearDown() override {
    // These events carry no argument and share one type, so a single array can hold their
    // addresses. The ones with an argument are separate types and are removed one by one.
    for (auto* event : {&GameEvents::OnChangeGameView, &GameEvents::OnOpenIncompleteLoot,
                        &GameEvents::OnResumeFTUEZizerizRotation, &GameEvents::OnResumeFTUEOpenInventory,
                        &GameEvents::OnFTUEStepWasCompleted}) {
      event->RemoveAll(this);
    }
    GameEvents::EnterGlobalLocation.RemoveAll(this);
    GameEvents::OnEnableAllZizerizFaces.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    PlayerProfile::id.clear();
    PlayerProfile::zizerizProgressData = {};
    PlayerProfile::ftueStepsData = {};
  }

  // Appends to the roster, so Roster(i) follows the order of the calls: SetUp makes 0 and 1, and a
  // test's own first dweller is 2. An equipped slot gets a made-up id such as dweller_0_gun, and
  // an empty string means nothing is worn.
  UnitInfoData& Dweller(const std::string& uid, const std::string& room, bool weapon, bool cloth) {
    auto dweller = std::make_shared<UnitInfoData>();
    dweller->UID = uid;
    dweller->ModuleUID = room;
    dweller->WeaponEquippedUID = weapon ? uid + "_gun" : "";
    dweller->ClothEquippedUID = cloth ? uid + "_suit" : "";
    scene->roster.push_back(dweller);
    return *dweller;
  }
  UnitInfoData& Roster(size_t i) { return *scene->roster[i]; }
  // Replaces the server's whole module list, so any other room a test put there is gone
  // afterwards. It does not touch the scene's slots, which stand for the running shelter.
  void Barracks(int level, bool building) {
    PlayerProfile::zizerizProgressData.modules = {
        {.uid = "zizeriz_module_0_1", .settingsDataUID = "zizeriz_module_barracks", .currentLevel = level,
         .isBuilding = building}};
  }
  // The tutorial stopped at `saved`, whose stable step is `stable` in `views`.
  void Interrupted(S saved, S stable, FTUEResumeViews views) {
    // Only the script is set here. The scene's current step stays as it was until the resume asks
    // for the stable step.
    scene->saved = saved;
    scene->stable = stable;
    scene->stableViews = views;
  }
  // Matches the whole name, so an entered location has to be asked for with its UID, as in "Enter
  // global_location_0".
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
};

TEST_F(TutorialTest, APlayerPastTheFirstRoomWithoutTheBarracksUpgradedResumesAtTheFirstRoomInTheShelter) {
  // Level 1 with no upgrade under way is the one state here that counts as not upgraded. It
  // replaces the level 2 from SetUp.
  Barracks(1, false);
  Interrupted(S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_DWELLER_TO_INVENTORY, {.zizerizView = true});
  player->ResumeGameBasedOnFTUEState();

  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(scene->resumes, 1);
  EXPECT_EQ(Count("ChangeGameView"), 0);  // the shelter view stays
  EXPECT_TRUE(player->FTUEEnabledFlag());
  // Before the equipment steps the first dweller lives in the first room.
  EXPECT_EQ(Roster(0).ModuleUID, "zizeriz_module_0_0");
  // Asserted, not just expected, since the next line reads the first element. The move is to index
  // 0 from index 1: SetUp put dweller_0 in zizeriz_module_0_1.
  ASSERT_EQ(scene->moves.size(), 1u);
  EXPECT_EQ(scene->moves[0], std::make_tuple(std::string("dweller_0"), 0, 1));
  EXPECT_TRUE(log.Contains("Checking if barracks where upgraded or not: False"));
}

// The barracks count as upgraded in all the rows, so what differs is the shelter. One dweller in
// the second room sends the player back to the first move. Two there, the second without a suit,
// send a player at GO_TO_GLOBAL_VIEW back to the inventory step. With both dressed the stable step
// stands.
TEST_F(TutorialTest, TheServersShelterAndTheDwellersCorrectTheStableStep) {
  struct Case {
    const char* name;
    S saved, stable;
    bool barracksBuilding;            // level 1 with its upgrade under way: counts as upgraded
    // How many entries DwellersInside gets. They are all "d", which is no roster UID, so the rows
    // differ by the count alone.
    int dwellersInSecondRoom;
    bool secondDwellerDressed;
    S expected;
  };
  const Case cases[] = {
      {"an upgrade under way counts", S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_DWELLER_TO_INVENTORY, true, 2, true,
       S::SELECT_DWELLER_TO_INVENTORY},
      {"the first move is not done", S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_DWELLER_TO_INVENTORY, true, 1, true,
       S::SELECT_DWELLER_TO_MOVE_FIRST_TIME},
      {"an undressed second dweller", S::GO_TO_GLOBAL_VIEW, S::GO_TO_GLOBAL_VIEW, true, 2, false,
       S::SELECT_DWELLER_TO_INVENTORY},
      {"both dressed", S::GO_TO_GLOBAL_VIEW, S::GO_TO_GLOBAL_VIEW, true, 2, true, S::GO_TO_GLOBAL_VIEW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lasts for the whole loop, so each row sets up again everything that the row
    // before may have changed.
    Barracks(1, c.barracksBuilding);
    scene->slots.clear();
    scene->Slot("zizeriz_module_0_0");
    scene->Slot("zizeriz_module_0_1").DwellersInside.assign(static_cast<size_t>(c.dwellersInSecondRoom), "d");
    Roster(1).ClothEquippedUID = c.secondDwellerDressed ? "suit" : "";
    // Set back to zero so that the 1 expected below means once in this row.
    scene->resumes = 0;
    Interrupted(c.saved, c.stable, {.zizerizView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected);
    EXPECT_EQ(scene->resumes, 1);
  }
}

// A battle point stored together with the finished mark means a battle won whose loot was not
// dealt with. The resume goes back into the location, opens the loot again and starts the step's
// routine, then drops the stored loot while keeping the battle's own keys.
TEST_F(TutorialTest, TheFirstLootWeaponStillInTheBackpackReopensTheWonBattlesLootAndItsStep) {
  // The catalog id of the first loot weapon. Its presence in the backpack is the sign that the
  // step of equipping it is still to be done.
  scene->backpack = {"weapon_US_gun01_A"};
  engine::PlayerPrefs::SetString(PlayerData::LocalPointBattleKey, "point_1");
  engine::PlayerPrefs::SetInt(PlayerData::BattleFinishedKey, 1);
  // The content is arbitrary. What the test looks at afterwards is whether the keys still exist.
  for (const char* key : {PlayerData::LootItemsKey, PlayerData::LootSurvivorsKey, PlayerData::LootItemsTakenKey}) {
    engine::PlayerPrefs::SetString(key, "x");
  }
  engine::PlayerPrefs::SetInt(PlayerData::LootFoodKey, 5);
  Interrupted(S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP,
              {.internalView = true, .battleLootIncompleted = true});
  player->ResumeGameBasedOnFTUEState();

  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP);
  EXPECT_EQ(Count("ChangeGameView"), 1);
  EXPECT_EQ(Count("OpenIncompleteLoot"), 1);
  EXPECT_EQ(scene->guided.size(), 1u);
  // at() throws if no location was guided, so a failed expectation above ends the test with an
  // error and not with a read outside the vector.
  EXPECT_EQ(Count("Enter " + scene->guided.at(0)), 1);
  // No loot pop-up of this game takes over: the step's routine starts again, or nothing would.
  EXPECT_EQ(scene->resumes, 1);
  for (const char* key : {PlayerData::LootItemsKey, PlayerData::LootSurvivorsKey, PlayerData::LootItemsTakenKey,
                          PlayerData::LootFoodKey}) {
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
  }
  // The point and the finished mark are not part of the loot and have to survive the clean-up.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::LocalPointBattleKey));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::BattleFinishedKey));
}

// The item goes back to the backpack only if it is unworn and the saved step is still the one that
// equips it. In the first row both hold and "loot" is carried; in the second dweller_0 wears it;
// in the third the saved step is already the closing of the inventory.
TEST_F(TutorialTest, TheFirstLootUnwornIsCarriedBackToTheBackpackForTheStepThatEquipsItFromThere) {
  struct Case {
    const char* name;
    // Empty when nobody wears the loot weapon. The text becomes the item's characterEquipped.
    const char* wearer;
    S saved, stable;
    std::vector<std::string> carried;
  };
  const Case cases[] = {
      {"unworn", "", S::SELECT_EQUIP_FROM_FIRST_LOOT, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, {"loot"}},
      {"worn", "dweller_0", S::SELECT_EQUIP_FROM_FIRST_LOOT, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, {}},
      {"past the equip", "", S::CLOSE_INVENTORY_FIRST_LOOT, S::CLOSE_INVENTORY_FIRST_LOOT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are cleared because SendItemFromStorageToBackpack writes to both. A gun left from
    // the first row would look as if it were still in the backpack.
    scene->carried.clear();
    scene->backpack.clear();
    const auto owned = [](const char* id, const char* instance, const char* wearer) {
      profile::PlayerItem item;
      item.id = id;
      item.instanceId = instance;
      item.characterEquipped = wearer;
      return item;
    };
    // The knife is unworn too and comes first, so the test also shows that the weapon is picked by
    // its catalog id and not as the first free one.
    scene->items = {owned("weapon_US_knife01_A", "knife", ""), owned("weapon_US_gun01_A", "loot", c.wearer)};
    Interrupted(c.saved, c.stable, {.internalView = true, .battleLootIncompleted = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->carried, c.carried);
    if (!c.carried.empty()) {
      // Checked only where something was carried. The move to the backpack must also be listed as
      // unsaved.
      EXPECT_EQ(player->UnsavedItems(), c.carried) << "saved at the inventory's close";
    }
    EXPECT_EQ(scene->TutorialCurrentStep(), c.stable);
  }
}

// The battle point is stored but the finished mark is not, so the battle was under way. The resume
// leaves the stable step SELECT_SECOND_LOCAL_POINT for SELECT_ENTER_FIRST_TIME, enters the city
// and opens no loot.
TEST_F(TutorialTest, ABattleStartedAndNotFinishedIsEnteredAgainInTheCity) {
  engine::PlayerPrefs::SetString(PlayerData::LocalPointBattleKey, "point_2");
  Interrupted(S::SELECT_BATTLE_BUTTON_SECOND_TIME, S::SELECT_SECOND_LOCAL_POINT, {.internalView = true});
  player->ResumeGameBasedOnFTUEState();

  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_ENTER_FIRST_TIME);
  EXPECT_EQ(Count("ChangeGameView"), 1);
  EXPECT_EQ(Count("Enter global_location_0"), 1);
  // Entering is not enough: the location must also be the one selected, since that is the map that
  // loads.
  EXPECT_EQ(scene->chosen, std::vector<std::string>{"global_location_0"});
  EXPECT_EQ(Count("OpenIncompleteLoot"), 0);
  EXPECT_EQ(scene->resumes, 1);
}

// Both rows have the same step and the same battle point, and only the finished mark differs.
// Without it the player goes back to SELECT_SECOND_LOCAL_POINT with the city entered once; with it
// the journey home stays the current step and no map is entered.
TEST_F(TutorialTest, TheCitysSecondBattleQuitBeforeItEndedIsFoughtAgainOnTheCitysMap) {
  struct Case {
    // Used as both the saved and the stable step.
    S stable;
    bool finished;
    S expected;
    int entered;  // the city's map entered
  };
  const Case cases[] = {
      // The second city battle: its point is on the city's map, not on the world view.
      {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, false, S::SELECT_SECOND_LOCAL_POINT, 1},
      {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, true, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FTUEStepName(c.stable)) + (c.finished ? " finished" : " under way"));
    events.clear();
    engine::PlayerPrefs::SetString(PlayerData::LocalPointBattleKey, "point_2");
    if (c.finished) {
      engine::PlayerPrefs::SetInt(PlayerData::BattleFinishedKey, 1);
    } else {
      // Deleted explicitly, so that a row does not depend on the rows that ran before it.
      engine::PlayerPrefs::DeleteKey(PlayerData::BattleFinishedKey);
    }
    Interrupted(c.stable, c.stable, {.globalView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected) << FTUEStepName(scene->TutorialCurrentStep());
    EXPECT_EQ(Count("Enter global_location_0"), c.entered);
  }
}

// No battle point is stored here. The stable step alone decides that the location is the tank's,
// global_location_2, and guided, chosen and the entered event must all name it.
TEST_F(TutorialTest, TheEventsBattleQuitResumesInsideTheEventsLocationSelectedForItsMap) {
  Interrupted(S::SELECT_BATTLE_BUTTON_THIRD_TIME, S::SELECT_ENTER_EVENT_LOCATION, {.internalView = true});
  player->ResumeGameBasedOnFTUEState();
  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_ENTER_EVENT_LOCATION);
  EXPECT_EQ(scene->guided, std::vector<std::string>{"global_location_2"});
  EXPECT_EQ(scene->chosen, std::vector<std::string>{"global_location_2"});
  EXPECT_EQ(Count("Enter global_location_2"), 1);
  EXPECT_EQ(scene->resumes, 1);
}

TEST_F(TutorialTest, TheFirstBuildingsSpeedUpStepFollowsTheMarketRoomsLevel) {
  // The swipe back follows the speed-up, as in the game's list.
  std::erase(scene->steps, S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME);
  // The step is erased from its old place first. Left in twice, Index would find the earlier one
  // and the order would be wrong. The search runs after the erase, which would have invalidated an
  // older iterator.
  scene->steps.insert(std::find(scene->steps.begin(), scene->steps.end(), S::SELECT_SPEED_UP_FIRST_BUILDING) + 1,
                      S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME);
  struct Case {
    // 1 is a finished room and 0 one still being built.
    int level;
    S expected;
    std::vector<int> selected;
  };
  // Built: the step after the speed-up; still building: the speed-up, its room selected.
  for (const Case& c : {Case{1, S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME, {}},
                        Case{0, S::SELECT_SPEED_UP_FIRST_BUILDING, {6}}}) {
    // Without this the finished room of the first row would be found again in the second, as both
    // have the same UID.
    scene->slots.clear();
    scene->selected.clear();
    events.clear();
    scene->Slot("zizeriz_module_1_2", "zizeriz_module_dinning_hall", c.level);
    Interrupted(S::SELECT_SPEED_UP_FIRST_BUILDING, S::SELECT_SPEED_UP_FIRST_BUILDING, {.zizerizView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected);
    // The 6 is not a position in the scene's slots, which hold a single entry at 0. It is the
    // index expected for zizeriz_module_1_2.
    EXPECT_EQ(scene->selected, c.selected);
    // At least one rotation in either row; the exact number is left open.
    EXPECT_GE(Count("Rotation"), 1);
  }

  // Without that room slot the resume fails, reported, and the start-up stops.
  scene->slots.clear();
  // The script of the last row, with the speed-up as stable step, is still in force. Only the room
  // is gone, so the failure comes from the missing slot.
  EXPECT_THROW(player->ResumeGameBasedOnFTUEState(), std::runtime_error);
  // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().type, Type::RESUME_GAME_FROM_FTUE_STATE);
  EXPECT_TRUE(log.Contains("Resume game based on FTUE state. Error: ", engine::LogLevel::Error));
}

// The saved step is the swipe and the stable one is the move before it. If the worker already
// stands in zizeriz_module_1_2 the move must not be asked for again, so the resume goes on to the
// swipe; from zizeriz_module_1_0 it stays at the move.
TEST_F(TutorialTest, TheThirdMoveDoneBeforeTheQuitResumesAtTheSwipeAfterIt) {
  struct Case {
    const char* room;  // where the print shop's worker is
    S expected;
    int rotations;  // the swipe's face is restored; the move's own step turns the shelter itself
  };
  // The room is left empty here and filled in by each row. The reference stays valid because the
  // roster holds its dwellers by pointer.
  UnitInfoData& third = Dweller("dweller_2", "", true, true);
  for (const Case& c : {Case{"zizeriz_module_1_2", S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME, 1},
                        Case{"zizeriz_module_1_0", S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, 0}}) {
    SCOPED_TRACE(c.room);
    events.clear();
    scene->resumes = 0;
    third.ModuleUID = c.room;
    Interrupted(S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME, S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, {.zizerizView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected);
    EXPECT_EQ(Count("Rotation"), c.rotations);
    EXPECT_EQ(Count("ChangeGameView"), 0);
    EXPECT_EQ(scene->resumes, 1);
  }
}

// Whether a dweller who has not moved sends the player back depends on the order of the list. In
// value order the market is still ahead, so the saved step stands. With the move first and the
// dweller still in zizeriz_module_0_0, the third swipe falls back to the second move; once the
// dweller is in zizeriz_module_1_0 it does not.
TEST_F(TutorialTest, AThirdDwellerNotYetMovedSendsThePlayerBackToItsMoveNeverPastTheMarket) {
  UnitInfoData& third = Dweller("dweller_2", "zizeriz_module_0_0", true, true);
  // A copy, because the loop below assigns scene->steps while the cases go on referring to this
  // list.
  const std::vector<S> valueOrder = scene->steps;
  // The second move's steps before the market's, as a list may put them.
  std::vector<S> moveFirst;
  // Builds the second list in one pass: the three market steps are skipped where they stand and
  // put in, in order, right after SELECT_MODULE_MOVEMENT_SECOND_TIME. No step is lost or doubled,
  // so the two lists differ in order only.
  for (S step : valueOrder) {
    if (step == S::SELECT_MARKET_FIRST_TIME || step == S::SELECT_DINNER_HALL_BUILDING ||
        step == S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME) {
      continue;
    }
    moveFirst.push_back(step);
    if (step == S::SELECT_MODULE_MOVEMENT_SECOND_TIME) {
      moveFirst.insert(moveFirst.end(), {S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING,
                                         S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME});
    }
  }
  struct Case {
    const char* name;
    // A reference, so both lists must outlive the cases. Only scene->steps, a copy, is changed.
    const std::vector<S>& steps;
    S saved;
    const char* room;
    S expected;
  };
  const Case cases[] = {
      // The market first: a quit on the way home replays from there, the market still ahead.
      {"market first", valueOrder, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, "zizeriz_module_0_0", S::SELECT_ZIZERIZ_TO_TRAVEL_BACK},
      {"move first, not moved", moveFirst, S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME, "zizeriz_module_0_0",
       S::SELECT_DWELLER_TO_MOVE_SECOND_TIME},
      {"move first, moved", moveFirst, S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME, "zizeriz_module_1_0",
       S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME},
      {"move first, before the move", moveFirst, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, "zizeriz_module_0_0",
       S::SELECT_ZIZERIZ_TO_TRAVEL_BACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->steps = c.steps;
    third.ModuleUID = c.room;
    Interrupted(c.saved, c.saved, {.zizerizView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected) << FTUEStepName(scene->TutorialCurrentStep());
  }
}

// Nothing calls the resume here: the player reacts to the announcement of a step. With an empty
// backpack the whole recollection is passed, from index 1 of this list over its close at index 5
// to the swipe at index 6. With a suit in it, or at the close itself, the step stays.
TEST_F(TutorialTest, ARecollectionBegunWithNothingInTheBackpackIsPassedOnTheNextFrame) {
  // The game's order: the recollection sends items to storage before its close.
  scene->steps = {S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW, S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION,
                  S::SELECT_UNIT_INVENTORY_BUTTON, S::SELECT_ITEM_FOR_STORAGE, S::SELECT_SEND_TO_STORAGE,
                  S::CLOSE_INVENTORY_AFTER_RECOLLECTION, S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME};
  struct Case {
    std::vector<std::string> backpack;
    S applied;
    S expected;
  };
  const Case cases[] = {
      {{}, S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME},
      {{"US_armor_suit02_A"}, S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION},
      // Emptied by the recollection itself: its close is still the player's.
      {{}, S::CLOSE_INVENTORY_AFTER_RECOLLECTION, S::CLOSE_INVENTORY_AFTER_RECOLLECTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.applied));
    scene->backpack = c.backpack;
    scene->resumes = 0;
    scene->stored.clear();
    // The current step is set before it is announced, so a listener that asks the tutorial gets
    // the step it was told of.
    scene->TutorialSetCurrentStep(c.applied);
    TutorialState::OnStepApplied.Invoke(c.applied);
    // The announcement must return with the step unchanged. Moving on inside it would change the
    // step while other listeners are still being told of the old one.
    EXPECT_EQ(scene->TutorialCurrentStep(), c.applied) << "passed within the step's own announcement";
    // Time passes only through Step. Two frames are run, and the single resume expected below
    // shows that the second does not pass the step again.
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected) << FTUEStepName(scene->TutorialCurrentStep());
    // Derived from the row: a step that is expected to change must be resumed and stored once, and
    // one that stays must cause neither.
    const bool passed = c.expected != c.applied;
    EXPECT_EQ(scene->resumes, passed ? 1 : 0);
    EXPECT_EQ(scene->stored, passed ? std::vector<S>{c.expected} : std::vector<S>{}) << "kept for the next launch";
  }
}

// The market slot says something was built, but zizeriz_module_1_2 holds a gym where the tutorial
// needs the dining hall. The purchase is undone, AmountBuilt going from 1 to 0, so that the player
// can buy again.
TEST_F(TutorialTest, AMarketBuiltWithTheWrongRoomSendsThePlayerBackToTheMarket) {
  auto slot = std::make_shared<SlotMarketData>();
  slot->UID = "production_0";
  slot->AmountBuilt = 1;
  // The test keeps its own pointer to the same slot, which is how it sees the amount change at the
  // end.
  player->SlotsMarketData.push_back(slot);
  scene->Slot("zizeriz_module_1_2", "zizeriz_module_gym", 1);
  Interrupted(S::SELECT_DINNER_HALL_BUILDING, S::SELECT_DINNER_HALL_BUILDING, {.zizerizView = true});
  player->ResumeGameBasedOnFTUEState();
  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_MARKET_FIRST_TIME);
  EXPECT_EQ(slot->AmountBuilt, 0);
}

TEST_F(TutorialTest, NothingResumesWithoutASavedStepAndAStepWithNoViewPlaysWhereTheGameStarts) {
  // saved is still NONE here, so the resume only logs and starts nothing.
  player->ResumeGameBasedOnFTUEState();
  EXPECT_TRUE(log.Contains("Couldn't find any <b>FTUE step</b> saved"));
  EXPECT_EQ(scene->resumes, 0);
  // Nothing to restore, yet the step is announced: a tutorial left silent waits forever.
  Interrupted(S::SELECT_RUN_FIRST_TIME, S::SELECT_RUN_FIRST_TIME, {});
  player->ResumeGameBasedOnFTUEState();
  EXPECT_EQ(scene->resumes, 1);
  EXPECT_EQ(scene->TutorialCurrentStep(), S::SELECT_RUN_FIRST_TIME);
  EXPECT_EQ(Count("ChangeGameView"), 0);
}

TEST_F(TutorialTest, WithTheBarracksUpgradedTheFirstRoomsStepsResumeAtTheFirstDwellersMove) {
  // The game's order: the intro's steps first.
  scene->steps.clear();
  // The intro goes to the front because order is judged by index. In value order these steps would
  // come after the first room's and would count as later than it.
  for (S intro : {S::FTUE_SHOWOFF_STARTED, S::FTUE_SHOWOFF_FINISHED, S::FTUE_SHOWOFF_FIRST_DIALOG,
                  S::FTUE_SHOWOFF_SECOND_DIALOG}) {
    scene->steps.push_back(intro);
  }
  // Stops before FTUE_SHOWOFF_STARTED, so the intro steps just added are not appended a second
  // time from there on.
  for (int v = 1; v < static_cast<int>(S::FTUE_SHOWOFF_STARTED); ++v) scene->steps.push_back(static_cast<S>(v));
  // The first row of the shelter as it is once the repair is paid: the first room empty and both
  // dwellers in the second, so the first move has already been made as far as the rooms can tell.
  scene->Slot("zizeriz_module_0_0");
  scene->Slot("zizeriz_module_0_1").DwellersInside = {"dweller_0", "dweller_1"};
  struct Case {
    const char* name;
    S saved, stable;
    int barracksLevel;
    bool barracksBuilding;
    S expected;
    // True in the rows where the barracks overrule a step of the first room. The corrected step
    // must then be stored, or the next launch would start from the old one again.
    bool stored;  // the step is stored: the stable step stored is the intro's or the first room's
  };
  const Case cases[] = {
      {"the first room's step, upgraded", S::SELECT_ZIZERIZ_MODULE, S::FTUE_SHOWOFF_STARTED, 2, false,
       S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, true},
      {"the first room's step, its repair under way", S::SELECT_ZIZERIZ_MODULE, S::FTUE_SHOWOFF_STARTED, 1, true,
       S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, true},
      {"the repair's confirmation, upgraded", S::CONFIRM_REPAIR_COST, S::SELECT_ZIZERIZ_MODULE, 2, false,
       S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, true},
      {"the first room's step, not upgraded", S::SELECT_ZIZERIZ_MODULE, S::FTUE_SHOWOFF_STARTED, 1, false,
       S::SELECT_ZIZERIZ_MODULE, false},
      {"the move itself", S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, 2, false,
       S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, false},
      {"a later step is not sent back", S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_DWELLER_TO_INVENTORY, 2, false,
       S::SELECT_DWELLER_TO_INVENTORY, false},
  };
  // For example, the second row has level 1 with the upgrade under way and the intro as its stable
  // step: it resumes at the first move and stores it. The fourth has level 1 and no upgrade, so it
  // resumes at SELECT_ZIZERIZ_MODULE and stores nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Barracks(c.barracksLevel, c.barracksBuilding);
    scene->resumes = 0;
    scene->stored.clear();
    events.clear();
    Interrupted(c.saved, c.stable, {.zizerizView = true});
    player->ResumeGameBasedOnFTUEState();
    EXPECT_EQ(scene->TutorialCurrentStep(), c.expected);
    EXPECT_EQ(scene->stored, c.stored ? std::vector<S>{c.expected} : std::vector<S>{});
    EXPECT_EQ(scene->resumes, 1);
    EXPECT_EQ(Count("ChangeGameView"), 0) << "in the shelter";
  }
}

// Three questions answered from records alone, with no resume involved: is this the first play, is
// the tutorial complete, and were the barracks upgraded.
TEST_F(TutorialTest, FirstPlayCompletionAndTheBarracksAreDecidedFromTheServersRecords) {
  struct Play {
    int index;
    bool completed;
    bool firstTime;
  };
  // An index of -1 or 0 means the first time, unless the tutorial is completed: index 0 gives
  // false with the flag set and true without it. Index 3 is already under way.
  for (const Play& p : {Play{-1, false, true}, Play{0, true, false}, Play{0, false, true}, Play{3, false, false}}) {
    PlayerProfile::ftueStepsData.currentStep = p.index;
    player->SetFTUEWasCompleted(p.completed);
    EXPECT_EQ(player->IsFirstTimePlaying(), p.firstTime) << p.index << " " << p.completed;
  }

  PlayerProfile::zizerizProgressData.modules = {{.uid = "zizeriz_module_1_2", .settingsDataUID = "zizeriz_module_dinning_hall"}};
  // The list is still the default one with every step, and the server's only room is a dining
  // hall, so the gym is missing.
  EXPECT_FALSE(player->FTUEWasCompletedFromServerData());  // the gym decides
  // The same records with a list that ends at the gym's slot. The gym cannot be required there, so
  // the room before it counts.
  scene->steps = {S::SELECT_ZIZERIZ_MODULE, S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM};
  EXPECT_TRUE(player->FTUEWasCompletedFromServerData());  // the dining hall decides

  struct Barracks {
    int level;
    bool building;
    bool upgraded;
  };
  for (const Barracks& b : {Barracks{1, false, false}, Barracks{1, true, true}, Barracks{2, false, true}}) {
    // The local struct hides the fixture's method of the same name, so the call needs this->.
    this->Barracks(b.level, b.building);
    EXPECT_EQ(player->BarracksWereUpgradedFromServer(), b.upgraded) << b.level << " " << b.building;
  }
}

// Two decisions on the same rooms. The live one wants the current index past the end of the list;
// the one at launch wants the server's index to have reached the last important step. Both also
// want the deciding room. A server that still stands at 0 or -1 is judged by the room alone.
TEST_F(TutorialTest, TheTutorialIsOverOnceItsLastStepIsDoneWithItsRoomStandingLiveAndAtTheNextLaunch) {
  // A list ending in the city, whose rooms tell by the gym, and one ending at the gym's
  // slot, whose rooms tell by the dining hall; each with its last step the server hears.
  const std::vector<S> city = {S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::SELECT_DINNER_HALL_BUILDING,
                               S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, S::SELECT_THIRD_CITY_BATTLE,
                               S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME};
  const std::vector<S> gymSlot = {S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::SELECT_DINNER_HALL_BUILDING,
                                  S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM};
  const std::string dining = "zizeriz_module_dinning_hall", gym = "zizeriz_module_gym";
  struct Case {
    const char* name;
    const std::vector<S>* list;
    int lastImportant;
    // The city list has indices 0 to 5, so 5 is its last step still being played and 6 is past it.
    // For the gym's list, with four steps, past the end is 4.
    int current;  // the running tutorial's index
    int server;   // the server's tutorial index at the next launch
    std::vector<std::string> rooms;
    // live is what CheckFTUECompletion returns, relaunch what the server's records say. They can
    // differ: past the end with a gym but a server at 3, short of 4, is complete live and not at
    // launch.
    bool live, relaunch;
  };
  const Case cases[] = {
      // Ended by its build until now, and revived at the next launch.
      {"the dining hall built on the way", &city, 4, 3, 1, {dining}, false, false},
      // Until now ended by its build, and at the next launch by the server's gym.
      {"the gym built on the way", &city, 4, 4, 3, {dining, gym}, false, false},
      {"the last step still to do", &city, 4, 5, 4, {dining, gym}, false, true},
      {"past the last step with the gym", &city, 4, 6, 4, {dining, gym}, true, true},
      {"past the last step without the gym", &city, 4, 6, 4, {dining}, false, false},
      {"a server short of the last important step", &city, 4, 6, 3, {gym}, true, false},
      {"never reported to the server", &city, 4, -1, 0, {gym}, false, true},
      {"never reported, from before the index", &city, 4, -1, -1, {gym}, false, true},
      {"ending at the gym's slot with the dining hall", &gymSlot, 3, 4, 3, {dining}, true, true},
      {"ending at the gym's slot with a gym only", &gymSlot, 3, 4, 3, {gym}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->steps = *c.list;
    scene->lastImportant = c.lastImportant;
    scene->slots.clear();
    PlayerProfile::zizerizProgressData.modules.clear();
    for (const std::string& kind : c.rooms) {
      // Each room is put both in the running shelter and in the server's records, as the two
      // decisions read different sources.
      scene->Slot("zizeriz_module_" + kind, kind, 1);
      PlayerProfile::zizerizProgressData.modules.push_back({.uid = "zizeriz_module_" + kind, .settingsDataUID = kind});
    }
    PlayerProfile::ftueStepsData.currentStep = c.server;
    EXPECT_EQ(player->FTUEWasCompletedFromServerData(), c.relaunch);

    // A row that completed the tutorial leaves the flag set, and the next row would then have
    // nothing left to complete.
    player->SetFTUEWasCompleted(false);
    // Written directly, because an index past the end belongs to no step and
    // TutorialSetCurrentStep could not produce it.
    scene->current = c.current;
    scene->tracked = 0;
    events.clear();
    // Added and removed within the row. TearDown does not cover this event, and a handler left
    // over would count each completion twice in the next row.
    TutorialState::OnCompleted.Add(this, [this] { events.push_back("Completed"); });
    EXPECT_EQ(player->CheckFTUECompletion(), c.live);
    EXPECT_EQ(player->FTUEInProgress(), !c.live);
    // Once: asked again, nothing more is tracked or raised.
    EXPECT_FALSE(player->CheckFTUECompletion());
    TutorialState::OnCompleted.RemoveAll(this);
    EXPECT_EQ(scene->tracked, c.live ? 1 : 0);
    EXPECT_EQ(Count("Completed"), c.live ? 1 : 0);
  }
}

TEST_F(TutorialTest, CompletionIsHandledOnceAndSwitchingTheTutorialOffCancelsIt) {
  player->MarkFTUEAsCompleted();
  player->MarkFTUEAsCompleted();
  EXPECT_EQ(scene->tracked, 1) << "a completed tutorial is not tracked again";
  // The completion event is raised by hand here. All the faces must have been enabled exactly once
  // by this point, after two marks and one event.
  TutorialState::OnCompleted.Invoke();
  EXPECT_EQ(Count("AllFaces"), 1);
  EXPECT_FALSE(player->FTUEInProgress());
  EXPECT_TRUE(log.Contains("<b>FTUE</b> <color=green>SHOULD BE FINISHED HERE!</color>"));

  // Switching off leaves a lasting mark in the preferences, cancels the progress and completes the
  // step being played, once each.
  GameEvents::OnFTUEDisabled.Invoke();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FTUEWasDisabled), 1);
  EXPECT_EQ(scene->cancels, 1);
  EXPECT_EQ(Count("StepCompleted"), 1);
}

// The battle's start and the two accepted dialogs each complete a step, which makes three, but
// only the dialogs count towards ShowoffDialogAcceptedAmount. Once the tutorial is completed the
// same event adds nothing.
TEST_F(TutorialTest, TheIntroBattlesActionsCompleteTheirStepOnlyDuringTheTutorial) {
  GameEvents::OnShowoffBattleStarts.Invoke();
  GameEvents::OnShowOffFirstDialogAccepted.Invoke();
  GameEvents::OnShowOffSecondDialogAccepted.Invoke();
  EXPECT_EQ(Count("StepCompleted"), 3);
  EXPECT_EQ(player->ShowoffDialogAcceptedAmount(), 2);
  player->SetFTUEWasCompleted(true);
  GameEvents::OnShowoffBattleStarts.Invoke();
  EXPECT_EQ(Count("StepCompleted"), 3);
  // No intro scene in this build: the world stays shown.
  player->LoadShowOff();
  EXPECT_TRUE(log.Contains("no intro scene", engine::LogLevel::Warning));
}

// characterEquipped is left empty, so an item made here is unworn. The type defaults to Cloth,
// even for the knives in the ordering test, whose order rests on their catalog ids.
profile::PlayerItem Item(const std::string& id, const std::string& instance, EquipType type = EquipType::Cloth) {
  profile::PlayerItem item;
  item.id = id;
  item.instanceId = instance;
  item.type = type;
  return item;
}

TEST_F(TutorialTest, TheFirstItemsAreOrderedAndHandedOut) {
  std::vector<profile::PlayerItem> items = {Item("other", "o"), Item("weapon_US_knife01_A", "k1"),
                                            Item("US_armor_suit02_A", "s2"), Item("weapon_US_knife01_A", "k2"),
                                            Item("US_armor_suit01_A", "s1")};
  // The items end up as the second suit, a knife, the first suit, the other knife and then the
  // rest. Of the two knives the later in the list, k2, takes the earlier place.
  player->ReorderFirstTimeItems(items);
  std::vector<std::string> order;
  for (const auto& item : items) order.push_back(item.instanceId);
  EXPECT_EQ(order, (std::vector<std::string>{"s2", "k2", "s1", "k1", "o"}));
  // One knife and no second suit: the order cannot be formed, and that is an exception and not a
  // partly sorted list.
  std::vector<profile::PlayerItem> missing = {Item("weapon_US_knife01_A", "k1"), Item("US_armor_suit01_A", "s1")};
  EXPECT_THROW(player->ReorderFirstTimeItems(missing), std::invalid_argument);

  scene->items = {Item("suit_a", "weak"), Item("suit_b", "strong"), Item("suit_c", "tie"),
                  Item("gun", "gun", EquipType::Weapon)};
  // Keyed by instance id, as the player asks for it. The gun has no entry, so it has no defense to
  // compare.
  scene->defense = {{"weak", 1}, {"strong", 9}, {"tie", 9}};
  EXPECT_EQ(player->GetStrongClothInstanceId(), "strong");  // the first wins a tie
  EXPECT_EQ(player->GetWeakClothInstanceId(), "weak");

  Roster(0).MaxHealth = 40;
  std::vector<profile::PlayerItem> updated;
  // Takes the one free weapon and the weakest suit, which replace the ids given in SetUp. Health
  // is filled up to MaxHealth, here 40, and the two changed items are handed back through updated.
  const DwellerData data = player->EquipDuringFTUEDweller("dweller_0", updated);
  EXPECT_EQ(Roster(0).WeaponEquippedUID, "gun");
  EXPECT_EQ(Roster(0).ClothEquippedUID, "weak");
  EXPECT_EQ(Roster(0).Health, 40);
  EXPECT_EQ(data.uid, "dweller_0");
  // The size is asserted before updated[0] is read.
  ASSERT_EQ(updated.size(), 2u);
  EXPECT_EQ(updated[0].characterEquipped, "dweller_0");
  // An unknown dweller gives back an empty record and no exception.
  EXPECT_EQ(player->EquipDuringFTUEDweller("nobody", updated).uid, "");
}

}  // namespace
}  // namespace burrow
