// The first-time tutorial's return to the tank event, played in the off-screen window by
// presses at the drawn hands: back from the supplies, the squad enters the event's location
// again, wins its second battle, and the victory's close leads out to the world map, where
// the city waits for its third battle.

#if BURROW_HAS_WINDOW

#include <functional>
#include <vector>

#include "tests/TutorialClickedRoad.h"

namespace burrow::tests {
namespace {

// From the event's location on the world map to its second battle button.
constexpr S kRoad[] = {
    S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME,
    S::SELECT_SECOND_EVENT_BATTLE,
    S::SELECT_BATTLE_BUTTON_FOURTH_TIME,
};

class TutorialRoadEventAgainTest : public TutorialClickedRoadTest {
 protected:
  // A player back out after the supplies: the hall, the gym and the room under it built, the
  // command centre upgraded, the tutorial's crate opened; the city's two first points, the
  // forest's first and the tank event's first won, the event running since `startedAgo` ms.
  void ResumeAfterTheSuppliesAt(S step, int64_t startedAgo = 60 * 60 * 1000) {
    ResumeAfterTheBattlesAt(step, S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE, [](json::Value& stored) {
      for (json::Value& room : stored["modules"]) {
        const auto built = [&room](const char* kind) {
          room["settingsDataUID"] = kind;
          room["currentLevel"] = 1;
        };
        if (room["uid"] == "zizeriz_module_1_2") built("zizeriz_module_dinning_hall");
        if (room["uid"] == "zizeriz_module_0_2") built("zizeriz_module_gym");
        if (room["uid"] == "zizeriz_module_0_3") built("zizeriz_module_dinning_hall");
        if (room["uid"] == "zizeriz_module_0_0") room["currentLevel"] = 2;
      }
    });
    Quit();
    const int64_t start = clock_->UtcMilliseconds() - startedAgo;
    StoreBackFromTheEvent(start);
    // The server runs the tutorial's event, as its pop-up asked.
    EditState("playerInvasionProgress", [start](json::Value& invasions) {
      invasions["currentInvokedEvents"] = json::Value::array();
      invasions["currentInvokedEvents"].push_back(
          {{"id", "invasion_panzer_raid"},
           {"duration", 86400},
           {"timestampStart", start},
           {"battles", {"invasion_panzer_raid_battle_1", "invasion_panzer_raid_battle_2", "invasion_panzer_raid_battle_3"}}});
      invasions["nextEventInvocationChecking"] = start + 21600 * 1000;
    });
    EditState("playerCratesData", [](json::Value& crates) {
      json::Value kept = json::Value::array();
      for (const json::Value& crate : crates["crates"]) {
        if (crate["type"] != "ftue") kept.push_back(crate);
      }
      crates["crates"] = std::move(kept);
    });
    WearTheFirstItems(5);
    EXPECT_TRUE(Launch());
    InstallTouches();
    EXPECT_TRUE(ClickStart());
  }
};

// The event's second battle at the hands, from the world map back to it: won, its victory's
// close leads out to the world map, and the city's hand is the next.
TEST_F(TutorialRoadEventAgainTest, TheEventsSecondBattleIsWonAtTheHandsAndItsVictoryLeadsToTheCity) {
  ResumeAfterTheSuppliesAt(S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Current(), S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME) << FTUEStepName(Current());
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5))
      << "resumed away from the world map";
  ASSERT_EQ(PointsWon("global_location_2"), 1);

  std::vector<S> played;
  int shot = 97;
  for (const S expected : kRoad) {
    if (HasFailure()) break;
    ASSERT_EQ(Current(), expected) << FTUEStepName(Current());
    played.push_back(Play(shot++));
    if (expected == S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME) {
      EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::INTERNAL_VIEW; }, 5));
      Draw();
      EXPECT_NE(Shown().find("TANK GRAVEYARD"), std::string::npos) << "the event's own map: " << Shown();
    }
  }
  EXPECT_EQ(played, std::vector<S>(std::begin(kRoad), std::end(kRoad)));
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Current(), S::SELECT_CITY_SECOND_TIME) << FTUEStepName(Current());

  // The battle is fought by itself and won.
  ASSERT_TRUE(WaitForTheVictory()) << Shown();
  EXPECT_TRUE(StepUntil([this] { return PointsWon("global_location_2") == 2; }, 5)) << json::Dump(ServerState("playerProgressData"));

  // The victory's close, at its hand, leads out to the world map without playing the city's
  // step; the city's own hand plays it there.
  played.push_back(Play(shot++));
  EXPECT_EQ(played.back(), S::SELECT_CITY_SECOND_TIME);
  EXPECT_GT(Tutorial().GetCurrentStepIndex(), IndexOf(S::SELECT_CITY_SECOND_TIME));
  EXPECT_EQ(PointsWon("global_location_2"), 2) << "counted twice";
  ExpectEachStepsDialogClosedOnce(played);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
