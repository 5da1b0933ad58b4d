// A new player's first-time tutorial played in the off-screen window by clicks alone: after
// the intro and START, each step is played by a press where the drawn hand points, found in
// the frame's draw list, and the device's saved step, the analytics' "ftue" line and the
// server's tutorial index are read after each; the steps the game plays itself (a map's
// loading, a battle's milestones) are waited for. Each step's frame is saved under screens/.

#if BURROW_HAS_WINDOW

#include <set>

#include "tests/TutorialClickedRoad.h"
#include "tests/TutorialRestarts.h"

namespace burrow::tests {
namespace {

// The whole tutorial from START: every step of the main list in its order, at its hand, to
// the city's third battle, where it ends; what each act leaves on the server is read on the
// way, and the end as the game reports it and as the next launch finds it.
TEST_F(TutorialClickedRoadTest, ANewPlayerClicksEveryStepFromStartToTheTutorialsEndAtTheHands) {
  ASSERT_NO_FATAL_FAILURE(StartANewPlayerByClicks());
  ASSERT_EQ(Current(), S::SELECT_ZIZERIZ_MODULE);

  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&completed] { ++completed; });
  int shot = 1;
  const std::vector<S> played = PlayToTheEnd(shot, [&](S step) {
    SCOPED_TRACE(FTUEStepName(step));
    if (step != Tutorial().LastStep()) {
      EXPECT_EQ(completed, 0) << "ended before its last step";
    }
    switch (step) {
      case S::SELECT_GLOBAL_LOCATION: {
        // The location's hand entered it: its map opens.
        EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::INTERNAL_VIEW; }, 5));
        // The two first dwellers wear what the inventory steps equipped, on the server too.
        const json::Value dwellers = ServerState("playerDwellersData")["dwellers"];
        for (const json::Value& dweller : dwellers) {
          if (dweller["uid"] != "dweller_0") continue;
          EXPECT_NE(dweller["weaponEquippedUID"], "") << json::Dump(dweller);
          EXPECT_NE(dweller["clothEquippedUID"], "") << json::Dump(dweller);
        }
        break;
      }
      case S::CLOSE_INVENTORY_AFTER_RECOLLECTION:
        // Both battles were won and paid, the first loot is worn and the second is in storage.
        EXPECT_EQ(PointsWon("global_location_0"), 2);
        ExpectTheCitysLootWornAndStored();
        EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
        break;
      case S::SELECT_SPEED_UP_FIRST_BUILDING:
        EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_1_2")["currentLevel"] == 1; }, 5));
        EXPECT_EQ(StoredRoom("zizeriz_module_1_2")["settingsDataUID"], "zizeriz_module_dinning_hall");
        break;
      case S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM:
        EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_2")["settingsDataUID"] == "zizeriz_module_gym"; }, 5));
        break;
      case S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME:
        EXPECT_EQ(PointsWon("global_location_2"), 1) << "the event's first battle";
        break;
      case S::CONFIRM_COMMAND_CENTER_UPGRADE:
        EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_0")["currentLevel"] == 2; }, 5));
        break;
      default:
        break;
    }
  });
  // Every step after the intro's, in the list's order.
  const std::vector<S>& steps = Tutorial().MainSteps();
  EXPECT_EQ(played, std::vector<S>(steps.begin() + IndexOf(S::SELECT_ZIZERIZ_MODULE),
                                   steps.end()));
  ExpectEachStepsDialogClosedOnce(played);
  EXPECT_NE(std::find(dialogsClosed_.begin(), dialogsClosed_.end(), "FIRST_TIME_EQUIP_UNITS"), dialogsClosed_.end());

  ExpectTheRoadsEnd(completed);
  FTUEManager::OnCompleted.RemoveAll(this);
  ExpectANextLaunchWithoutTheTutorial("tutorial-start-to-end-relaunch");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(TutorialClickedRoadTest, ATutorialQuitMidwayResumesWhereItsRuleSaysAndGoesOnByClicks) {
  const struct {
    S quitAt;
    S resumesAt;
  } cases[] = {
      {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, S::SELECT_DWELLER_TO_MOVE_FIRST_TIME},  // before the move
      {S::EQUIP_WEAPON, S::SELECT_DWELLER_TO_INVENTORY},                            // inside the inventory
      {S::GO_TO_GLOBAL_VIEW, S::GO_TO_GLOBAL_VIEW},                                 // at the map tab
  };
  ASSERT_NO_FATAL_FAILURE(StartANewPlayerByClicks());
  int shot = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("quit at ") + FTUEStepName(c.quitAt));
    // Play up to the step, see its hand, and quit there.
    while (Current() != c.quitAt && !HasFailure()) PlayStepByItsHand(shot++);
    ASSERT_FALSE(HasFailure());
    Quit();
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    EXPECT_EQ(Current(), c.resumesAt) << FTUEStepName(Current());
    EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  }
  // From the last resume the road goes on to the map.
  PlayThrough(S::GO_TO_GLOBAL_VIEW, shot);
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The whole road quit after every tenth step played and launched again: each launch resumes
// where the resume rule puts the step it was quit at, in the view it restores, and the road
// goes on by clicks from there to the tutorial's end.
TEST_F(TutorialClickedRoadTest, TheRoadQuitAfterEveryTenthStepResumesByItsRuleAndStillReachesTheEnd) {
  // The step current at each quit, where the rule resumes it, and the view it restores.
  using V = PlayerData::ScreenType;
  struct Resume {
    S at;
    V view;
  };
  const std::map<S, Resume> resumes = {
      // Inside the inventory: from its opening, in the shelter.
      {S::EQUIP_WEAPON, {S::SELECT_DWELLER_TO_INVENTORY, V::ZIZERIZ}},
      // At the pre-battle: the city's first point, inside the city.
      {S::SELECT_BATTLE_BUTTON_FIRST_TIME, {S::SELECT_FIRST_LOCAL_POINT, V::INTERNAL_VIEW}},
      // At the first loot's inventory close, worn already: inside the city, where the squad's
      // inventory is opened again to be closed.
      {S::CLOSE_INVENTORY_FIRST_LOOT, {S::CLOSE_INVENTORY_FIRST_LOOT, V::INTERNAL_VIEW}},
      // In the backpack's recollection: the launch stored what the squad carried home, so the
      // recollection is passed for the swipe after it.
      {S::SELECT_UNIT_INVENTORY_BUTTON, {S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, V::ZIZERIZ}},
      // Steps with no rule of their own restart where they were, in the shelter.
      {S::SELECT_MARKET_TRAINING_TAB, {S::SELECT_MARKET_TRAINING_TAB, V::ZIZERIZ}},
      // At the event's pre-battle: inside the event's location, whose map's loading plays the
      // entering step again.
      {S::SELECT_BATTLE_BUTTON_THIRD_TIME, {S::SELECT_ENTER_EVENT_LOCATION, V::INTERNAL_VIEW}},
      {S::SELECT_CRATES_BUTTON_FIRST_TIME, {S::SELECT_CRATES_BUTTON_FIRST_TIME, V::ZIZERIZ}},
      {S::SELECT_MARKET_PRODUCTION_TAB, {S::SELECT_MARKET_PRODUCTION_TAB, V::ZIZERIZ}},
  };
  ASSERT_NO_FATAL_FAILURE(StartANewPlayerByClicks());
  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&completed] { ++completed; });
  std::vector<S> quits;
  int shot = 100, sinceLaunch = 0;
  for (int guard = 0; guard < 300 && !HasFailure() && Player().FTUEInProgress(); ++guard) {
    if (PlayOn(shot)) break;
    if (++sinceLaunch < 10) continue;
    sinceLaunch = 0;
    const S at = Current();
    SCOPED_TRACE(std::string("quit at ") + FTUEStepName(at));
    quits.push_back(at);
    ASSERT_TRUE(QuitAndStartAgain());
    Draw();
    Shot("tutorial-" + std::to_string(shot++) + "-resumed-" + FTUEStepName(Current()));
    ASSERT_TRUE(resumes.contains(at)) << "no resume expected for " << FTUEStepName(at) << "; resumed at "
                                      << FTUEStepName(Current());
    const Resume& resume = resumes.at(at);
    // A step the game plays may be played already by the time the launch is read.
    const int resumedAt = IndexOf(resume.at);
    const auto resumed = [&] {
      const int now = Tutorial().GetCurrentStepIndex();
      return now == resumedAt || (PlayedByTheGame(resume.at) && now == resumedAt + 1);
    };
    EXPECT_TRUE(StepUntil(resumed, 10)) << "resumed at " << FTUEStepName(Current()) << ", the rule says "
                                        << FTUEStepName(resume.at);
    EXPECT_TRUE(StepUntil([&] { return Player().CurrentScreen() == resume.view; }, 10))
        << "the view restored is " << static_cast<int>(Player().CurrentScreen());
  }
  std::vector<S> expectedQuits;
  for (const auto& [at, resume] : resumes) expectedQuits.push_back(at);
  std::sort(quits.begin(), quits.end());
  EXPECT_EQ(quits, expectedQuits) << "a quit the table expects was never reached";
  // The same rooms and battles as a road played without a quit.
  ExpectTheRoadsEnd(completed);
  FTUEManager::OnCompleted.RemoveAll(this);
  ExpectANextLaunchWithoutTheTutorial("tutorial-relaunched-to-end");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A player who quits at every step once, the last excepted, and starts again each
