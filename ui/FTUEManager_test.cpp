/*
 * Checks the tutorial manager at two levels. The first fixture builds a manager alone from chosen
 * step groups and asks about the list, the indices, the stored index and where an interrupted step
 * resumes. The second loads a scene with the player data, a recording cloud and recorded
 * analytics, then drives completions through the game events and looks at what was stored,
 * announced and reported. Announcements come at the end of a frame, so the tests step the engine
 * by hand. The game events and step events are static and outlive a test, so a listener added here
 * has to be removed again.
 */
#include "ui/FTUEManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using S = FTUEStep;

// Every step but NONE, in value order: every resume target is in the list.
std::vector<S> AllSteps() {
  // The step of value v lands at index v - 1, so value 20 is index 19. Comments below that give an
  // index for this list rely on that.
  std::vector<S> steps;
  for (int v = 1; v < kFTUEStepCount; ++v) steps.push_back(static_cast<S>(v));
  return steps;
}

// The steps as the tutorial's one group.
FTUEStepGroups OneGroup(std::vector<S> steps) {
  // The other groups stay as constructed, so the main list is exactly the given steps and their
  // positions are the indices: {A, B} puts A at 0 and B at 1.
  FTUEStepGroups groups;
  groups._welcomeStepsEnabled = true;
  groups._welcomeSteps = std::move(steps);
  return groups;
}

// A manager without player data or backend, for what can be answered from the list, the current
// index and the stored index. Several managers may be made in one test, and they share the same
// preference store.
class FTUEManagerTest : public ::testing::Test {
 protected:
  // The groups are assigned through the base part, which leaves the manager's own fields alone.
  // GetMainSteps has to follow, because it builds the list from whichever groups are enabled at
  // that moment; before it, lookups find no step.
  FTUEManager& Manager(FTUEStepGroups groups) {
    auto& manager = engine_.CreateObject("FTUEManager").AddComponent<FTUEManager>();
    static_cast<FTUEStepGroups&>(manager) = std::move(groups);
    manager.GetMainSteps();
    return manager;
  }
  FTUEManager& Manager(std::vector<S> steps) { return Manager(OneGroup(std::move(steps))); }
  void Store(int index) { engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, index); }
  // -99 stands for "nothing stored". It differs from both a valid index and -1, so a test can tell
  // an untouched key from a negative one that was written.
  int Stored() const { return prefs_.store().GetInt(FTUEManager::kStepKey, -99); }

  // Members are destroyed in reverse order, so the engine goes first, while the preference store
  // and the log capture are still in place for anything its objects do on the way out.
  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
};

// Runs a table of interrupted steps through GetStablePreviousStep on one manager. Each row names
// the step to restart from and the complete set of views, so a flag missing from a row is expected
// to be false. CLOSE_INVENTORY is left to the next test because its answer also depends on the
// current index, which every row here changes.
TEST_F(FTUEManagerTest, AnInterruptedStepResumesAtItsStableStepInItsView) {
  struct Case {
    S interrupted;
    S resumed;
    FTUEResumeViews views;
  };
  const Case cases[] = {
      {S::CONFIRM_REPAIR_COST, S::SELECT_ZIZERIZ_MODULE, {.zizerizView = true}},
      {S::FTUE_SHOWOFF_SECOND_DIALOG, S::SELECT_ZIZERIZ_MODULE, {.zizerizView = true}},
      {S::EQUIP_CLOTH, S::SELECT_DWELLER_TO_INVENTORY, {.zizerizView = true}},
      {S::FIRST_BATTLE_SECOND_THIRD, S::SELECT_GLOBAL_LOCATION, {.globalView = true}},
      {S::SELECT_BATTLE_BUTTON_FIRST_TIME, S::SELECT_FIRST_LOCAL_POINT, {.internalView = true}},
      {S::SECOND_BATTLE_STARTED, S::CLOSE_INVENTORY_FIRST_LOOT, {.internalView = true}},
      {S::CLOSE_INVENTORY_FIRST_LOOT, S::CLOSE_INVENTORY_FIRST_LOOT, {.internalView = true, .battleLootIncompleted = true}},
      {S::FIRST_TIME_LOOT, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, {.internalView = true, .battleLootIncompleted = true}},
      {S::CLOSE_CRATE_REWARDS_POPUP, S::SELECT_COMMAND_CENTER_FOR_UPGRADE, {.zizerizView = true}},
      {S::FIRST_BATTLE_LOOT_FIRST_RESOURCE, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, {.battleLootIncompleted = true}},
      {S::FIRST_INTERACTION_CAROUSEL, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP,
       {.internalView = true, .battleLootIncompleted = true}},
      {S::SELECT_SPEED_UP_FIRST_BUILDING, S::SELECT_SPEED_UP_FIRST_BUILDING, {.zizerizView = true}},
      {S::BACK_TO_EVENT_INTERNAL_VIEW, S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, {.globalView = true}},
      {S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME, S::SELECT_ENTER_CITY_SECOND_TIME, {.globalView = true}},
      {S::FTUE_SHOWOFF_FINISHED, S::FTUE_SHOWOFF_STARTED, {.zizerizView = true}},
      // Steps not mapped restart at themselves with no view.
      {S::SELECT_RUN_FIRST_TIME, S::SELECT_RUN_FIRST_TIME, {}},
      {S::SELECT_DINNER_HALL_BUILDING, S::SELECT_DINNER_HALL_BUILDING, {}},
      // A victory's screen is gone at the next launch: on from where it leads.
      {S::SECOND_TIME_LOOT, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, {.globalView = true}},
      // A battle the server does not count won (here no player data counts any) is fought again.
      {S::SECOND_BATTLE_FINISHED, S::CLOSE_INVENTORY_FIRST_LOOT, {.internalView = true}},
      {S::SELECT_CITY_SECOND_TIME, S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME, {.globalView = true}},
  };
  FTUEManager& manager = Manager(AllSteps());
  for (const Case& c : cases) {
    // All four flags start true so that the call has to clear those that do not apply. Starting
    // from false would hide a flag it forgot to reset.
    FTUEResumeViews views{.zizerizView = true, .globalView = true, .internalView = true, .battleLootIncompleted = true};
    EXPECT_EQ(manager.GetStablePreviousStep(c.interrupted, views), c.resumed) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.zizerizView, c.views.zizerizView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.globalView, c.views.globalView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.internalView, c.views.internalView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.battleLootIncompleted, c.views.battleLootIncompleted) << FTUEStepName(c.interrupted);
    // It becomes current and is saved.
    EXPECT_EQ(manager.CurrentStep(), c.resumed);
    // The expected index is looked up by step, so this holds whatever the enum values are. For
    // CLOSE_INVENTORY_FIRST_LOOT, for example, it is that step's own index, since it resumes at
    // itself.
    EXPECT_EQ(Stored(), manager.GetStepIndex(c.resumed));
  }
}

