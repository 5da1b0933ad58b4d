// The first-time tutorial's roads end to end: where a new player's tutorial starts, and
// where a stopped one resumes after the next launch, decided from the server's shelter.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "tests/TutorialRestarts.h"
#include "ui/FTUEManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using S = FTUEStep;

class TutorialRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    FTUEManager::OnStepApplied.Add(this, [this](S step) { applied_.push_back(step); });
  }
  void TearDown() override {
    FTUEManager::OnStepApplied.RemoveAll(this);
    RoadTest::TearDown();
  }
  void SetBarracksLevel(int level) {
    json::Value rooms = ServerState("zizerizProgressData");
    for (json::Value& room : rooms["modules"]) {
      if (room["settingsDataUID"] == "zizeriz_module_barracks") room["currentLevel"] = level;
    }
    backend_->SetPlayerState(PlayerId(), "zizerizProgressData", rooms);
  }
  // Quits with the tutorial stopped at `step`, then launches again.
  void RelaunchStoppedAt(S step) {
    engine::PlayerPrefs::SetInt(PlayerData::FtueStepKey, TutorialIndexOf(step));
    engine::PlayerPrefs::Save();
    Quit();
    applied_.clear();
    ASSERT_TRUE(Launch());
    StepSeconds(0.5);
  }
  std::vector<S> applied_;
};

