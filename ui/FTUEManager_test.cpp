#include "ui/FTUEManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace burrow {
namespace {

using S = FTUEStep;

// Every step but NONE, in value order: every resume target is in the list.
std::vector<S> AllSteps() {
  std::vector<S> steps;
  for (int v = 1; v < kFTUEStepCount; ++v) steps.push_back(static_cast<S>(v));
  return steps;
}

class FTUEManagerTest : public ::testing::Test {
 protected:
  FTUEManager& Manager(std::vector<std::vector<S>> groups) {
    auto& manager = engine_.CreateObject("FTUEManager").AddComponent<FTUEManager>();
    manager.stepGroups = std::move(groups);
    manager.GetMainSteps();
    return manager;
  }
  void Store(int index) { engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, index); }
  int Stored() const { return prefs_.store().GetInt(FTUEManager::kStepKey, -99); }

  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
};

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
      {S::FIRST_BATTLE_LOOT_FIRST_RESOURCE, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, {.battleLootIncompleted = true}},
      {S::FIRST_INTERACTION_CAROUSEL, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP,
       {.internalView = true, .battleLootIncompleted = true}},
      {S::SELECT_SPEED_UP_FIRST_BUILDING, S::SELECT_SPEED_UP_FIRST_BUILDING, {.zizerizView = true}},
      {S::BACK_TO_EVENT_INTERNAL_VIEW, S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, {.globalView = true}},
      {S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME, S::SELECT_ENTER_CITY_SECOND_TIME, {.globalView = true}},
      {S::FTUE_SHOWOFF_FINISHED, S::FTUE_SHOWOFF_STARTED, {.zizerizView = true}},
      // Steps not mapped restart at themselves with no view.
      {S::SELECT_RUN_FIRST_TIME, S::SELECT_RUN_FIRST_TIME, {}},
      {S::SECOND_BATTLE_FINISHED, S::SECOND_BATTLE_FINISHED, {}},
  };
  FTUEManager& manager = Manager({AllSteps()});
  for (const Case& c : cases) {
    FTUEResumeViews views{.zizerizView = true, .globalView = true, .internalView = true, .battleLootIncompleted = true};
    EXPECT_EQ(manager.GetStablePreviousStep(c.interrupted, views), c.resumed) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.zizerizView, c.views.zizerizView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.globalView, c.views.globalView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.internalView, c.views.internalView) << FTUEStepName(c.interrupted);
    EXPECT_EQ(views.battleLootIncompleted, c.views.battleLootIncompleted) << FTUEStepName(c.interrupted);
    // It becomes current and is saved.
    EXPECT_EQ(manager.CurrentStep(), c.resumed);
    EXPECT_EQ(Stored(), manager.GetStepIndex(c.resumed));
  }
}

TEST_F(FTUEManagerTest, CloseInventoryResumesByTheCurrentIndexAndTheFirstStepByTheListsStart) {
  Store(19);
  FTUEManager& manager = Manager({AllSteps()});
  FTUEResumeViews views;
  EXPECT_EQ(manager.GetStablePreviousStep(S::CLOSE_INVENTORY, views), S::SELECT_DWELLER_TO_INVENTORY);
  EXPECT_TRUE(views.zizerizView);

  manager.SetCurrentStep(S::SELECT_BATTLE_BUTTON_FIRST_TIME);  // index 20
  EXPECT_EQ(manager.GetStablePreviousStep(S::CLOSE_INVENTORY, views), S::CLOSE_INVENTORY);
  EXPECT_FALSE(views.zizerizView);

  EXPECT_EQ(manager.GetStablePreviousStep(S::SELECT_ZIZERIZ_MODULE, views), S::SELECT_ZIZERIZ_MODULE);
  FTUEManager& intro = Manager({{S::FTUE_SHOWOFF_STARTED, S::SELECT_ZIZERIZ_MODULE}});
  EXPECT_EQ(intro.GetStablePreviousStep(S::SELECT_ZIZERIZ_MODULE, views), S::FTUE_SHOWOFF_STARTED);
  EXPECT_TRUE(views.zizerizView);
}