// Covers the two resume targets that depend on more than the step: one on the current index, the
// other on which step opens the list.
TEST_F(FTUEManagerTest, CloseInventoryResumesByTheCurrentIndexAndTheFirstStepByTheListsStart) {
  // The boundary lies between index 19 and 20. At 19 the inventory is reopened from the dweller's
  // selection; from 20 on CLOSE_INVENTORY stands as its own resume step.
  FTUEManager& manager = Manager(AllSteps());
  FTUEResumeViews views;
  manager.SetCurrentStep(S::SELECT_FIRST_LOCAL_POINT);  // index 19
  EXPECT_EQ(manager.GetStablePreviousStep(S::CLOSE_INVENTORY, views), S::SELECT_DWELLER_TO_INVENTORY);
  EXPECT_TRUE(views.zizerizView);

  // The index must be set again, because the call above made SELECT_DWELLER_TO_INVENTORY current.
  manager.SetCurrentStep(S::SELECT_BATTLE_BUTTON_FIRST_TIME);  // index 20
  EXPECT_EQ(manager.GetStablePreviousStep(S::CLOSE_INVENTORY, views), S::CLOSE_INVENTORY);
  // The same views object was left with zizerizView true by the first call, so false here shows
  // that the flags are reset on each call.
  EXPECT_FALSE(views.zizerizView);

  EXPECT_EQ(manager.GetStablePreviousStep(S::SELECT_ZIZERIZ_MODULE, views), S::SELECT_ZIZERIZ_MODULE);
  // The same interrupted step gives another answer once the list opens with FTUE_SHOWOFF_STARTED:
  // the resume goes back to that opening step instead of staying at SELECT_ZIZERIZ_MODULE.
  FTUEManager& intro = Manager({S::FTUE_SHOWOFF_STARTED, S::SELECT_ZIZERIZ_MODULE});
  EXPECT_EQ(intro.GetStablePreviousStep(S::SELECT_ZIZERIZ_MODULE, views), S::FTUE_SHOWOFF_STARTED);
  EXPECT_TRUE(views.zizerizView);
}

TEST_F(FTUEManagerTest, AResumeStepMissingFromTheListIsReportedAndNothingIsSaved) {
  // Stored beforehand so that an unwanted save would show: index 1 is EQUIP_CLOTH, and a failed
  // lookup would otherwise write -1 over it.
  Store(1);
  FTUEManager& manager = Manager({S::SELECT_ZIZERIZ_MODULE, S::EQUIP_CLOTH});
  std::vector<ErrorManager::GameException> reports;
  GameEvents::OnThrowException.Add(this, [&](ErrorManager::GameException e) { reports.push_back(e); });
  FTUEResumeViews views;
  EXPECT_EQ(manager.GetStablePreviousStep(S::EQUIP_CLOTH, views), S::NONE);  // SELECT_DWELLER_TO_INVENTORY is absent
  // Removed before the first ASSERT, which returns from the test when it fails. The listener
  // captures the local vector by reference and the event is static, so leaving it behind would let
  // a later test write to a dead object.
  GameEvents::OnThrowException.RemoveAll(this);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, ErrorManager::GameExceptionType::FTUE_STEP_COMPLETED);
  EXPECT_EQ(reports[0].extraMessage, "Current FTUE step can't be negative");
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(log_.Contains("<b>FTUE MANAGER</b> Current FTUE step can't be negative", engine::LogLevel::Error));
}

