// A fighter training over the in-process backend with the late-game player: a gym dweller
// below its cap starts, counts down on game time, finishes, is collected at the server's
// level and trains again after the pause; client and server agree at every step.

#include <gtest/gtest.h>

#include <string>

#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

constexpr const char* kDweller = "dweller_2";  // in the gym "zizeriz_module_0_2", level 8

class FighterTrainingRoadTest : public RoadTest {
 protected:
  // The late-game player, `kDweller` idle at level 1 in its gym.
  void LaunchWithIdleGymDweller() {
    LaunchLateGame([this] {
      EditState("playerDwellersData", [](engine::json::Value& data) {
        for (engine::json::Value& d : data["dwellers"]) {
          if (d["uid"] != kDweller) continue;
          d["trainingLevel"] = 1;
          d["isTraining"] = false;
          d["trainingWasCompleted"] = false;
          d["timestampStartTraining"] = 0;
          d["trainingDuration"] = 0;
        }
      });
    });
  }
  engine::json::Value Stored() {
    const engine::json::Value data = ServerState("playerDwellersData");
    for (const engine::json::Value& d : data["dwellers"]) {
      if (d["uid"] == kDweller) return d;
    }
    return engine::json::Value();
  }
  // The client's track and the server's are the same.
  void ExpectAgreement(const UnitInfoData& state) {
    const engine::json::Value d = Stored();
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["trainingLevel"].get<int>(), state.TrainingLevel);
    EXPECT_EQ(d["isTraining"].get<bool>(), state.IsTraining);
    EXPECT_EQ(d["trainingWasCompleted"].get<bool>(), state.TrainingWasCompleted);
    EXPECT_EQ(d["timestampStartTraining"].get<int64_t>(), state.TimestampStartTraining);
    EXPECT_EQ(d["trainingDuration"].get<int>(), state.TrainingDuration);
  }
};

TEST_F(FighterTrainingRoadTest, AGymDwellerTrainsIsCollectedAtTheServersLevelAndTrainsAgain) {
  LaunchWithIdleGymDweller();
  CharacterBase* character = DwellersManager::Instance()->GetCharacterBasedOnUID(kDweller);
  ASSERT_NE(character, nullptr);
  const UnitInfoData& state = *character->_unitInfoData;
  DwellersTrainingManager* trainings = DwellersTrainingManager::Instance();
  ASSERT_NE(trainings, nullptr);

  // Idle at load, its pause is over: the training starts at the server's time, for the
  // level-2 row's 120 s.
  ASSERT_TRUE(StepUntil([&] { return state.IsTraining && state.TimestampStartTraining != 0; }, 5));
  EXPECT_EQ(state.TrainingDuration, 120);
  EXPECT_TRUE(trainings->Exist(kDweller));
  ExpectAgreement(state);

  // The countdown runs on game time: nothing while it stands still.
  const float left = state.TrainingRemainingTime;
  client_->engine().set_timeScale(0);
  for (int i = 0; i < 4; ++i) Step(0.5);
  EXPECT_FLOAT_EQ(state.TrainingRemainingTime, left);
  client_->engine().set_timeScale(1);
  for (int i = 0; i < 240 && state.TrainingRemainingTime > 2; ++i) Step(0.5);
  EXPECT_TRUE(state.IsTraining);
  EXPECT_GT(state.TrainingRemainingTime, 1.0f);
  EXPECT_FALSE(Stored()["trainingWasCompleted"].get<bool>());
  ASSERT_TRUE(StepUntil([&] { return state.TrainingWasCompleted; }, 3));
  // The server got the finish.
  ASSERT_TRUE(StepUntil([&] { return Stored()["trainingWasCompleted"].get<bool>(); }, 2));
  EXPECT_FALSE(Stored()["isTraining"].get<bool>());
  EXPECT_FALSE(state.IsTraining);
  EXPECT_EQ(state.TrainingLevel, 1);

  // Collected: the level is the server's.
  character->RecollectTrainingCompleted();
  ASSERT_TRUE(StepUntil([&] { return Stored()["trainingLevel"].get<int>() == 2; }, 2));
  StepSeconds(0.2);
  EXPECT_EQ(state.TrainingLevel, 2);
  EXPECT_FALSE(state.TrainingWasCompleted);
  EXPECT_FALSE(state.IsTraining);
  EXPECT_FALSE(Stored()["isTraining"].get<bool>());
  EXPECT_FALSE(Stored()["trainingWasCompleted"].get<bool>());

  // The next training waits for the pause, then starts with the level-3 row's 150 s.
  StepSeconds(4.5);
  EXPECT_FALSE(state.IsTraining);
  ASSERT_TRUE(StepUntil([&] { return state.IsTraining && state.TimestampStartTraining != 0; }, 2));
  StepSeconds(0.2);
  EXPECT_EQ(state.TrainingDuration, 150);
  ExpectAgreement(state);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
