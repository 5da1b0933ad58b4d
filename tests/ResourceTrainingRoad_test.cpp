// The food training over the in-process backend with the late-game player: a dweller moved
// into a kitchen starts training at once, then takes the server's start and duration; the
// countdown's end reaches the server as a finish, the collection's level is the server's, and
// the next training starts after the pause with the server's numbers.

#include <gtest/gtest.h>

#include <string>

#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "engine/Json.h"
#include "platform/BackendClient.h"
#include "tests/RoadTest.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

constexpr const char* kDweller = "dweller_10";  // food level 1, in a print shop
constexpr const char* kPrintShop = "zizeriz_module_1_2";
constexpr const char* kKitchen = "zizeriz_module_2_3";  // two of its three places taken

class ResourceTrainingRoadTest : public RoadTest {
 protected:
  engine::json::Value StoredDweller() {
    const engine::json::Value stored = ServerState("playerDwellersData");
    for (const engine::json::Value& d : stored["dwellers"]) {
      if (d["uid"] == kDweller) return d;
    }
    return engine::json::Value();
  }
  // Client and server hold the same food track.
  void ExpectAgree(const UnitInfoData& state) {
    const engine::json::Value d = StoredDweller();
    EXPECT_EQ(state.FoodLevel, d["foodLevel"].get<int>());
    EXPECT_EQ(state.IsFoodTraining, d["isFoodTraining"].get<bool>());
    EXPECT_EQ(state.FoodTrainingWasCompleted, d["foodTrainingWasCompleted"].get<bool>());
    if (state.IsFoodTraining) {
      EXPECT_EQ(state.TimestampStartFoodTraining, d["timestampStartFoodTraining"].get<int64_t>());
      EXPECT_EQ(state.FoodTrainingDuration, d["foodTrainingDuration"].get<int>());
    }
  }
};

TEST_F(ResourceTrainingRoadTest, AKitchenTrainsWithTheServersNumbersFromTheMoveToTheNextTraining) {
  LaunchLateGame();
  const DwellersManager* roster = DwellersManager::Instance();
  ASSERT_NE(roster, nullptr);
  const std::shared_ptr<UnitInfoData> state = roster->GetDwellerDataByUID(kDweller);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->ModuleUID, kPrintShop);
  ASSERT_EQ(state->FoodLevel, 1);
  auto* food = DwellersTrainingFoodManager::Instance();
  ASSERT_NE(food, nullptr);
  ZizerizModule* kitchen = ZizerizManager::Instance()->GetZizerizModuleByUID(kKitchen);
  ASSERT_NE(kitchen, nullptr);

  // The move starts the track at once, before any reply.
  kitchen->MoveDweller(kDweller, kPrintShop);
  ASSERT_TRUE(state->IsFoodTraining);
  EXPECT_EQ(state->FoodTrainingDuration, 300);  // the table's next row
  EXPECT_TRUE(food->Exist(kDweller));
  // A local stamp that is off shows that the move's reply, not the move, sets the numbers.
  state->TimestampStartFoodTraining = 1;
  state->FoodTrainingDuration = 7;
  ASSERT_TRUE(StepUntil([&] { return state->FoodTrainingDuration != 7; }, 5));
  const engine::json::Value moved = StoredDweller();
  EXPECT_EQ(moved["moduleUID"], kKitchen);
  EXPECT_EQ(moved["isFoodTraining"], true);
  ExpectAgree(*state);
  EXPECT_GT(state->FoodTrainingRemainingTime, 290.0f);

  // The countdown runs on game time; its end is the server's finish.
  for (int i = 0; i < 2 * 295; ++i) Step(0.5);
  EXPECT_FALSE(state->FoodTrainingWasCompleted);
  ASSERT_TRUE(StepUntil([&] { return StoredDweller()["foodTrainingWasCompleted"] == true; }, 15));
  EXPECT_TRUE(state->FoodTrainingWasCompleted);
  ExpectAgree(*state);

  // The collection: the level is the server's, and the next training waits the pause.
  food->CollectFoodTrainingCompleted(state).Forget();
  EXPECT_EQ(state->FoodLevel, 2);
  ASSERT_TRUE(StepUntil([&] { return state->CanFoodTrainAgain; }, 5));
  EXPECT_EQ(StoredDweller()["foodLevel"], 2);
  EXPECT_FALSE(StoredDweller()["isFoodTraining"].get<bool>());
  ExpectAgree(*state);
  ASSERT_TRUE(StepUntil([&] { return state->IsFoodTraining && state->FoodTrainingDuration > 0; }, 10));
  ExpectAgree(*state);
  EXPECT_EQ(state->FoodTrainingDuration, 390);
  EXPECT_TRUE(reports_.empty());
}

// The server refuses the first collection: the level the client counted goes back and the
// refusal stops the game on its error screen. The next launch finds the training done, as the
// server keeps it; its collection is booked and the track starts again with the server's
// numbers.
TEST_F(ResourceTrainingRoadTest, ARefusedCollectionGivesTheLevelBackAndTheTrackStartsAgainAfterTheRestart) {
  LaunchLateGame();
  std::shared_ptr<UnitInfoData> state = DwellersManager::Instance()->GetDwellerDataByUID(kDweller);
  ASSERT_NE(state, nullptr);
  ZizerizModule* kitchen = ZizerizManager::Instance()->GetZizerizModuleByUID(kKitchen);
  ASSERT_NE(kitchen, nullptr);
  const platform::CloudFunction collect = backend_->RegisteredCloudFunction("collectFoodTrainingDweller");
  int asked = 0;
  backend_->RegisterCloudFunction("collectFoodTrainingDweller", [&asked, collect](platform::CloudContext& ctx) {
    if (++asked == 1) {
      return engine::json::Value::object(
          {{"success", false}, {"errorCode", "REFUSED_NOT_COMPLETED"}, {"error", "the training is not over"}});
    }
    return collect(ctx);
  });
  kitchen->MoveDweller(kDweller, kPrintShop);
  ASSERT_TRUE(StepUntil([&] { return StoredDweller()["isFoodTraining"] == true; }, 5));
  for (int i = 0; i < 2 * 300; ++i) Step(0.5);
  ASSERT_TRUE(StepUntil([&] { return StoredDweller()["foodTrainingWasCompleted"] == true; }, 15));

  DwellersTrainingFoodManager::Instance()->CollectFoodTrainingCompleted(state).Forget();
  ASSERT_TRUE(StepUntil([&] { return asked == 1 && state->FoodLevel == 1; }, 5)) << "the counted level goes back";
  EXPECT_FALSE(reports_.empty()) << "the refusal is reported";
  EXPECT_EQ(client_->engine().timeScale(), 0.0f) << "the error screen holds the game";
  EXPECT_EQ(StoredDweller()["foodLevel"], 1);
  EXPECT_EQ(StoredDweller()["foodTrainingWasCompleted"], true);

  Quit();
  reports_.clear();
  ASSERT_TRUE(Launch());
  state = DwellersManager::Instance()->GetDwellerDataByUID(kDweller);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(StepUntil([&] { return state->FoodTrainingWasCompleted; }, 5)) << "done, as the server keeps it";
  DwellersTrainingFoodManager::Instance()->CollectFoodTrainingCompleted(state).Forget();
  ASSERT_TRUE(StepUntil([&] { return asked == 2 && StoredDweller()["foodLevel"] == 2; }, 5));
  EXPECT_EQ(state->FoodLevel, 2);
  ASSERT_TRUE(StepUntil([&] { return state->IsFoodTraining && state->FoodTrainingDuration > 0; }, 15))
      << "the track starts again";
  ExpectAgree(*state);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::tests