TEST_F(FTUEManagerTest, QueriesReadTheMainListAndTheStoredIndex) {
  // Two enabled groups are joined into one list of three: indices 0 and 1 come from the first
  // group and GO_TO_GLOBAL_VIEW gets index 2.
  FTUEStepGroups groups = OneGroup({S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING});
  groups._firstTravelStepsEnabled = true;
  groups._firstTravelSteps = {S::GO_TO_GLOBAL_VIEW};
  FTUEManager& manager = Manager(groups);
  EXPECT_EQ(manager.GetLastStepSaved(true), S::SELECT_ZIZERIZ_MODULE);  // nothing stored: index 0
  EXPECT_EQ(manager.GetLastStepSaved(false), S::NONE);
  // 7 lies beyond the last index, 2, as can happen when the stored value is larger than the
  // present list. The query clamps it instead of answering NONE.
  Store(7);
  EXPECT_EQ(manager.GetLastStepSaved(true), S::GO_TO_GLOBAL_VIEW);  // clamped to the last index
  manager.SetCurrentStep(S::EQUIP_CLOTH);  // absent: index -1
  EXPECT_EQ(manager.CurrentStep(), S::NONE);
  // A step missing from the list counts as index -1.
  EXPECT_TRUE(manager.OverpassStep(S::SELECT_ZIZERIZ_MODULE, S::FTUE_SHOWOFF_FIRST_DIALOG));
  // The absent step counts as -1, and -1 >= 0 is false. The arguments swapped, as above, give 0 >=
  // -1, which is true.
  EXPECT_FALSE(manager.OverpassStep(S::FTUE_SHOWOFF_FIRST_DIALOG, S::SELECT_ZIZERIZ_MODULE));
  EXPECT_TRUE(manager.OverpassStep(S::GO_TO_GLOBAL_VIEW, S::REPAIR_FIRST_BUILDING));
  EXPECT_STREQ(FTUEStepName(S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM), "SELECT_EMPTY_MODULE_FOR_BUILDING_GYM");
  // kFTUEStepCount is one past the last step value, so this is the first value without a name; it
  // yields an empty string, not a null pointer.
  EXPECT_STREQ(FTUEStepName(static_cast<S>(kFTUEStepCount)), "");
}

TEST_F(FTUEManagerTest, ResumeFromHereAnnouncesTheCurrentStepAtTheFrameEndAndInitialisesOnce) {
  FTUEManager& manager = Manager({S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING});
  std::vector<S> applied;
  int initialized = 0;
  // Both listeners are registered under the fixture's address, the key that RemoveAll uses below
  // to take them off the static events.
  FTUEManager::OnStepApplied.Add(this, [&](S s) { applied.push_back(s); });
  FTUEManager::OnWasInitialized.Add(this, [&] { ++initialized; });
  manager.SetCurrentStep(S::REPAIR_FIRST_BUILDING);
  manager.ResumeFromHere();
  // Nothing may be announced inside the call itself; the step arrives only when the frame below
  // runs.
  EXPECT_TRUE(applied.empty());
  engine_.Step(1.0 / 60);
  // The second call comes after a whole frame, so two announcements are expected, while the
  // initialised event stays at one.
  manager.ResumeFromHere();
  engine_.Step(1.0 / 60);
  FTUEManager::OnStepApplied.RemoveAll(this);
  FTUEManager::OnWasInitialized.RemoveAll(this);
  EXPECT_EQ(applied, (std::vector<S>{S::REPAIR_FIRST_BUILDING, S::REPAIR_FIRST_BUILDING}));
  EXPECT_EQ(initialized, 1);
}