TEST_F(TutorialRoadTest, ANewPlayersTutorialStartsAtTheFirstRoomInTheShelter) {
  ASSERT_TRUE(Launch());
  StepSeconds(0.5);
  EXPECT_TRUE(Player().FTUEInProgress());
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_EQ(applied_, AfterTheIntro({S::SELECT_ZIZERIZ_MODULE}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), TutorialIndexOf(S::SELECT_ZIZERIZ_MODULE));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(TutorialRoadTest, AStoppedTutorialResumesWhereTheServersBarracksAllow) {
  ASSERT_TRUE(Launch());
  // The barracks were never upgraded: the tutorial goes back to the first room.
  SetBarracksLevel(1);
  RelaunchStoppedAt(S::GO_TO_GLOBAL_VIEW);
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_ZIZERIZ_MODULE});
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);

  // Upgraded, the step stands unless the first dwellers lack their equipment, which a new
  // player's dwellers do: back to the inventory.
  SetBarracksLevel(2);
  RelaunchStoppedAt(S::GO_TO_GLOBAL_VIEW);
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_DWELLER_TO_INVENTORY});
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), TutorialIndexOf(S::GO_TO_GLOBAL_VIEW));

  // Stopped at the first room with its repair done: neither the room nor the intro (not
  // played again) can answer; the first dweller's move can.
  RelaunchStoppedAt(S::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_DWELLER_TO_MOVE_FIRST_TIME});
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1),
            TutorialIndexOf(S::SELECT_DWELLER_TO_MOVE_FIRST_TIME));
  // Stored so: quit at once, the next launch comes back to it, still without the intro.
  Quit();
  applied_.clear();
  ASSERT_TRUE(Launch(false));
  StepSeconds(0.5);
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_DWELLER_TO_MOVE_FIRST_TIME});

  // A step with no view to restore still plays, and the HUD's gates start on it.
  int initialized = 0;
  FTUEManager::OnWasInitialized.Add(this, [&initialized] { ++initialized; });
  RelaunchStoppedAt(S::SELECT_RUN_FIRST_TIME);
  FTUEManager::OnWasInitialized.RemoveAll(this);
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_RUN_FIRST_TIME});
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(TutorialRoadTest, TheGymBuiltOnTheWayLeavesTheTutorialRunningUntilItsLastStepThenItEndsOnce) {
  ASSERT_TRUE(Launch());
  SetBarracksLevel(2);
  // The gym stands and the server heard the step of its building, far from the end.
  json::Value rooms = ServerState("zizerizProgressData");
  Room(rooms, "zizeriz_module_0_2")["settingsDataUID"] = "zizeriz_module_gym";
  Room(rooms, "zizeriz_module_0_2")["currentLevel"] = 1;
  backend_->SetPlayerState(PlayerId(), "zizerizProgressData", rooms);
  EditState("FTUEStepsData",
            [](json::Value& steps) { steps["currentStep"] = TutorialIndexOf(S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM); });
  RelaunchStoppedAt(S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME);
  ASSERT_TRUE(Player().FTUEInProgress()) << "the tutorial is not over yet";
  EXPECT_EQ(applied_, std::vector<S>{S::SELECT_ENTER_CITY_SECOND_TIME});

  // The last three steps done: over, told to the attribution once.
  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&completed] { ++completed; });
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Player().FTUEInProgress()) << i;
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    StepSeconds(0.5);
  }
  EXPECT_FALSE(Player().FTUEInProgress());
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  StepSeconds(0.5);
  FTUEManager::OnCompleted.RemoveAll(this);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), static_cast<int>(TutorialMainSteps().size()));
  EXPECT_EQ(ServerState("FTUEStepsData")["currentStep"], TutorialIndexOf(S::SELECT_THIRD_CITY_BATTLE));

  // The next launch finds it over from the server's records, and tells nobody again.
  Quit();
  ASSERT_TRUE(Launch(false));
  EXPECT_FALSE(Player().FTUEInProgress());
  EXPECT_EQ(FTUEManager::Instance()->GetCurrentStepIndex(), -1);
  EXPECT_EQ(AttributedCompletions(), 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST(TutorialStepsTest, TheGameScenesTutorialHoldsEveryStepItsResumesReachAndItsBattlesCount) {
  const std::vector<S> steps = TutorialMainSteps();
  const auto indexOf = [&steps](S step) {
    const auto it = std::find(steps.begin(), steps.end(), step);
    return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
  };
  // The intro comes first, the shelter's first room right after it.
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(std::vector<S>(steps.begin(), steps.begin() + 5), AfterTheIntro({S::SELECT_ZIZERIZ_MODULE}));
  for (S required : {S::GO_TO_GLOBAL_VIEW, S::SELECT_GLOBAL_LOCATION, S::SELECT_EVENT_LOCATION,
                     S::SELECT_MARKET_FIRST_TIME, S::SELECT_CRATES_BUTTON_FIRST_TIME}) {
    EXPECT_NE(indexOf(required), -1) << FTUEStepName(required);
  }
  // The first battle's three milestones and its end right after its battle button; the
  // second battle's end after its own.
  const int firstButton = indexOf(S::SELECT_BATTLE_BUTTON_FIRST_TIME);
  ASSERT_NE(firstButton, -1);
  EXPECT_EQ(std::vector<S>(steps.begin() + firstButton + 1, steps.begin() + firstButton + 5),
            (std::vector<S>{S::FIRST_BATTLE_STARTED, S::FIRST_BATTLE_FIRST_THIRD, S::FIRST_BATTLE_SECOND_THIRD,
                            S::FIRST_BATTLE_FINISHED}));
  EXPECT_EQ(indexOf(S::SECOND_BATTLE_FINISHED), indexOf(S::SELECT_BATTLE_BUTTON_SECOND_TIME) + 1);

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::ScopedPreferenceStore prefs;
  // Where each step resumes, read off a tutorial that holds every step.
  auto& every = engine.CreateObject("Every step").AddComponent<FTUEManager>();
  every._welcomeStepsEnabled = true;
  for (int v = 1; v < kFTUEStepCount; ++v) every._welcomeSteps.push_back(static_cast<S>(v));
  every.GetMainSteps();
  std::vector<S> targets = {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP};  // the finished first battle's other one
  for (int v = 1; v < kFTUEStepCount; ++v) {
    FTUEResumeViews views;
    const S target = every.GetStablePreviousStep(static_cast<S>(v), views);
    // A step resuming at itself needs nothing more of the list.
    if (target != static_cast<S>(v)) targets.push_back(target);
  }
  // And where the resume's own corrections send a step.
  for (S corrected : {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_ENTER_FIRST_TIME,
                      S::SELECT_SECOND_LOCAL_POINT, S::SELECT_ENTER_EVENT_LOCATION, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP,
                      S::SELECT_MARKET_FIRST_TIME,
                      S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION}) {
    targets.push_back(corrected);
  }
  for (S target : targets) EXPECT_NE(indexOf(target), -1) << FTUEStepName(target);
  // The loot row's step is left out (won loot is granted, not picked up): the resume's
  // correction to it leaves the step where it was.
  EXPECT_EQ(indexOf(S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME), -1);

  // In the game's list every step resumes at one of its steps; a resume inside a location's
  // map goes to the city's while the index is at most 36, else to the tank event's.
  auto& manager = engine.CreateObject("FTUEManager").AddComponent<FTUEManager>();
  static_cast<FTUEStepGroups&>(manager) = TutorialStepGroups();
  manager.GetMainSteps();
  const FTUEStepGroups groups = TutorialStepGroups();
  const auto in = [](const std::vector<S>& group, S step) { return std::find(group.begin(), group.end(), step) != group.end(); };
  for (S step : steps) {
    FTUEResumeViews views;
    const S target = manager.GetStablePreviousStep(step, views);
    EXPECT_NE(target, S::NONE) << FTUEStepName(step);
    if (!kDoneByTheLaunch.count(step)) {
      EXPECT_LE(manager.GetStepIndex(target), manager.GetStepIndex(step))
          << FTUEStepName(step) << " restarts past itself, at " << FTUEStepName(target);
    }
    if (!views.internalView && !views.battleLootIncompleted) continue;
    const bool city = in(groups._firstBattleSteps, target) || in(groups._secondBattleSteps, target);
    EXPECT_TRUE(city || in(groups._tankEventSteps, target)) << FTUEStepName(step);
    if (city) {
      EXPECT_LE(manager.GetStepIndex(target), 36) << FTUEStepName(step);
    } else {
      EXPECT_GT(manager.GetStepIndex(target), 36) << FTUEStepName(step);
    }
  }
  // The server hears each of its important steps once: 29, less the backpack resources'
  // collection, which this tutorial leaves out.
  std::vector<S> reported;
  for (int i = 0; i <= manager.LastStepIndex(); ++i) {
    if (manager.CheckStepImportance(i)) reported.push_back(manager.GetStepByIndex(i));
  }
  EXPECT_EQ(reported.size(), 28u);
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(std::unique(reported.begin(), reported.end()), reported.end());
}

}  // namespace
}  // namespace burrow::tests
