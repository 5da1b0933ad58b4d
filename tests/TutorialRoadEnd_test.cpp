// The first-time tutorial's last stretch played in the off-screen window by presses at the
// drawn hands: back home from the tank event for the supplies (the first crate, the command
// centre's upgrade, a new room), then out again to the event's second battle and the city's
// third, where the tutorial ends. The end is checked as the game reports it and as the next
// launch finds it.

#if BURROW_HAS_WINDOW

#include <functional>
#include <sstream>
#include <vector>

#include "tests/TutorialClickedRoad.h"

namespace burrow::tests {
namespace {

// From the crates tab to the world map.
constexpr S kSupplies[] = {
    S::SELECT_CRATES_BUTTON_FIRST_TIME,
    S::SELECT_FTUE_CRATE_VIEW,
    S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN,
    S::CLOSE_CRATE_REWARDS_POPUP,
    S::SELECT_COMMAND_CENTER_FOR_UPGRADE,
    S::SELECT_BUTTON_UPGRADE_COMMAND_CENTER,
    S::CONFIRM_COMMAND_CENTER_UPGRADE,
    S::SELECT_MARKET_SECOND_TIME,
    S::SELECT_TRAINING_MODULE_FROM_MARKET,
    S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE,
    S::SELECT_MARKET_PRODUCTION_TAB,
    S::GO_TO_GLOBAL_VIEW_THIRD_TIME,
};
// From the city on the world map to its third battle button, the tutorial's last step.
constexpr S kCityEnd[] = {
    S::SELECT_CITY_SECOND_TIME,
    S::SELECT_RUN_TO_CITY_SECOND_TIME,
    S::SELECT_ENTER_CITY_SECOND_TIME,
    S::SELECT_THIRD_CITY_BATTLE,
    S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME,
};

class TutorialRoadEndTest : public TutorialClickedRoadTest {
 protected:
  // A player back from the tank event's first battle, the tutorial quit at `step`: the dining
  // hall and the gym stand (and `rooms` edits the rest), the city's two first points and the
  // forest are won, the tank event runs with its first point won. The coins the server holds.
  int64_t ResumeBackFromTheEventAt(S step, S told, const std::function<void(json::Value&)>& rooms = {},
                                   int eventWon = 1) {
    const int64_t coins = ResumeAfterTheBattlesAt(step, told, [&](json::Value& stored) {
      for (json::Value& room : stored["modules"]) {
        if (room["uid"] == "zizeriz_module_1_2") {
          room["settingsDataUID"] = "zizeriz_module_dinning_hall";
          room["currentLevel"] = 1;
        }
        if (room["uid"] == "zizeriz_module_0_2") {
          room["settingsDataUID"] = "zizeriz_module_gym";
          room["currentLevel"] = 1;
        }
      }
      if (rooms) rooms(stored);
    }, [&] {
      StoreBackFromTheEvent(clock_->UtcMilliseconds(), eventWon);
      // The two first dwellers wear a weapon and an outfit each, as the inventory's steps left them.
      WearTheFirstItems(5);
    });
    return coins;
  }
  // Plays `road` from its first step, each at its hand.
  std::vector<S> PlayRoad(const std::vector<S>& road, int shot, const std::function<void(S, int64_t, int64_t)>& after) {
    std::vector<S> played;
    for (S expected : road) {
      if (HasFailure()) break;
      // The location's tap enters at once: its map's loading plays the travel and the entry.
      if (Tutorial().GetCurrentStepIndex() > IndexOf(expected)) {
        EXPECT_TRUE(PlayedByTheGame(expected)) << FTUEStepName(expected) << " went unplayed";
        EXPECT_EQ(FtueLinesOf(IndexOf(expected)), 1) << FTUEStepName(expected);
        played.push_back(expected);
        continue;
      }
      EXPECT_EQ(Current(), expected) << FTUEStepName(Current());
      if (Current() != expected) break;
      // The crate's rewards come in one by one; the way out opens after the last.
      if (expected == S::CLOSE_CRATE_REWARDS_POPUP) WaitForAHand(10);
      const int64_t hc = ServerState("virtualCurrency")["HC"].get<int64_t>();
      const int64_t sc = ServerState("virtualCurrency")["SC"].get<int64_t>();
      if (expected == Tutorial().LastStep()) {
        if (!PlayTheLastStep(shot++)) break;
        played.push_back(expected);
      } else {
        played.push_back(Play(shot++));
      }
      if (after) after(expected, hc, sc);
    }
    return played;
  }
};

// Home for the supplies: the tutorial's crate, the command centre's upgrade, a new room, and
// out to the world map again, at the hands; the server holds each act.
TEST_F(TutorialRoadEndTest, BackFromTheEventThePlayerOpensTheCrateUpgradesTheCommandCentreAndBuildsARoom) {
  const int64_t coins = ResumeBackFromTheEventAt(S::SELECT_CRATES_BUTTON_FIRST_TIME,
                                                 S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Current(), S::SELECT_CRATES_BUTTON_FIRST_TIME) << FTUEStepName(Current());
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);

