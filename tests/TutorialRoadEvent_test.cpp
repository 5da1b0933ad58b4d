// The tutorial from the second trip to the world view, with the hall and the gym built and
// the first production collected, through the tank event: its pop-up, its location, its first
// battle and loot, and the way home, each step at its drawn hand in the off-screen window.

#if BURROW_HAS_WINDOW

#include <set>

#include "items/inventory/InventoryManager.h"
#include "tests/TutorialClickedRoad.h"

namespace burrow::tests {
namespace {

constexpr S kRoad[] = {
    S::GO_TO_GLOBAL_VIEW_SECOND_TIME,
    S::SHOW_FIRST_EVENT,
    S::SELECT_SHOW_ME,
    S::SELECT_EVENT_LOCATION,
    S::SELECT_RUN_THIRD_TIME,
    S::SELECT_ENTER_EVENT_LOCATION,
    S::SELECT_FIRST_EVENT_BATTLE,
    S::SELECT_BATTLE_BUTTON_THIRD_TIME,
};
// Once the battle is won: the victory's close and the loot on the field, the squad's
// inventory where the loot was carried, its close back to the event's map, the map's way out
// and the HUD's way home.
constexpr S kAfterTheBattle[] = {
    S::SELECT_EVENT_LOOT,
    S::CLOSE_EVENT_LOOT_INVENTORY,
    S::BACK_TO_EVENT_INTERNAL_VIEW,
    S::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT,
    S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME,
};

class TutorialRoadEventTest : public TutorialClickedRoadTest {
 protected:
  // A tutorial quit at `step` after the road home: the hall and the gym built, the city's two
  // first battles won, the server told of `told`.
  void ResumeBeforeTheEventAt(S step, S told) {
    Worn worn;
    ResumeAfterTheBattlesAt(step, told, HallAndGymBuilt, [&] { worn = WearTheFirstItems(); });
    ASSERT_EQ(worn.size(), 2u);
    ASSERT_EQ(PointsWon("global_location_0"), 2);
    ASSERT_FALSE(HasFailure());
  }

  // The shelter with the dining hall and the gym standing, as the market's visits left it.
  static void HallAndGymBuilt(json::Value& rooms) {
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] == "zizeriz_module_1_2") room["settingsDataUID"] = "zizeriz_module_dinning_hall";
      if (room["uid"] == "zizeriz_module_0_2") room["settingsDataUID"] = "zizeriz_module_gym";
      if (room["uid"] == "zizeriz_module_1_2" || room["uid"] == "zizeriz_module_0_2") room["currentLevel"] = 1;
    }
  }
};

TEST_F(TutorialRoadEventTest, TheTankEventIsShownEnteredItsFirstBattleWonItsLootSeenAndTheSquadHomeAtTheHands) {
  ResumeBeforeTheEventAt(S::GO_TO_GLOBAL_VIEW_SECOND_TIME, S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  std::set<std::string> before;
  for (const json::Value& item : ServerState("items")) before.insert(item["instanceId"].get<std::string>());

  std::vector<S> road(std::begin(kRoad), std::end(kRoad));
  road.insert(road.end(), std::begin(kAfterTheBattle), std::end(kAfterTheBattle));
  std::vector<S> played;
  int shot = 1;
  for (const S expected : road) {
    if (HasFailure()) break;
    // A step the map's loading plays may be gone before its turn comes.
    if (PlayedByTheGame(expected) && Tutorial().GetCurrentStepIndex() > IndexOf(expected)) {
      played.push_back(expected);
      continue;
    }
    ASSERT_EQ(Current(), expected) << FTUEStepName(Current());
    // The event's battle is fought by itself before its loot's step.
    if (expected == S::SELECT_EVENT_LOOT) {
      ASSERT_TRUE(WaitForTheVictory()) << Shown();
    }
    played.push_back(Play(shot++));
    if (played.back() == S::SHOW_FIRST_EVENT) {
      // The server runs the first event, on the tank graveyard, and its pop-up shows it.
      const json::Value invasions = ServerState("playerInvasionProgress");
      ASSERT_EQ(invasions["currentInvokedEvents"].size(), 1u) << json::Dump(invasions);
      EXPECT_EQ(invasions["currentInvokedEvents"][0]["id"], "invasion_panzer_raid");
      Draw();
      EXPECT_NE(Shown().find("INVASION!"), std::string::npos) << Shown();
    }
    if (played.back() == S::SELECT_ENTER_EVENT_LOCATION) {
      EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::INTERNAL_VIEW; }, 5));
      Draw();
      EXPECT_NE(Shown().find("TANK GRAVEYARD"), std::string::npos) << "the event's own map: " << Shown();
    }
    if (played.back() == S::SELECT_EVENT_LOOT) {
      // The loot's tap shows the squad's inventory, with the event's loot in the backpack.
      ASSERT_TRUE(StepUntil([] { return InventoryManager::Instance() && InventoryManager::Instance()->IsOpen(); }, 5)) << Shown();
      EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::BATTLE);
      StepSeconds(0.5);
      EXPECT_FALSE(InventoryManager::Instance()->_storagePanel->activeInHierarchy()) << "the backpack is shown, where the loot is";
    }
    if (played.back() == S::CLOSE_EVENT_LOOT_INVENTORY) {
      EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::INTERNAL_VIEW; }, 10))
          << "the inventory's close leaves the battle for the event's map";
    }
  }
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ; }, 10));
  // The event's lootbox gave one new item: carried in the backpack, as the server has it.
  std::vector<json::Value> won;
  for (const json::Value& item : ServerState("items")) {
    if (!before.contains(item["instanceId"].get<std::string>())) won.push_back(item);
  }
  ASSERT_EQ(won.size(), 1u) << json::Dump(ServerState("items"));
  const std::vector<std::string>& backpack = PlayerItemsManager::Instance()->BackpackItems();
  EXPECT_NE(std::find(backpack.begin(), backpack.end(), won[0]["instanceId"].get<std::string>()), backpack.end());
  EXPECT_TRUE(won[0]["is_at_backpack"].get<bool>()) << json::Dump(won[0]);
  // The server counts the event's first battle won.
  EXPECT_EQ(PointsWon("global_location_2"), 1) << json::Dump(ServerState("playerProgressData"));
  EXPECT_EQ(played, road);
  ExpectEachStepsDialogOnce(played);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