TEST_F(FTUEManagerTest, AResumeStepMissingFromTheListIsReportedAndNothingIsSaved) {
  Store(1);
  FTUEManager& manager = Manager({{S::SELECT_ZIZERIZ_MODULE, S::EQUIP_CLOTH}});
  std::vector<ErrorManager::GameException> reports;
  GameEvents::OnThrowException.Add(this, [&](ErrorManager::GameException e) { reports.push_back(e); });
  FTUEResumeViews views;
  EXPECT_EQ(manager.GetStablePreviousStep(S::EQUIP_CLOTH, views), S::NONE);  // SELECT_DWELLER_TO_INVENTORY is absent
  GameEvents::OnThrowException.RemoveAll(this);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, ErrorManager::GameExceptionType::FTUE_STEP_COMPLETED);
  EXPECT_EQ(reports[0].extraMessage, "Current FTUE step can't be negative");
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(log_.Contains("<b>FTUE MANAGER</b> Current FTUE step can't be negative", engine::LogLevel::Error));
}

TEST_F(FTUEManagerTest, QueriesReadTheMainListAndTheStoredIndex) {
  FTUEManager& manager = Manager({{S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING}, {S::GO_TO_GLOBAL_VIEW}});
  EXPECT_EQ(manager.GetLastStepSaved(true), S::SELECT_ZIZERIZ_MODULE);  // nothing stored: index 0
  EXPECT_EQ(manager.GetLastStepSaved(false), S::NONE);
  Store(7);
  EXPECT_EQ(manager.GetLastStepSaved(true), S::GO_TO_GLOBAL_VIEW);  // clamped to the last index
  manager.SetCurrentStep(S::EQUIP_CLOTH);  // absent: index -1
  EXPECT_EQ(manager.CurrentStep(), S::NONE);
  // A step missing from the list counts as index -1.
  EXPECT_TRUE(manager.OverpassStep(S::SELECT_ZIZERIZ_MODULE, S::FTUE_SHOWOFF_FIRST_DIALOG));
  EXPECT_FALSE(manager.OverpassStep(S::FTUE_SHOWOFF_FIRST_DIALOG, S::SELECT_ZIZERIZ_MODULE));
  EXPECT_TRUE(manager.OverpassStep(S::GO_TO_GLOBAL_VIEW, S::REPAIR_FIRST_BUILDING));
  EXPECT_STREQ(FTUEStepName(S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM), "SELECT_EMPTY_MODULE_FOR_BUILDING_GYM");
  EXPECT_STREQ(FTUEStepName(static_cast<S>(kFTUEStepCount)), "");
}

TEST_F(FTUEManagerTest, ResumeFromHereAnnouncesTheCurrentStepAtTheFrameEndAndInitialisesOnce) {
  FTUEManager& manager = Manager({{S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING}});
  std::vector<S> applied;
  int initialized = 0;
  FTUEManager::OnStepApplied.Add(this, [&](S s) { applied.push_back(s); });
  FTUEManager::OnWasInitialized.Add(this, [&] { ++initialized; });
  manager.SetCurrentStep(S::REPAIR_FIRST_BUILDING);
  manager.ResumeFromHere();
  EXPECT_TRUE(applied.empty());
  engine_.Step(1.0 / 60);
  manager.ResumeFromHere();
  engine_.Step(1.0 / 60);
  FTUEManager::OnStepApplied.RemoveAll(this);
  FTUEManager::OnWasInitialized.RemoveAll(this);
  EXPECT_EQ(applied, (std::vector<S>{S::REPAIR_FIRST_BUILDING, S::REPAIR_FIRST_BUILDING}));
  EXPECT_EQ(initialized, 1);
}

}  // namespace
}  // namespace burrow
