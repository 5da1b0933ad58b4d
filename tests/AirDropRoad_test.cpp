#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Json.h"
#include "items/PlayerItemsManager.h"
#include "tests/RoadTest.h"
#include "world/events/AirDropManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

class AirDropRoadTest : public RoadTest {
 protected:
  void Pause(bool paused) {
    client_->engine().SetApplicationPaused(paused);
    Step();
  }
};

// Past the tutorial with no air drop: the server starts a cycle, the countdown follows the
// server's end, across a pause and its reminder; past the end the server draws, and the
// claim leaves the server's storage and the client's items the same.
TEST_F(AirDropRoadTest, TheServersCycleRunsFromTheFirstRequestToTheClaim) {
  LaunchWithServerState([this] {
    EditState("playerProgressData", [](json::Value& progress) { PastTheTutorial(progress); });
    // The tutorial's last room stands.
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& gym = Room(rooms, "zizeriz_module_0_2");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
    EditState("playerAirDropData", [](json::Value& record) { record["expirationTime"] = 0; });
    for (const char* f : {"generateAirDrop", "generateAirDropRewards", "claimAirDropRewards"}) CountCalls(f);
  });
  ASSERT_FALSE(Player().FTUEInProgress());
  // A long time away may start the game scene again: the manager is looked up each time.
  const auto live = [] { return AirDropManager::Instance() && AirDropManager::Instance()->IsEnabled(); };
  ASSERT_TRUE(StepUntil(live, 5));
  EXPECT_EQ(CallsOf("generateAirDrop"), 1);

  const json::Value stored = ServerState("playerAirDropData");
  const int64_t end = stored["expirationTime"].get<int64_t>();
  ASSERT_GT(end, clock_->UtcMilliseconds());
  EXPECT_EQ(AirDropManager::Instance()->Data.ExpirationTime, end);
  EXPECT_EQ(AirDropManager::Instance()->Data.Duration, stored["duration"].get<int>());
  EXPECT_EQ(AirDropManager::Instance()->Data.RewardsConfiguration.size(), stored["rewardsConfiguration"].size());
  EXPECT_NEAR(AirDropManager::Instance()->Data.RemainingTime, (end - clock_->UtcMilliseconds()) / 1000.0, 1.0);

  // An hour away: the reminder at the server's end, the countdown the server's time left.
  StepSeconds(5);  // the return from the background is armed a few seconds after the start
  Pause(true);
  bool reminded = false;
  for (const json::Value& n : Notifications()) {
    if (n.at("body").get<std::string>() != "Air Drop rewards are here! \U0001F52B") continue;
    reminded = true;
    EXPECT_NEAR(static_cast<double>(n.at("due").get<int64_t>()), static_cast<double>(end), 1500.0);
  }
  EXPECT_TRUE(reminded);
  clock_->Advance(3600);
  Pause(false);
  ASSERT_TRUE(StepUntil(live, 30));
  StepSeconds(0.5);
  EXPECT_NEAR(AirDropManager::Instance()->Data.RemainingTime, (end - clock_->UtcMilliseconds()) / 1000.0, 1.0);
  EXPECT_EQ(CallsOf("generateAirDropRewards"), 0);

  // Away past the end: the draw on the way back.
  Pause(true);
  clock_->Advance(static_cast<double>(end - clock_->UtcMilliseconds()) / 1000 + 1);
  Pause(false);
  ASSERT_TRUE(StepUntil([] { return AirDropManager::Instance() && AirDropManager::Instance()->Data.IsCollectable; }, 30));
  EXPECT_EQ(CallsOf("generateAirDropRewards"), 1);
  std::vector<std::string> drawn;
  const json::Value afterTheDraw = ServerState("playerAirDropData");
  for (const json::Value& id : afterTheDraw["rewardsToBeClaimed"]) drawn.push_back(id.get<std::string>());
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(AirDropManager::Instance()->Data.RewardItemsGenerated, drawn);
  EXPECT_EQ(AirDropManager::Instance()->Data.RemainingTime, 0);

  // The claim: the server's new items land in the client's storage.
  const std::set<std::string> before = ServerItemIds();
  ASSERT_EQ(ClientItemIds(), before);
  std::vector<std::string> claimed;
  GameEvents::OnAirDropRewardWasClaimed.Add(this, [&](std::vector<std::string>& ids) { claimed = ids; });
  GameEvents::OnClaimAirDropRewards.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !claimed.empty(); }, 5));
  GameEvents::OnAirDropRewardWasClaimed.RemoveAll(this);
  StepSeconds(0.5);
  EXPECT_EQ(CallsOf("claimAirDropRewards"), 1);
  EXPECT_EQ(claimed, drawn);
  const std::set<std::string> after = ServerItemIds();
  EXPECT_EQ(after.size(), before.size() + drawn.size());
  EXPECT_EQ(ClientItemIds(), after);
  EXPECT_EQ(ServerState("playerAirDropData")["expirationTime"].get<int64_t>(), 0);

  // The next cycle is the server's, asked for 30 s later.
  StepSeconds(28);
  EXPECT_EQ(CallsOf("generateAirDrop"), 1);
  ASSERT_TRUE(StepUntil([&] { return CallsOf("generateAirDrop") == 2 && live(); }, 4));
  StepSeconds(0.5);
  const int64_t next = ServerState("playerAirDropData")["expirationTime"].get<int64_t>();
  EXPECT_GT(next, end);
  EXPECT_EQ(AirDropManager::Instance()->Data.ExpirationTime, next);
  EXPECT_FALSE(AirDropManager::Instance()->Data.IsCollectable);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