TEST_F(FTUEManagerTest, TheMainListTakesTheEnabledGroupsInTheirOrderAndNeverTheFreeActions) {
  using G = FTUEStepGroups;
  struct Group {
    bool G::*enabled;
    std::vector<S> G::*steps;
  };
  // In the tutorial's order; the free actions last.
  const Group groups[] = {
      {&G::_welcomeStepsEnabled, &G::_welcomeSteps},
      {&G::_zizerizFirstContactStepsEnabled, &G::_zizerizFirstContactSteps},
      {&G::_unitsMovementStepsEnabled, &G::_unitsMovementBetweenModulesSteps},
      {&G::_unitsEquipmentStepsEnabled, &G::_unitsEquipmentSteps},
      {&G::_firstTravelStepsEnabled, &G::_firstTravelSteps},
      {&G::_firstBattleStepsEnabled, &G::_firstBattleSteps},
      {&G::_secondBattleStepsEnabled, &G::_secondBattleSteps},
      {&G::_secondTravelStepsEnabled, &G::_secondTravelSteps},
      {&G::_backpackRecollectionStepsEnabled, &G::_backpackRecollectionSteps},
      {&G::_zizerizManagermentAfterBattlesStepsEnabled, &G::_zizerizManagementAfterBattlesSteps},
      {&G::_prepartionForTankStepsEnabled, &G::_preparationForTanSteps},
      {&G::_tankEventStepsEnabled, &G::_tankEventSteps},
      {&G::_backToZizerizForSuppliesStepsEnabled, &G::_backToZizerizForSuppliesSteps},
      {&G::_backToEventStepsEnabled, &G::_backToEventSteps},
      {&G::_freeActionsStepsEnabled, &G::_freeActionsSteps},
  };
  // The free actions are the last row, so the main groups are rows 0 to 13 and every loop over the
  // expected list stops before row 14.
  constexpr size_t kMain = std::size(groups) - 1;
  // Group i holds the steps of values 2i+1 and 2i+2.
  FTUEStepGroups all;
  // Every group gets two values of its own, so a swapped, doubled or missing group changes the
  // result. Fourteen main groups give 28 steps, the values 1 to 28; the free actions hold 29 and
  // 30, which must not appear.
  std::vector<S> expected;
  for (size_t i = 0; i < std::size(groups); ++i) {
    const std::vector<S> steps = {static_cast<S>(2 * i + 1), static_cast<S>(2 * i + 2)};
    all.*groups[i].enabled = true;
    all.*groups[i].steps = steps;
    if (i < kMain) expected.insert(expected.end(), steps.begin(), steps.end());
  }
  EXPECT_EQ(all.MainList(), expected);
  // A group switched off leaves the list, and only it.
  for (size_t i = 0; i < kMain; ++i) {
    FTUEStepGroups without = all;
    without.*groups[i].enabled = false;
    std::vector<S> rest = expected;
    // Row i fills positions 2i and 2i + 1 of the expected list. For i = 3 that erases positions 6
    // and 7, the steps of values 7 and 8, and keeps the rest in order.
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(2 * i), rest.begin() + static_cast<std::ptrdiff_t>(2 * i + 2));
    EXPECT_EQ(without.MainList(), rest) << i;
  }
  FTUEManager& manager = Manager(all);
  EXPECT_EQ(manager.MainSteps(), expected);
  EXPECT_EQ(manager.LastStepIndex(), static_cast<int>(expected.size()) - 1);
  EXPECT_EQ(manager.LastStep(), expected.back());
}

TEST_F(FTUEManagerTest, BuildingTheListLogsTheStoredStepAndMakesNoStepCurrent) {
  // Stored before the manager is built, because building the list is what logs the step reached
  // last time.
  Store(2);
  FTUEManager& manager = Manager({S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST});
  EXPECT_TRUE(log_.Contains("<b>FTUE MANAGER</b> <b>FTUE</b> step reached last time: CONFIRM_REPAIR_COST, index: 2"));
  // The stored 2 is only logged at this point. Making it current belongs to the start of the
  // tutorial, so a player who has finished it never gets a running index from building the list.
  EXPECT_EQ(manager.GetCurrentStepIndex(), -1) << "the tutorial is not running yet";
  EXPECT_EQ(manager.CurrentStep(), S::NONE);

  // A negative stored index has no step to name, so building the list logs an error for it
  // instead.
  Store(-1);
  Manager({S::SELECT_ZIZERIZ_MODULE});
  EXPECT_TRUE(log_.Contains("<b>FTUE MANAGER</b> FTUE step index shouldn't be negative", engine::LogLevel::Error));
}

TEST_F(FTUEManagerTest, ExactlyTheTwentyNineImportantStepsAreToldToTheServer) {
  const std::set<S> important = {
      S::REPAIR_FIRST_BUILDING, S::SELECT_DWELLER_MOVEMENT_FIRST_TIME, S::EQUIP_CLOTH, S::GO_TO_GLOBAL_VIEW,
      S::SELECT_RUN_FIRST_TIME, S::SELECT_ENTER_FIRST_TIME, S::SELECT_FIRST_LOCAL_POINT, S::FIRST_TIME_LOOT,
      S::SELECT_SECOND_LOCAL_POINT, S::SECOND_TIME_LOOT, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, S::SELECT_MARKET_FIRST_TIME,
      S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, S::SELECT_MODULE_MOVEMENT_SECOND_TIME,
      S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW, S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, S::SELECT_RECOLLECTION_BUTTON,
      S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, S::SELECT_SEND_TO_STORAGE, S::SHOW_FIRST_EVENT,
      S::SELECT_EVENT_LOCATION, S::SELECT_ENTER_EVENT_LOCATION, S::SELECT_FIRST_EVENT_BATTLE,
      S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN,
      S::SELECT_MARKET_SECOND_TIME, S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE,
      S::SELECT_RUN_TO_CITY_SECOND_TIME, S::SELECT_THIRD_CITY_BATTLE};
  // A set drops duplicates silently, so a step entered twice above would leave fewer than 29
  // entries. The size is checked before the set is used as the reference.
  ASSERT_EQ(important.size(), 29u);
  FTUEManager& manager = Manager(AllSteps());
  // Goes through the whole list, so a step wrongly reported as important fails here just as a
  // forgotten one does.
  for (int i = 0; i <= manager.LastStepIndex(); ++i) {
    const S step = manager.GetStepByIndex(i);
    EXPECT_EQ(manager.CheckStepImportance(i), important.count(step) == 1) << FTUEStepName(step);
  }
  EXPECT_EQ(manager.LastImportantStepIndex(), manager.GetStepIndex(S::SELECT_THIRD_CITY_BATTLE));
  // The last one by the list's order, not by value; none in a list without one.
  EXPECT_EQ(Manager({S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST}).LastImportantStepIndex(), 0);
  EXPECT_EQ(Manager({S::CONFIRM_REPAIR_COST}).LastImportantStepIndex(), -1);
}

