// Raids played end to end: the client's raid operations on a stepped clock against the
// in-process server, the server's stored records, and what the client's profile holds
// afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "backend/service/IBackendService.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "player/PlayerData.h"
#include "pvp/EloRatingSystem.h"
#include "pvp/PVPManager.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

class PvpRoadTest : public RoadTest {
 protected:
  IBackendService& Service() { return *Player().BackendService(); }

  template <class T>
  engine::Task<T> Finished(engine::Task<T> task) {
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    return task;
  }

  // The day's opponents as the client proposes them: bots of the pool, named and placed.
  static std::vector<PVPManager::PvpPlayerData> Proposal(size_t count) {
    std::vector<PVPManager::PvpPlayerData> opponents;
    const auto& pool = TitleData::pvpOpponentsData.opponents;
    for (size_t i = 0; i < count && i < pool.size(); ++i) {
      PVPManager::PvpPlayerData o;
      o.playerId = pool[i].id;
      o.playerName = "Rival" + std::to_string(i);
      o.pvpPoints = pool[i].pvpPoints;
      o.playerLevel = pool[i].level;
      o.playerMapPositionIndex = static_cast<int>(i);
      o.resources.sc = pool[i].sc;
      o.squad = pool[i].squad;
      opponents.push_back(o);
    }
    return opponents;
  }
};

TEST_F(PvpRoadTest, TheDaysOpponentsAreFetchedAndOneRaidIsSettledOnce) {
  LaunchWithServerState([this] {
    backend_->SetPlayerState(PlayerId(), "displayName", "Roader");
    backend_->SetPlayerState(PlayerId(), "country", "ES");
  });
  ASSERT_EQ(ServerState("pvpPlayerData")["pvpPoints"], 600);

  const int64_t asked = clock_->UtcMilliseconds();
  auto fetched = Finished(Service().SetDailyPvpTargets(Proposal(5)));
  ASSERT_TRUE(fetched.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  ASSERT_TRUE(fetched.GetResult().success);
  ASSERT_EQ(PlayerProfile::pvpTargetsData.opponents.size(), 5u);
  // A day from the server's time of the call, which the frames stepped since then passed.
  EXPECT_GE(PlayerProfile::pvpTargetsData.expirationTimestamp, asked + 86'400'000);
  EXPECT_LE(PlayerProfile::pvpTargetsData.expirationTimestamp, clock_->UtcMilliseconds() + 86'400'000);
  EXPECT_EQ(ServerState("pvpTargetsData")["expirationTimestamp"], PlayerProfile::pvpTargetsData.expirationTimestamp);
  EXPECT_EQ(ServerState("pvpTargetsData")["opponents"].size(), 5u);
  const PVPManager::PvpPlayerData target = PlayerProfile::pvpTargetsData.opponents[0];
  ASSERT_EQ(target.playerId, "bot_01");
  ASSERT_EQ(target.pvpPoints, 690);

  // A won raid: 600 against 690 gains 20 on the server, and the profile takes its records.
  const EloRatingSystem::EloInfo elo{400, 32, 600, target.pvpPoints};
  auto raid = Finished(Service().ProcessPvpBattle(target.playerId, true, elo));
  ASSERT_TRUE(raid.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  ASSERT_TRUE(raid.GetResult().success);
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], 620);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 620);
  EXPECT_TRUE(PlayerProfile::pvpTargetsData.opponents[0].IsDefeated());
  EXPECT_EQ(ServerState("pvpTargetsData")["opponentsDefeated"], json::Value::array({0}));

  // The same settlement again (a lost reply, say): nothing changes anywhere.
  const json::Value record = ServerState("pvpPlayerData");
  const json::Value targets = ServerState("pvpTargetsData");
  auto again = Finished(Service().ProcessPvpBattle(target.playerId, true, elo));
  ASSERT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_TRUE(again.GetResult().success);
  EXPECT_EQ(ServerState("pvpPlayerData"), record);
  EXPECT_EQ(ServerState("pvpTargetsData"), targets);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 620);

  // The leaderboard shows the player's new points among its bots.
  auto board = Finished(Service().GetPvpLeaderboard(20, 50));
  ASSERT_TRUE(board.IsCompletedSuccessfully());
  bool listed = false;
  for (const PlayerLeaderboardEntry& row : board.GetResult().leaderboardAroundPlayer) {
    if (row.PlayFabId == PlayerId()) listed = row.StatValue == 620 && row.DisplayName == "RoaderES";
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::tests
