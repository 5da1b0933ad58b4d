// What answers each step of the first-time tutorial in the built game: the elements whose
// tables play it and the code that completes it, against the steps still waiting for a
// subsystem that is not built yet. A step nothing answers that waits for nothing would hold
// every new player there.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/BattleResultScreens.h"
#include "player/TutorialState.h"
#include "tests/RoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow::tests {
namespace {

using S = FTUEStep;

// The object with its parents, as the answers name it.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

class TutorialStepTableTest : public RoadTest {
 protected:
  // Every step's answers in the game as built: the tables of every listener, shown or not
  // (a closed pop-up's too), and what the code declares it completes itself.
  std::map<S, std::set<std::string>> Answers() {
    engine::Engine& engine = client_->engine();
    std::map<S, std::set<std::string>> answers;
    for (const FTUEElementListener* listener : engine.FindObjectsOfTypeAll<FTUEElementListener>()) {
      for (S step : listener->AnsweredSteps()) answers[step].insert(PathOf(listener->gameObject()));
    }
    for (const TutorialState::Answer& answer : TutorialState::Answers()) answers[answer.step].insert(answer.name);
    return answers;
  }
};

TEST_F(TutorialStepTableTest, EveryStepIsAnsweredInTheBuiltGameOrWaitsForTheSubsystemThatWillAnswerIt) {
  ASSERT_TRUE(Launch());
  // The battle's result screens come with the battle scene, built as a battle loads.
  BuildBattleResultScreens(client_->engine());
  // A location's map comes with its own scene, built as the location is entered: the city's
  // and the first event location's.
  for (const char* map : {"map_0", "map_2"}) ASSERT_NE(client_->engine().Instantiate(map), nullptr) << map;
  const std::map<S, std::set<std::string>> answers = Answers();

  // The steps whose elements come with subsystems not built yet, with the one each waits for:
  // none today.
  const std::map<S, const char*> waiting = {};

  const std::vector<S>& steps = FTUEManager::Instance()->MainSteps();
  ASSERT_FALSE(steps.empty());
  std::string table;
  for (S step : steps) {
    const auto answered = answers.find(step);
    const auto waits = waiting.find(step);
    table += std::string(FTUEStepName(step)) + ": ";
    if (answered != answers.end()) {
      for (const std::string& name : answered->second) table += name + "; ";
      EXPECT_EQ(waits, waiting.end()) << FTUEStepName(step) << " is answered now: take it off the waiting list";
    } else {
      table += waits != waiting.end() ? std::string("waits for ") + waits->second : "NOTHING";
      EXPECT_NE(waits, waiting.end()) << FTUEStepName(step) << ": nothing in the game answers it";
    }
    table += "\n";
  }
  for (const auto& [step, subsystem] : waiting) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end())
        << FTUEStepName(step) << " waits for " << subsystem << " but is not a step of the tutorial";
  }
  // Where the answers stand: each step's on the element the player must use.
  const std::pair<S, const char*> where[] = {
      {S::FTUE_SHOWOFF_STARTED, "PlayerData"},
      {S::SELECT_ZIZERIZ_MODULE, "zizeriz_module_0_1/Canvas"},
      {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, "zizeriz_module_0_0/Dwellers/dweller_0"},
      {S::SELECT_DWELLER_MOVEMENT_FIRST_TIME, "ZizerizCharacterSelectionUI"},
      {S::SELECT_MODULE_MOVEMENT_FIRST_TIME, "zizeriz_module_0_1/Canvas"},
      {S::SELECT_FIRST_WEAPON_AT_INVENTORY, "Inventory Screen"},
      {S::EQUIP_WEAPON, "Item Info Popup"},
      {S::GO_TO_GLOBAL_VIEW, "GameHUD"},
      {S::SELECT_BATTLE_BUTTON_FIRST_TIME, "PreBattlePopup"},
      {S::FIRST_BATTLE_STARTED, "BattleManager"},
      {S::FIRST_TIME_LOOT, "BattleWinScreen"},
      {S::SELECT_DINNER_HALL_BUILDING, "zizeriz_module_1_2/Canvas"},
      {S::SELECT_RECOLLECTION_FIRST_TIME, "zizeriz_module_1_0/Canvas"},
      {S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN, "PopupCrateInfo"},
      // Each point's step on the object that shows it; the way out on the map itself.
      {S::SELECT_FIRST_LOCAL_POINT, "map_0(Clone)/Point 0"},
      {S::SELECT_SECOND_LOCAL_POINT, "map_0(Clone)/Point 1"},
      {S::SELECT_THIRD_CITY_BATTLE, "map_0(Clone)/Point 2"},
      {S::SELECT_FIRST_EVENT_BATTLE, "map_2(Clone)/Point 0"},
      {S::SELECT_SECOND_EVENT_BATTLE, "map_2(Clone)/Point 1"},
      // The room built after the command centre's upgrade, under the gym.
      {S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE, "zizeriz_module_0_3/Canvas"},
      {S::SELECT_INTERNAL_VIEW_BACK_BUTTON, "map_0(Clone)"},
      // A travel's steps on the location it goes to, the way home on the shelter's.
      {S::SELECT_RUN_FIRST_TIME, "global_location_0"},
      {S::SELECT_ENTER_FIRST_TIME, "global_location_0"},
      {S::FOREST_ENTER, "global_location_1"},
      {S::SELECT_ENTER_EVENT_LOCATION, "global_location_2"},
      {S::SELECT_RUN_SECOND_TIME, "zizeriz"},
      // The tutorial's event is asked for and shown by its pop-up.
      {S::SHOW_FIRST_EVENT, "PopupNewEvent"},
      {S::SELECT_SHOW_ME, "PopupNewEvent"},
  };
  for (const auto& pair : where) {
    const S step = pair.first;
    const std::string element = pair.second;
    const auto answered = answers.find(step);
    ASSERT_NE(answered, answers.end()) << FTUEStepName(step);
    EXPECT_TRUE(std::any_of(answered->second.begin(), answered->second.end(),
                            [&](const std::string& name) { return name.find(element) != std::string::npos; }))
        << FTUEStepName(step) << " is not answered by " << element;
  }
  RecordProperty("answers", table);
  if (HasFailure()) ADD_FAILURE() << "what answers each step:\n" << table;
}

}  // namespace
}  // namespace burrow::tests