// What the player data asks of the scene to decide the tutorial's completion: the manager's
// indices, the shelter's rooms, and the attribution's events counted.
struct CompletionScene final : testing::SceneManagersStub {
  // Shared pointers keep each record at its address while the vector grows, since
  // ZizerizModuleDataAt hands out raw pointers. Those pointers end when the list is cleared.
  std::vector<std::shared_ptr<ZizerizModuleData>> rooms;
  int tracked = 0;

  // The manager is looked up at every call instead of being kept, so the answers follow the new
  // one after FreshManager has replaced it.
  int TutorialCurrentIndex() override { return FTUEManager::Instance()->GetCurrentStepIndex(); }
  int TutorialLastStepIndex() override { return FTUEManager::Instance()->LastStepIndex(); }
  FTUEStep TutorialLastStep() override { return FTUEManager::Instance()->LastStep(); }
  // Null marks an index outside the rooms, on either side. An empty list therefore answers null
  // for every index, which is how a scene without any room looks.
  ZizerizModuleData* ZizerizModuleDataAt(int i) override {
    return i >= 0 && static_cast<size_t>(i) < rooms.size() ? rooms[static_cast<size_t>(i)].get() : nullptr;
  }
  void TrackTutorialComplete() override { ++tracked; }
  // A room is told apart by its kind string alone; everything else in the record keeps its
  // default.
  void Room(const std::string& kind) {
    rooms.push_back(std::make_shared<ZizerizModuleData>());
    rooms.back()->SettingsDataUID = kind;
  }
};

// The step machine in a scene with the player data, whose backend service calls a recording
// cloud, and recorded analytics.
class StepMachineTest : public ::testing::Test {
 protected:
  // The indices used throughout this fixture: SELECT_ZIZERIZ_MODULE 0, REPAIR_FIRST_BUILDING 1,
  // CONFIRM_REPAIR_COST 2 and GO_TO_GLOBAL_VIEW 3. The last index is 3, and 4 means past the end.
  // EQUIP_CLOTH is left out, so setting it gives index -1.
  static FTUEStepGroups Groups() {
    FTUEStepGroups groups = OneGroup({S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST});
    groups._firstTravelStepsEnabled = true;
    groups._firstTravelSteps = {S::GO_TO_GLOBAL_VIEW};
    return groups;
  }
  StepMachineTest() {
    // The client is process-wide, so the one in place before is kept and handed back by the
    // destructor.
    previous_ = platform::BackendClient::Set(cloud_);
    MyProfile::sessionTicket = "TICKET";
    // The groups and the reference to the player data are filled in while the scene is being
    // built, so they are set before the first frame runs.
    engine_.RegisterScene(1, "game", [this](engine::Engine& e) {
      auto& manager = e.CreateObject("FTUEManager").AddComponent<FTUEManager>();
      static_cast<FTUEStepGroups&>(manager) = Groups();
      auto& player = e.CreateObject("PlayerData").AddComponent<PlayerData>();
      manager._playerData = player.refAs<PlayerData>();
      manager_ = manager.refAs<FTUEManager>();
      player_ = player.refAs<PlayerData>();
    });
    engine_.LoadScene(1);
    Frame();
    // Once the player data has started: it runs no start-up of its own here.
    player_->SetSceneManagers(scene_);
    manager_->GetMainSteps();
    // The listeners are added after the scene's first frame, so nothing announced or thrown during
    // the start-up is recorded.
    FTUEManager::OnStepApplied.Add(this, [this](S step) { applied_.push_back(step); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports_.push_back(e); });
  }
  // The listeners must go here, in the body. They write to applied_ and reports_, which are
  // declared after the engine and so are destroyed before it; an event raised during the engine's
  // teardown would otherwise reach dead vectors.
  ~StepMachineTest() override {
    FTUEManager::OnStepApplied.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }
  void Frame() { engine_.Step(1.0 / 60); }
  // A new manager in place of the old one, nothing recorded yet.
  void FreshManager() {
    // The old manager is destroyed before its successor is created. Two of them alive together
    // would both answer a completion, and the singleton would have two candidates.
    engine_.DestroyImmediate(manager_->gameObject());
    auto& manager = engine_.CreateObject("FTUEManager").AddComponent<FTUEManager>();
    static_cast<FTUEStepGroups&>(manager) = Groups();
    manager._playerData = player_;
    manager.GetMainSteps();
    manager_ = manager.refAs<FTUEManager>();
    // Reports made by the old manager are dropped. The stored index, the player's state and the
    // rooms are kept, so a test that needs them otherwise sets them itself.
    analytics_->events.clear();
    cloud_->calls.clear();
  }
  // Starts the tutorial at `step` as a resume would.
  void StartAt(S step) {
    manager_->SetCurrentStep(step);
    manager_->ResumeFromHere();
    Frame();
    // Drops the announcement of the starting step, so applied_ holds just what happens after the
    // start. The stored index is not touched either, because SetCurrentStep saves nothing.
    applied_.clear();
  }
  // Goes through the game event instead of calling the handler, so the manager's subscription is
  // tested too.
  void Complete() {
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    for (int i = 0; i < 5; ++i) Frame();  // the report's reply comes with a later frame
  }
  int Stored() const { return prefs_.store().GetInt(FTUEManager::kStepKey, -99); }
  // The "ftue" events sent to the engine's analytics: index and step name.
  std::vector<std::pair<std::string, std::string>> FtueEvents() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : analytics_->events) {
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test: names that begin with "ftue" pass and all others are skipped.
      if (e.name.rfind("ftue", 0) != 0) continue;
      std::string index, name;
      for (const auto& [key, value] : e.params) {
        if (key == "FTUEStep") index = value;
        if (key == "FTUEStepDescription") name = value;
      }
      // A parameter that was not sent leaves its string empty, so it shows up as a mismatch in the
      // comparison instead of being passed over.
      out.emplace_back(index, name);
    }
    return out;
  }
  // The "ftueStepCompleted" calls in the order they were made, each as the index, a space and the
  // step name, such as "1 REPAIR_FIRST_BUILDING". Calls to other functions are left out.
  std::vector<std::string> ServerSteps() const {
    std::vector<std::string> out;
    for (const auto& call : cloud_->calls) {
      if (call.function != "ftueStepCompleted") continue;
      const auto params = engine::json::Value::parse(call.parameters);
      out.push_back(std::to_string(params.at("step").get<int>()) + " " + params.at("stepName").get<std::string>());
    }
    return out;
  }

  // From here the declaration order is the set-up order. Host, preferences, log, analytics and
  // cloud exist before the engine, and since destruction runs backwards they also outlast it. The
  // scoped analytics must come after the recorder it installs.
  engine::ScopedApplicationHost host_{[] {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }()};
  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  std::shared_ptr<platform::RecordingAnalytics> analytics_ = std::make_shared<platform::RecordingAnalytics>();
  platform::ScopedAnalytics scopedAnalytics_{analytics_};
  std::shared_ptr<testing::FakeCloud> cloud_ = std::make_shared<testing::FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<CompletionScene> scene_ = std::make_shared<CompletionScene>();
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<FTUEManager> manager_;
  engine::Ref<PlayerData> player_;
  std::vector<S> applied_;
  std::vector<ErrorManager::GameException> reports_;
};

