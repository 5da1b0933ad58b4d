// What answers each step of the first-time tutorial in the built game: the elements whose
// tables play it and the code that completes it, against the steps still waiting for a
// subsystem that is not built yet. A step nothing answers that waits for nothing would hold
// every new player there.

#include <gtest/gtest.h>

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
  const std::map<S, std::set<std::string>> answers = Answers();

  // The steps whose elements come with subsystems not built yet.
  const std::map<S, const char*> waiting = {
  };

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
  RecordProperty("answers", table);
  if (HasFailure()) ADD_FAILURE() << "what answers each step:\n" << table;
}

}  // namespace
}  // namespace burrow::tests
