// The shelter's management after the city's two battles, played in the off-screen window by
// presses at the drawn hands alone: the market's first building, the second dweller's move,
// the training tab and the gym, the building's speed-up, the first collection of a room's
// output and the world map's tab. What each act leaves is read back from the server.

#if BURROW_HAS_WINDOW

#include "tests/TutorialClickedRoad.h"

namespace burrow::tests {
namespace {

// The steps of the shelter's management, in the order the player meets them.
constexpr S kRoad[] = {
    S::SELECT_MARKET_FIRST_TIME,           S::SELECT_DINNER_HALL_BUILDING,
    S::SELECT_SPEED_UP_FIRST_BUILDING,     S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME,
    S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, S::SELECT_DWELLER_MOVEMENT_SECOND_TIME,
    S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME, S::SELECT_MODULE_MOVEMENT_SECOND_TIME,
    S::SELECT_RECOLLECTION_FIRST_TIME,     S::SELECT_MARKET_TRAINING_TAB,
    S::SELECT_SLOT_MARKET_GYM,             S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM,
    S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, S::GO_TO_GLOBAL_VIEW_SECOND_TIME,
};

bool Holds(const json::Value& room, std::string_view dweller) {
  for (const json::Value& uid : room["dwellersInside"]) {
    if (uid == dweller) return true;
  }
  return false;
}

TEST_F(TutorialClickedRoadTest, TheShelterAfterTheBattlesIsManagedAtTheHandsFromTheMarketToTheWorldMap) {
  // The print shop has printed through the battles: a dozen coins wait in it.
  ResumeAfterTheBattlesAt(S::SELECT_MARKET_FIRST_TIME, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, [](json::Value& rooms) {
    Room(rooms, "zizeriz_module_1_0")["currentProductionAmount"] = 12;
  });
  ASSERT_FALSE(HasFailure());
  std::vector<S> played;
  int shot = 100;
  for (S step : kRoad) {
    if (HasFailure()) break;
    ASSERT_EQ(Current(), step) << "expected " << FTUEStepName(step) << ", the tutorial is at " << FTUEStepName(Current());
    const int64_t coins = ServerState("virtualCurrency")["SC"].get<int64_t>();
    played.push_back(Play(shot++));
    SCOPED_TRACE(FTUEStepName(step));
    const auto coinsNow = [this] { return ServerState("virtualCurrency")["SC"].get<int64_t>(); };
    switch (step) {
      case S::SELECT_DINNER_HALL_BUILDING:
        EXPECT_EQ(StoredRoom("zizeriz_module_1_2")["settingsDataUID"], "zizeriz_module_dinning_hall");
        EXPECT_EQ(StoredRoom("zizeriz_module_1_2")["isBuilding"], true);
        EXPECT_EQ(coinsNow(), coins - 150) << "the hall at the server's price";
        break;
      case S::SELECT_MODULE_MOVEMENT_SECOND_TIME:
        EXPECT_TRUE(StepUntil([&] { return Holds(StoredRoom("zizeriz_module_1_0"), "dweller_2"); }, 5))
            << json::Dump(StoredRoom("zizeriz_module_1_0"));
        EXPECT_FALSE(Holds(StoredRoom("zizeriz_module_0_0"), "dweller_2"));
        break;
      case S::SELECT_RECOLLECTION_FIRST_TIME:
        // The server credits the shop's output by its own count, and the room starts again.
        EXPECT_TRUE(StepUntil([&] { return coinsNow() >= coins + 12; }, 5)) << coinsNow() - coins << " coins collected";
        EXPECT_LT(StoredRoom("zizeriz_module_1_0")["currentProductionAmount"].get<double>(), 2.0) << "the room was emptied";
        break;
      case S::SELECT_SPEED_UP_FIRST_BUILDING:
        EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_1_2")["currentLevel"] == 1; }, 5))
            << "the hall's build was not sped up: " << json::Dump(StoredRoom("zizeriz_module_1_2"));
        break;
      case S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM:
        EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_2")["isBuilding"] == true; }, 5));
        EXPECT_EQ(StoredRoom("zizeriz_module_0_2")["settingsDataUID"], "zizeriz_module_gym");
        break;
      case S::SELECT_MARKET_TRAINING_TAB:
        EXPECT_TRUE(MarketManager::Instance()->IsOpen());
        EXPECT_EQ(MarketManager::Instance()->CurrentPanel(), 1) << "the buildings panel";
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(played, std::vector<S>(std::begin(kRoad), std::end(kRoad)));
  ExpectEachStepsDialogOnce(played);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::GLOBAL_VIEW);
  // The tutorial's event is next: the world view shows it coming.
  EXPECT_TRUE(StepUntil([this] { return Current() == S::SHOW_FIRST_EVENT || Current() == S::SELECT_SHOW_ME; }, 5))
      << FTUEStepName(Current());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
