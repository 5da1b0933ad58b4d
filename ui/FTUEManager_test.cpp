#include "ui/FTUEManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The step machine in a scene with the player data, whose backend service calls a recording
// cloud, and recorded analytics.
class StepMachineTest : public ::testing::Test {
 protected:
  StepMachineTest() {
    previous_ = platform::BackendClient::Set(cloud_);
    MyProfile::sessionTicket = "TICKET";
    engine_.RegisterScene(1, "game", [this](engine::Engine& e) {
      auto& manager = e.CreateObject("FTUEManager").AddComponent<FTUEManager>();
      manager.stepGroups = {{S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST},
                            {S::GO_TO_GLOBAL_VIEW}};
      auto& player = e.CreateObject("PlayerData").AddComponent<PlayerData>();
      manager._playerData = player.refAs<PlayerData>();
      manager_ = manager.refAs<FTUEManager>();
      player_ = player.refAs<PlayerData>();
    });
    engine_.LoadScene(1);
    Frame();
    manager_->GetMainSteps();
    FTUEManager::OnStepApplied.Add(this, [this](S step) { applied_.push_back(step); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports_.push_back(e); });
  }
  ~StepMachineTest() override {
    FTUEManager::OnStepApplied.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }
  void Frame() { engine_.Step(1.0 / 60); }
  // A new manager in place of the old one, nothing recorded yet.
  void FreshManager() {
    engine_.DestroyImmediate(manager_->gameObject());
    auto& manager = engine_.CreateObject("FTUEManager").AddComponent<FTUEManager>();
    manager.stepGroups = {{S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST},
                          {S::GO_TO_GLOBAL_VIEW}};
    manager._playerData = player_;
    manager.GetMainSteps();
    manager_ = manager.refAs<FTUEManager>();
    analytics_->events.clear();
    cloud_->calls.clear();
  }
  // Starts the tutorial at `step` as a resume would.
  void StartAt(S step) {
    manager_->SetCurrentStep(step);
    manager_->ResumeFromHere();
    Frame();
    applied_.clear();
  }
  void Complete() {
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    for (int i = 0; i < 5; ++i) Frame();  // the report's reply comes with a later frame
  }
  int Stored() const { return prefs_.store().GetInt(FTUEManager::kStepKey, -99); }
  // The "ftue" events sent to the engine's analytics: index and step name.
  std::vector<std::pair<std::string, std::string>> FtueEvents() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : analytics_->events) {
      if (e.name.rfind("ftue", 0) != 0) continue;
      std::string index, name;
      for (const auto& [key, value] : e.params) {
        if (key == "FTUEStep") index = value;
        if (key == "FTUEStepDescription") name = value;
      }
      out.emplace_back(index, name);
    }
    return out;
  }
  std::vector<std::string> ServerSteps() const {
    std::vector<std::string> out;
    for (const auto& call : cloud_->calls) {
      if (call.function != "ftueStepCompleted") continue;
      const auto params = engine::json::Value::parse(call.parameters);
      out.push_back(std::to_string(params.at("step").get<int>()) + " " + params.at("stepName").get<std::string>());
    }
    return out;
  }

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
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<FTUEManager> manager_;
  engine::Ref<PlayerData> player_;
  std::vector<S> applied_;
  std::vector<ErrorManager::GameException> reports_;
};

TEST_F(StepMachineTest, ACompletionSavesAtOnceAndAnnouncesTheNextStepAtTheFramesEnd) {
  StartAt(S::SELECT_ZIZERIZ_MODULE);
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
    FreshManager();
    StartAt(S::REPAIR_FIRST_BUILDING);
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
  GameEvents::OnShowError.Invoke("again");
  Frame();
  EXPECT_EQ(applied_, std::vector<S>{S::CONFIRM_REPAIR_COST});
  applied_.clear();
  GameEvents::OnErrorManagerShowError.Invoke({});
  GameEvents::OnShowError.Invoke("again");
  manager_->InvokeStep();
  Frame();
  EXPECT_TRUE(applied_.empty());
}

TEST_F(StepMachineTest, IndexCommandsGuardTheNegativeStepAndADirectStepLeavesTheIndex) {
  manager_->SetCurrentStep(S::EQUIP_CLOTH);  // not running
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
  manager_->SaveStepIndex(-3);
  EXPECT_EQ(Stored(), 2);
  manager_->SaveStepIndex(0);
  EXPECT_EQ(Stored(), 0);

  manager_->SetCurrentStep(S::REPAIR_FIRST_BUILDING);
  manager_->CallDirectStep(S::GO_TO_GLOBAL_VIEW);
  EXPECT_EQ(applied_, std::vector<S>{S::GO_TO_GLOBAL_VIEW}) << "at once";
  EXPECT_TRUE(manager_->DirectStep());
  EXPECT_EQ(manager_->CurrentStep(), S::REPAIR_FIRST_BUILDING);
}

TEST_F(StepMachineTest, QueriesFollowThePlayersTutorialAndTheImportantSteps) {
  EXPECT_EQ(manager_->GetCurrentStep(), 0) << "nothing stored";
  engine::PlayerPrefs::SetInt(FTUEManager::kStepKey, 2);
  EXPECT_EQ(manager_->GetCurrentStep(), 2);
  EXPECT_EQ(manager_->GetLastStepSaved(), S::CONFIRM_REPAIR_COST);
  EXPECT_FALSE(manager_->WasCompleted());
  EXPECT_EQ(manager_->LastStepIndex(), 3);
  manager_->SetCurrentStep(S::GO_TO_GLOBAL_VIEW);
  EXPECT_TRUE(manager_->StepWorldFirstTimeWasPassed());
  manager_->SetCurrentStep(S::CONFIRM_REPAIR_COST);
  EXPECT_FALSE(manager_->StepWorldFirstTimeWasPassed());
  EXPECT_TRUE(manager_->StepMarketFirstTimeWasPassed()) << "a step missing from the list counts as -1";
  const bool important[] = {false, true, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager_->CheckStepImportance(i), important[i]) << i;
  EXPECT_FALSE(manager_->CheckStepImportance(4));

  player_->SetFTUEWasCompleted(true);
  EXPECT_EQ(manager_->GetCurrentStep(), -1);
  EXPECT_EQ(manager_->GetLastStepSaved(), S::NONE);
  EXPECT_TRUE(manager_->WasCompleted());
  // Initialize with the tutorial over announces nothing and leaves it unstarted.
  manager_->Initialize();
  Frame();
  EXPECT_TRUE(applied_.empty());
  EXPECT_EQ(manager_->GetCurrentStepIndex(), -1);
}

}  // namespace
}  // namespace burrow
