// The first-time tutorial's roads end to end: where a new player's tutorial starts, and
// where a stopped one resumes after the next launch, decided from the server's shelter.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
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
  static int IndexOf(S step) {
    int index = 0;
    for (const auto& group : TutorialStepGroups()) {
      for (S s : group) {
        if (s == step) return index;
        ++index;
      }
    }
    return -1;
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
    engine::PlayerPrefs::SetInt(PlayerData::FtueStepKey, IndexOf(step));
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
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), IndexOf(S::SELECT_ZIZERIZ_MODULE));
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
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), IndexOf(S::GO_TO_GLOBAL_VIEW));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST(TutorialStepsTest, TheGameScenesTutorialHoldsEveryStepItsResumesReach) {
  std::vector<S> steps;
  for (const auto& group : TutorialStepGroups()) steps.insert(steps.end(), group.begin(), group.end());
  // The intro comes first, the shelter's first room right after it.
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(std::vector<S>(steps.begin(), steps.begin() + 5), AfterTheIntro({S::SELECT_ZIZERIZ_MODULE}));
  for (S required : {S::GO_TO_GLOBAL_VIEW, S::SELECT_GLOBAL_LOCATION, S::SELECT_EVENT_LOCATION,
                     S::SELECT_MARKET_FIRST_TIME, S::SELECT_CRATES_BUTTON_FIRST_TIME}) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), required), steps.end()) << FTUEStepName(required);
  }
  // Every step of the list resumes at a step of the list.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::ScopedPreferenceStore prefs;
  auto& manager = engine.CreateObject("FTUEManager").AddComponent<FTUEManager>();
  manager.stepGroups = TutorialStepGroups();
  manager.GetMainSteps();
  for (S step : steps) {
    FTUEResumeViews views;
    EXPECT_NE(manager.GetStablePreviousStep(step, views), S::NONE) << FTUEStepName(step);
  }
  // The city's battles are over by index 36, where the first travel ends.
  for (S city : {S::SELECT_FIRST_LOCAL_POINT, S::CLOSE_INVENTORY_FIRST_LOOT, S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME}) {
    EXPECT_LE(manager.GetStepIndex(city), 36) << FTUEStepName(city);
  }
  EXPECT_GT(manager.GetStepIndex(S::SELECT_ENTER_EVENT_LOCATION), 36);
}

}  // namespace
}  // namespace burrow::tests