  const std::vector<S> road(std::begin(kSupplies), std::end(kSupplies));
  const std::vector<S> played = PlayRoad(road, 83, [&](S step, int64_t hcBefore, int64_t scBefore) {
    if (step == S::CLOSE_CRATE_REWARDS_POPUP) {
      EXPECT_GT(ServerState("virtualCurrency")["SC"].get<int64_t>(), coins) << "the crate's coins";
    }
    if (step == S::CONFIRM_COMMAND_CENTER_UPGRADE) {
      EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_0")["currentLevel"] == 2; }, 5))
          << json::Dump(StoredRoom("zizeriz_module_0_0"));
      EXPECT_EQ(StoredRoom("zizeriz_module_0_0")["isBuilding"], false) << "the builder is free for the next room";
      EXPECT_LT(ServerState("virtualCurrency")["HC"].get<int64_t>(), hcBefore) << "the upgrade at once is paid in gold";
    }
    if (step == S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE) {
      EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_3")["isBuilding"] == true; }, 5))
          << json::Dump(StoredRoom("zizeriz_module_0_3"));
      EXPECT_EQ(StoredRoom("zizeriz_module_0_3")["settingsDataUID"], "zizeriz_module_dinning_hall");
      EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int64_t>(), scBefore - 150) << "at the server's price";
      EXPECT_TRUE(Player().FTUEInProgress()) << "the room built on the way ended the tutorial";
    }
  });
  EXPECT_EQ(played, road);
  ExpectEachStepsDialogClosedOnce(played);
  EXPECT_EQ(Current(), S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME);
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The city's third battle, from a tutorial resumed at the city's selection: its last step
// played at its hand ends the tutorial once, for every listener, the attribution and
// analytics, and the next launch starts without it.
TEST_F(TutorialRoadEndTest, TheCitysThirdBattleButtonEndsTheTutorialOnceAndTheNextLaunchHasNone) {
  ResumeBackFromTheEventAt(S::SELECT_CITY_SECOND_TIME, S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE,
                           [](json::Value& rooms) {
                             for (json::Value& room : rooms["modules"]) {
                               if (room["uid"] == "zizeriz_module_0_0") room["currentLevel"] = 2;
                               if (room["uid"] == "zizeriz_module_0_3") {
                                 room["settingsDataUID"] = "zizeriz_module_dinning_hall";
                                 room["currentLevel"] = 1;
                               }
                             }
                           },
                           2);  // the event's second battle won: the city's selection is next
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Current(), S::SELECT_CITY_SECOND_TIME) << FTUEStepName(Current());

  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&completed] { ++completed; });
  const std::vector<S> road(std::begin(kCityEnd), std::end(kCityEnd));
  const std::vector<S> played = PlayRoad(road, 100, [&](S step, int64_t, int64_t) {
    if (step != S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME) {
      EXPECT_EQ(completed, 0) << "ended before its last step";
    }
  });
  EXPECT_EQ(played, road);
  ExpectEachStepsDialogClosedOnce(played);

  // The end: told once to every listener, the attribution and analytics.
  EXPECT_TRUE(StepUntil([&] { return completed > 0; }, 10)) << "the tutorial never completed";
  StepSeconds(2);
  FTUEManager::OnCompleted.RemoveAll(this);
  ExpectTheEndToldOnce(completed);
  ExpectANextLaunchWithoutTheTutorial("tutorial-end-relaunch");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