// time: each launch resumes at a step of the list, never past one the player has not done,
// and the road still reaches the end by clicks with the rooms and battles of a road never quit.
TEST_F(TutorialClickedRoadTest, TheRoadQuitOnceAtEveryStepStillReachesTheEndByClicks) {
  ASSERT_NO_FATAL_FAILURE(StartANewPlayerByClicks());
  int completed = 0;
  FTUEManager::OnCompleted.Add(this, [&completed] { ++completed; });
  std::set<int> quitAt;
  int shot = 300;
  for (int guard = 0; guard < 400 && !HasFailure() && Player().FTUEInProgress(); ++guard) {
    const S at = Current();
    const int index = Tutorial().GetCurrentStepIndex();
    // Each step is quit at the first time it is current; the last step's launch would find the
    // tutorial over by the server's rooms.
    if (at == Tutorial().LastStep() || !quitAt.insert(index).second) {
      if (PlayOn(shot)) break;
      continue;
    }
    SCOPED_TRACE(std::string("quit at ") + FTUEStepName(at));
    ASSERT_TRUE(QuitAndStartAgain());
    ASSERT_TRUE(Player().FTUEInProgress()) << "the launch ended the tutorial";
    const int resumed = Tutorial().GetCurrentStepIndex();
    ASSERT_GE(resumed, 0) << "no step resumed";
    if (!kDoneByTheLaunch.count(at) && !PlayedByTheGame(Tutorial().GetStepByIndex(resumed - 1))) {
      EXPECT_LE(resumed, index) << "resumed past the quit, at " << FTUEStepName(Current());
    }
  }
  // Every step a press plays was quit at once, the last excepted, and those an earlier launch
  // passed: the second victory's quit resumes on the world view, past the map's back button,
  // and the event's loot past the event map's; a recollection with nothing carried is passed;
  // the dining hall finishing after a launch turns the shelter as its swipe would.
  const std::set<S> passed = {S::SELECT_INTERNAL_VIEW_BACK_BUTTON,      S::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT,
                              S::SELECT_UNIT_INVENTORY_BUTTON,          S::SELECT_ITEM_FOR_STORAGE,
                              S::SELECT_SEND_TO_STORAGE,                S::CLOSE_INVENTORY_AFTER_RECOLLECTION,
                              S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME};
  std::vector<std::string> neverQuit;
  const std::vector<S>& steps = Tutorial().MainSteps();
  for (size_t i = static_cast<size_t>(IndexOf(S::SELECT_ZIZERIZ_MODULE)); i + 1 < steps.size(); ++i) {
    if (PlayedByTheGame(steps[i]) || passed.count(steps[i]) || quitAt.count(static_cast<int>(i))) continue;
    neverQuit.emplace_back(FTUEStepName(steps[i]));
  }
  EXPECT_TRUE(neverQuit.empty()) << "never quit at: " << ::testing::PrintToString(neverQuit);
  ExpectTheRoadsEnd(completed);
  FTUEManager::OnCompleted.RemoveAll(this);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The market's first visit, from a tutorial resumed there: the build tab at its hand, the
// dining hall's slot and then its room's build control, and the build's free speed-up, by
// presses alone; the server holds the hall built.
TEST_F(TutorialClickedRoadTest, TheFirstMarketVisitBuildsTheDiningHallAndSpeedsItUpAtTheHands) {
  const int64_t coins = ResumeAfterTheBattlesAt(S::SELECT_MARKET_FIRST_TIME, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Current(), S::SELECT_MARKET_FIRST_TIME);

  std::vector<S> played;
  int shot = 60;
  for (S step : {S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING, S::SELECT_SPEED_UP_FIRST_BUILDING}) {
    if (HasFailure()) break;
    played.push_back(Play(shot++));
    if (step == S::SELECT_MARKET_FIRST_TIME) {
      EXPECT_TRUE(MarketManager::Instance()->IsOpen()) << "the build tab opens the market";
    }
  }
  EXPECT_EQ(played, (std::vector<S>{S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING,
                                    S::SELECT_SPEED_UP_FIRST_BUILDING}));
  ExpectEachStepsDialogOnce(played);
  EXPECT_EQ(std::count(dialogsRead_.begin(), dialogsRead_.end(), "FIRST_TIME_MARKET"), 1);
  EXPECT_EQ(Current(), S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME);
  EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_1_2")["currentLevel"] == 1; }, 5));
  const json::Value hall = StoredRoom("zizeriz_module_1_2");
  EXPECT_EQ(hall["settingsDataUID"], "zizeriz_module_dinning_hall") << json::Dump(hall);
  EXPECT_EQ(hall["isBuilding"], false) << "sped up";
  EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int64_t>(), coins - 150) << "the hall at the server's price";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The gym's building, from a tutorial resumed at the training tab with the dining hall built:
// the build tab and the market's tab, the gym's slot and the empty room's build control, at
// their hands; the server holds the gym building at its price.
TEST_F(TutorialClickedRoadTest, TheMarketsTrainingTabAndTheGymsSlotBuildTheGymAtTheHands) {
  const int64_t coins = ResumeAfterTheBattlesAt(S::SELECT_MARKET_TRAINING_TAB, S::SELECT_MODULE_MOVEMENT_SECOND_TIME,
                                                [](json::Value& rooms) {
                                                  for (json::Value& room : rooms["modules"]) {
                                                    if (room["uid"] != "zizeriz_module_1_2") continue;
                                                    room["settingsDataUID"] = "zizeriz_module_dinning_hall";
                                                    room["currentLevel"] = 1;
                                                  }
                                                });
  ASSERT_FALSE(HasFailure());
  const S road[] = {S::SELECT_MARKET_TRAINING_TAB, S::SELECT_SLOT_MARKET_GYM, S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM};
  std::vector<S> played;
  int shot = 70;
  for (S step : road) {
    if (HasFailure()) break;
    played.push_back(Play(shot++));
    if (step == S::SELECT_MARKET_TRAINING_TAB) {
      EXPECT_TRUE(MarketManager::Instance()->IsOpen());
      EXPECT_EQ(MarketManager::Instance()->CurrentPanel(), 1) << "the buildings panel";
    }
    if (step == S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM) {
      EXPECT_TRUE(StepUntil([&] { return StoredRoom("zizeriz_module_0_2")["isBuilding"] == true; }, 5));
      EXPECT_EQ(StoredRoom("zizeriz_module_0_2")["settingsDataUID"], "zizeriz_module_gym");
      EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int64_t>(), coins - 250) << "the gym at the server's price";
    }
  }
  EXPECT_EQ(played, std::vector<S>(std::begin(road), std::end(road)));
  ExpectEachStepsDialogOnce(played);
  EXPECT_EQ(std::count(dialogsRead_.begin(), dialogsRead_.end(), "FIRST_TIME_EMPTY_BUILDING_SLOT"), 1);
  EXPECT_EQ(Current(), S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