TEST_F(StepMachineTest, ACompletionSavesAtOnceAndAnnouncesTheNextStepAtTheFramesEnd) {
  StartAt(S::SELECT_ZIZERIZ_MODULE);
  // Raised directly, without Complete and its five frames, so the state between the save and the
  // announcement can be seen.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(manager_->GetCurrentStepIndex(), 1);
  EXPECT_TRUE(applied_.empty()) << "announced at the end of the frame";
  Frame();
  EXPECT_EQ(applied_, std::vector<S>{S::REPAIR_FIRST_BUILDING});

  // Up to the last step, which stores the list's length and announces nothing.
  Complete();
  Complete();
  applied_.clear();
  // Completes index 3, the last step, and moves the index to 4, the list's length. The scene has
  // no rooms, so the tutorial is not complete yet and the index stays at 4 instead of going to -1.
  Complete();
  EXPECT_EQ(Stored(), 4);
  EXPECT_EQ(manager_->GetCurrentStepIndex(), 4);
  EXPECT_TRUE(applied_.empty());
  EXPECT_EQ(manager_->CurrentStep(), S::NONE);

  // Every completed step goes to the analytics with its index and name; only the important
  // ones (REPAIR_FIRST_BUILDING, GO_TO_GLOBAL_VIEW here) reach the server, with the same two.
  EXPECT_EQ(FtueEvents(), (std::vector<std::pair<std::string, std::string>>{{"0", "SELECT_ZIZERIZ_MODULE"},
                                                                           {"1", "REPAIR_FIRST_BUILDING"},
                                                                           {"2", "CONFIRM_REPAIR_COST"},
                                                                           {"3", "GO_TO_GLOBAL_VIEW"}}));
  EXPECT_EQ(ServerSteps(), (std::vector<std::string>{"1 REPAIR_FIRST_BUILDING", "3 GO_TO_GLOBAL_VIEW"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StepMachineTest, CompletionsChangeNothingWhenCancelledAfterTheErrorScreenOrWhileNotRunning) {
  struct Case {
    const char* name;
    std::function<void(FTUEManager&)> stop;
    int index;  // the current index afterwards
  };
  const Case cases[] = {
      {"cancelled", [](FTUEManager& m) { m.CancelProgress(); }, 1},
      {"after the error screen", [](FTUEManager&) { GameEvents::OnErrorManagerShowError.Invoke({}); }, 1},
      // Not running (index -1): not reported, stored as 0 or the first step announced again.
      {"not running", [](FTUEManager& m) { m.SetCurrentStep(S::EQUIP_CLOTH); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cancelling and the error screen both leave a lasting mark on the manager, so each case needs
    // a new one; otherwise the first case would make the later ones pass.
    FreshManager();
    StartAt(S::REPAIR_FIRST_BUILDING);
    // StartAt saves nothing, so the index is stored by hand. A completion that got through would
    // turn it into 2, or into 0 when counted from -1.
    engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, 1);
    c.stop(*manager_);
    Complete();
    Complete();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(manager_->GetCurrentStepIndex(), c.index);
    EXPECT_TRUE(applied_.empty());
    EXPECT_TRUE(FtueEvents().empty());
    EXPECT_TRUE(ServerSteps().empty());
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(StepMachineTest, TheErrorScreenStopsAnnouncingAndAShownErrorReplaysTheStepUntilThen) {
  StartAt(S::CONFIRM_REPAIR_COST);
  // A shown error announces the current step again, here index 2, with no step completed in
  // between.
  GameEvents::OnShowError.Invoke("again");
  Frame();
  EXPECT_EQ(applied_, std::vector<S>{S::CONFIRM_REPAIR_COST});
  applied_.clear();
  GameEvents::OnErrorManagerShowError.Invoke({});
  // After the error screen both ways to repeat the step are tried, the shown error and InvokeStep;
  // neither may announce anything in the following frame.
  GameEvents::OnShowError.Invoke("again");
  manager_->InvokeStep();
  Frame();
  EXPECT_TRUE(applied_.empty());
}

TEST_F(StepMachineTest, IndexCommandsGuardTheNegativeStepAndADirectStepLeavesTheIndex) {
  manager_->SetCurrentStep(S::EQUIP_CLOTH);  // not running
  // Index 2 is valid in this list, yet it is refused because the tutorial is not running. -99
  // below shows that the key was never written.
  manager_->SetCurrentStepIndex(2);
  EXPECT_EQ(manager_->GetCurrentStepIndex(), -1);
  EXPECT_EQ(Stored(), -99);

  StartAt(S::SELECT_ZIZERIZ_MODULE);
  manager_->SetCurrentStepIndex(2);
  EXPECT_EQ(Stored(), 2);
  manager_->SetCurrentStepIndex(-1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].extraMessage, "Current FTUE step can't be negative");
  EXPECT_EQ(Stored(), 2) << "nothing saved";
  // SaveStepIndex drops a negative index, so the stored 2 stays. Zero, tried next, is the lowest
  // index it accepts.
  manager_->SaveStepIndex(-3);
  EXPECT_EQ(Stored(), 2);
  manager_->SaveStepIndex(0);
  EXPECT_EQ(Stored(), 0);

  // Sets a current step that differs from the direct one, so the last check can tell whether the
  // direct call moved the index.
  manager_->SetCurrentStep(S::REPAIR_FIRST_BUILDING);
  manager_->CallDirectStep(S::GO_TO_GLOBAL_VIEW);
  EXPECT_EQ(applied_, std::vector<S>{S::GO_TO_GLOBAL_VIEW}) << "at once";
  EXPECT_TRUE(manager_->DirectStep());
  EXPECT_EQ(manager_->CurrentStep(), S::REPAIR_FIRST_BUILDING);
}

TEST_F(StepMachineTest, QueriesFollowThePlayersTutorialAndTheImportantSteps) {
  // GetCurrentStep answers from the stored index while the tutorial is in progress, not from the
  // running index that GetCurrentStepIndex gives.
  EXPECT_EQ(manager_->GetCurrentStep(), 0) << "nothing stored";
  engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, 2);
  EXPECT_EQ(manager_->GetCurrentStep(), 2);
  EXPECT_EQ(manager_->GetLastStepSaved(), S::CONFIRM_REPAIR_COST);
  EXPECT_FALSE(manager_->WasCompleted());
  EXPECT_EQ(manager_->LastStepIndex(), 3);
  // A step counts as passed from the moment it is current: 3 >= 3 holds here, while 2 >= 3 does
  // not after the next change.
  manager_->SetCurrentStep(S::GO_TO_GLOBAL_VIEW);
  EXPECT_TRUE(manager_->StepWorldFirstTimeWasPassed());
  manager_->SetCurrentStep(S::CONFIRM_REPAIR_COST);
  EXPECT_FALSE(manager_->StepWorldFirstTimeWasPassed());
  EXPECT_TRUE(manager_->StepMarketFirstTimeWasPassed()) << "a step missing from the list counts as -1";
  const bool important[] = {false, true, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager_->CheckStepImportance(i), important[i]) << i;
  // Index 4 is past the end, where there is no step, so it is not important.
  EXPECT_FALSE(manager_->CheckStepImportance(4));

  // The stored 2 is still there, but a finished tutorial hides it: the queries answer -1 and NONE.
  player_->SetFTUEWasCompleted(true);
  EXPECT_EQ(manager_->GetCurrentStep(), -1);
  EXPECT_EQ(manager_->GetLastStepSaved(), S::NONE);
  EXPECT_TRUE(manager_->WasCompleted());
  // Initialize with the tutorial over announces nothing and leaves it unstarted.
  manager_->Initialize();
  Frame();
  EXPECT_TRUE(applied_.empty());
  // The running index was 2 a few lines above; with the tutorial over it ends at -1, the value for
  // not running.
  EXPECT_EQ(manager_->GetCurrentStepIndex(), -1);
}

TEST_F(StepMachineTest, AStoredIndexIsCurrentOnlyOnceTheTutorialStarts) {
  engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, 2);
  int initialized = 0;
  FTUEManager::OnWasInitialized.Add(this, [&] { ++initialized; });
  // A completed player: the list is built, the tutorial never runs.
  player_->SetFTUEWasCompleted(true);
  FreshManager();
  manager_->Initialize();
  Frame();
  EXPECT_EQ(manager_->GetCurrentStepIndex(), -1);
  EXPECT_TRUE(applied_.empty());
  EXPECT_EQ(initialized, 0);

  // In progress, the start makes the stored index current and announces its step.
  player_->SetFTUEWasCompleted(false);
  FreshManager();
  EXPECT_EQ(manager_->GetCurrentStepIndex(), -1);
  manager_->Initialize();
  // Already 2 before any frame has run: the index is taken over within the call, and the
  // announcement alone waits for the frame.
  EXPECT_EQ(manager_->GetCurrentStepIndex(), 2);
  EXPECT_TRUE(log_.Contains("<b>FTUE MANAGER</b> <b>FTUEManager</b> -> initialize -> current step 2"));
  Frame();
  // A second start must do nothing, which is why one announcement and one initialised event are
  // expected below.
  manager_->Initialize();
  Frame();
  FTUEManager::OnWasInitialized.RemoveAll(this);
  EXPECT_EQ(applied_, std::vector<S>{S::CONFIRM_REPAIR_COST});
  EXPECT_EQ(initialized, 1);
}

TEST_F(StepMachineTest, TheTutorialCompletesOncePastItsLastStepWithTheGymStanding) {
  struct Case {
    const char* name;
    S from;                          // the step completed
    std::vector<std::string> rooms;  // the shelter's room kinds
    bool completes;
  };
  const Case cases[] = {
      {"the last step with the gym", S::GO_TO_GLOBAL_VIEW, {"zizeriz_module_barracks", "zizeriz_module_gym"}, true},
      {"the last step with a dining hall only", S::GO_TO_GLOBAL_VIEW, {"zizeriz_module_dinning_hall"}, false},
      {"an earlier step with the gym", S::CONFIRM_REPAIR_COST, {"zizeriz_module_gym"}, false},
  };
  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&] { ++completed; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case completes the tutorial, so the flag is put back before each one. The counters
    // and rooms are reset for the same reason.
    player_->SetFTUEWasCompleted(false);
    FreshManager();
    scene_->rooms.clear();
    for (const std::string& kind : c.rooms) scene_->Room(kind);
    scene_->tracked = 0;
    completed = 0;
    StartAt(c.from);
    // From index 3 this moves past the end and the rooms decide: with the gym the tutorial
    // completes, with the dining hall it stays open. From index 2 it moves to 3, still inside the
    // list, so the gym makes no difference.
    Complete();
    EXPECT_EQ(player_->FTUEInProgress(), !c.completes);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(scene_->tracked, c.completes ? 1 : 0);
    if (c.completes) {
      EXPECT_EQ(manager_->GetCurrentStepIndex(), -1) << "no longer running";
    }

    if (c.from == S::GO_TO_GLOBAL_VIEW) {
      // Later completions neither move the index past the end nor complete again.
      const int stored = Stored();
      // The count is taken after the first completion, so the two that follow must add no report,
      // whether the index is now -1 (completed) or past the end (still waiting).
      const size_t reported = FtueEvents().size();
      Complete();
      Complete();
      EXPECT_EQ(Stored(), stored);
      EXPECT_EQ(FtueEvents().size(), reported);
    }
    // Marking it by hand completes the cases still open, taking both counters from 0 to 1. Where
    // the tutorial had already completed they stay at 1, so completion is counted once either way.
    player_->MarkFTUEAsCompleted();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene_->tracked, 1);
  }
  // The listener captures the local counter, so it may not outlive this test.
  FTUEManager::OnCompleted.RemoveAll(this);
}

TEST_F(StepMachineTest, PastTheLastStepWithoutTheGymTheTutorialWaitsForItsBuild) {
  StartAt(S::GO_TO_GLOBAL_VIEW);
  Complete();
  ASSERT_TRUE(player_->FTUEInProgress());
  EXPECT_EQ(Stored(), 4);
  // The index is past the end, so the missing room is all that holds completion back, and asking
  // changes nothing.
  EXPECT_FALSE(player_->CheckFTUECompletion()) << "still no gym";
  // The shelter's confirmed build start asks again.
  scene_->Room("zizeriz_module_gym");
  EXPECT_TRUE(player_->CheckFTUECompletion());
  EXPECT_FALSE(player_->FTUEInProgress());
  // The answer is true just for the call that completes the tutorial. Asked again it is false, and
  // the attribution's event is not sent a second time.
  EXPECT_FALSE(player_->CheckFTUECompletion());
  EXPECT_EQ(scene_->tracked, 1);
}

}  // namespace
}  // namespace burrow
