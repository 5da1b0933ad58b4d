// Raids played end to end: the client's raid operations on a stepped clock against the
// in-process server, the server's stored records, and what the client's profile holds
// afterwards; a raid fought in the battle scene and settled at its end, a raid cut off by
// the app's end and its penalty at the next start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "backend/service/IBackendService.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "pvp/EloRatingSystem.h"
#include "pvp/PVPManager.h"
#include "server/ServerRules.h"
#include "tests/BattleRoads.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// Fixture for raids run through the client's own service against the server's stored state.
// Proposal picks the opponents, WithOpponents has the server store them, RaidPoint puts one of
// them on the map point and StartTheBattle enters the fight, so a battle test calls them in that
// order after launching. The helpers use EXPECT and return a fallback value on failure, so the
// tests still have to assert on what they get back.
class PvpRoadTest : public RoadTest {
 protected:
  IBackendService& Service() { return *Player().BackendService(); }

  // Steps the clock until the task completes and hands it back, finished or not. A timeout only
  // records a failure, so callers check IsCompletedSuccessfully before they read GetResult.
  template <class T>
  engine::Task<T> Finished(engine::Task<T> task) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    return task;
  }

  // The day's opponents as the client could propose them to a new player of 600 points: bots
  // of the pool within its bands (300–660), the nearest to its points first, named and placed.
  static std::vector<PVPManager::PvpPlayerData> Proposal(size_t count) {
    std::vector<pvp::PvpBotData> pool;
    for (const auto& bot : TitleData::pvpOpponentsData.opponents) {
      // Both ends of the band are included: a bot of exactly 300 or 660 points qualifies.
      if (bot.pvpPoints >= 300 && bot.pvpPoints <= 660) pool.push_back(bot);
    }
    // Stable, so bots equally far from 600 keep the pool's order: 590 and 610 are both 10 away,
    // and the one listed first stays first. That keeps the choice of the first opponent
    // repeatable, which a test below relies on by naming its id.
    std::stable_sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) {
      return std::abs(a.pvpPoints - 600) < std::abs(b.pvpPoints - 600);
    });
    std::vector<PVPManager::PvpPlayerData> opponents;
    // A pool smaller than count gives a shorter list, and an empty pool an empty one.
    for (size_t i = 0; i < count && i < pool.size(); ++i) {
      PVPManager::PvpPlayerData o;
      o.playerId = pool[i].id;
      o.playerName = "Rival" + std::to_string(i);
      o.pvpPoints = pool[i].pvpPoints;
      o.playerLevel = pool[i].level;
      // Each opponent gets its own map position, 0 up to one less than the number proposed.
      o.playerMapPositionIndex = static_cast<int>(i);
      o.resources.sc = pool[i].sc;
      o.squad = pool[i].squad;
      opponents.push_back(o);
    }
    return opponents;
  }

  // The late-game player with today's opponents stored by the server; the first of them.
  PVPManager::PvpPlayerData WithOpponents() {
    auto fetched = Finished(Service().SetDailyPvpTargets(Proposal(5)));
    // The && keeps GetResult from being read on a task that did not complete successfully.
    EXPECT_TRUE(fetched.IsCompletedSuccessfully() && fetched.GetResult().success);
    EXPECT_FALSE(PlayerProfile::pvpTargetsData.opponents.empty());
    // With no opponents stored, an empty record is returned in place of an index past the end; the
    // check above has already failed the test by then.
    return PlayerProfile::pvpTargetsData.opponents.empty() ? PVPManager::PvpPlayerData{}
                                                           : PlayerProfile::pvpTargetsData.opponents[0];
  }
  // The raid's point filled as the PvP screen fills it for a chosen opponent.
  PointLocationData* RaidPoint(const PVPManager::PvpPlayerData& opponent) {
    // Null when the map has no such point, so callers assert on the pointer before they start the
    // battle.
    PointLocationData* point = PointOnTheMap(PVPManager::pvpGlobalLocationUID, PVPManager::pvpLocalPointUid);
    if (!point) return nullptr;
    PVPManager& pvp = *PVPManager::Instance();
    // Either list may come back unset and then becomes an empty one, so nothing is left on the
    // point from an earlier opponent.
    std::optional<std::vector<EnemyData>> enemies;
    std::optional<std::vector<titledata::LocalPointEnemy>> entries;
    pvp.GetSquadAsEnemies(opponent.squad, enemies, entries);
    point->EnemiesData = enemies.value_or(std::vector<EnemyData>{});
    point->Enemies = entries.value_or(std::vector<titledata::LocalPointEnemy>{});
    point->BattleCost = PVPManager::GetCostOfBattle(opponent);
    point->SoftCurrencyReward = opponent.resources.sc;
    point->pvpOpponentPlayerId = opponent.playerId;
    point->pvpOpponentPlayerName = opponent.playerName;
    // Both ratings are taken before the fight, since settling the raid changes the player's points
    // in the profile.
    point->pvpPreBattlePlayerPoints = PlayerProfile::pvpPlayerData.pvpPoints;
    point->pvpPreBattleOpponentPoints = opponent.pvpPoints;
    return point;
  }
  bool StartTheBattle(PointLocationData& point) {
    int started = 0;
    // Registered before GoToBattle, so a start raised during that call is counted too.
    GameEvents::OnBattleStart.Add(this, [&](int) { ++started; });
    GoToBattle(point);
    const bool ok = StepUntil([&] { return started > 0; });
    // The handler holds a reference to the local counter, so it has to be gone before this
    // function returns, on a timeout as well. That is why the result is kept in ok first.
    GameEvents::OnBattleStart.RemoveAll(this);
    return ok;
  }
};

// The previews and the server rate a raid alike.
TEST(EloAgreementTest, TheClientsPreviewsAreTheServersRating) {
  // One pairing with its score factor and the rounded change in points expected for a win and for
  // a loss.
  struct Case {
    float score;
    int mine, theirs, win, lose;
  };
  // The exact halves fix the rounding: 25 at even ratings gives 12.5 and goes to 12, while 27
  // gives 13.5 and goes to 14, so neither truncation nor rounding away from zero passes both. For
  // 1000 against 1200 the expected score is about 0.24, so a win brings 32 × 0.76, about 24, and a
  // loss costs 32 × 0.24, about 8.
  for (const Case& c : std::vector<Case>{{25, 1000, 1000, 12, -12},  // -12.5 goes to the even -12
                                         {27, 1000, 1000, 14, -14},
                                         {32, 1000, 1200, 24, -8},
                                         {32, 1200, 1000, 8, -24},
                                         {32, 600, 690, 20, -12},
                                         {25, 1500, 900, 1, -24}}) {
    SCOPED_TRACE(std::to_string(c.score) + ": " + std::to_string(c.mine) + " vs " + std::to_string(c.theirs));
    const EloRatingSystem client(400, c.score);
    const platform::server::EloRating server{400, c.score};
    EXPECT_EQ(client.WinningScore(c.mine, c.theirs), c.win);
    EXPECT_EQ(client.LosingScore(c.mine, c.theirs), c.lose);
    EXPECT_EQ(server.Win(c.mine, c.theirs), c.win);
    EXPECT_EQ(server.Loss(c.mine, c.theirs), c.lose);
  }
}

TEST_F(PvpRoadTest, TheDaysOpponentsAreFetchedAndOneRaidIsSettledOnce) {
  LaunchWithServerState([this] {
    // The name and the country come back joined as "RoaderES" in the leaderboard check at the end.
    backend_->SetPlayerState(PlayerId(), "displayName", "Roader");
    backend_->SetPlayerState(PlayerId(), "country", "ES");
  });
  ASSERT_EQ(ServerState("pvpPlayerData")["pvpPoints"], 600);

  // Read before the call, to give the lower bound of the expiry; the clock after the call gives
  // the upper one. The added 86,400,000 milliseconds are one day.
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
  // Ties the test to the title data: the nearest bot to 600 has to be this one, at exactly 600, or
  // the sums below do not hold.
  ASSERT_EQ(target.playerId, "bot_48");
  ASSERT_EQ(target.pvpPoints, 600);

  // A won raid: 600 against 600 gains 16 on the server, and the profile takes its records.
  const EloRatingSystem::EloInfo elo{400, 32, 600, target.pvpPoints};
  auto raid = Finished(Service().ProcessPvpBattle(target.playerId, true, elo));
  ASSERT_TRUE(raid.IsCompletedSuccessfully()) << (reports_.empty() ? "" : reports_.front());
  ASSERT_TRUE(raid.GetResult().success);
  // Even ratings expect half a win, so the gain is 32 × (1 − 0.5) = 16, and 600 becomes 616.
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], 616);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 616);
  EXPECT_TRUE(PlayerProfile::pvpTargetsData.opponents[0].IsDefeated());
  // The defeated list holds the opponent's position in the day's set, here 0, and not its id.
  EXPECT_EQ(ServerState("pvpTargetsData")["opponentsDefeated"], json::Value::array({0}));

  // The same settlement again (a lost reply, say): nothing changes anywhere.
  const json::Value record = ServerState("pvpPlayerData");
  // Both records are kept whole, so that a change in any field by the repeated call shows, not
  // only a second gain of 16.
  const json::Value targets = ServerState("pvpTargetsData");
  auto again = Finished(Service().ProcessPvpBattle(target.playerId, true, elo));
  ASSERT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_TRUE(again.GetResult().success);
  EXPECT_EQ(ServerState("pvpPlayerData"), record);
  EXPECT_EQ(ServerState("pvpTargetsData"), targets);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 616);

  // The leaderboard shows the player's new points among its bots.
  auto board = Finished(Service().GetPvpLeaderboard(20, 50));
  ASSERT_TRUE(board.IsCompletedSuccessfully());
  bool listed = false;
  // Stays false when the player's row is absent as well as when its points or name differ.
  for (const PlayerLeaderboardEntry& row : board.GetResult().leaderboardAroundPlayer) {
    if (row.PlayFabId == PlayerId()) listed = row.StatValue == 616 && row.DisplayName == "RoaderES";
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PvpRoadTest, AWonRaidIsSettledAtTheBattlesEndWithTheRatingsItShowed) {
  LaunchLateGame([this] {
    CountCalls("ProcessPvpBattle");
    CountCalls("UpdatePvpInfo");
  });
  ASSERT_TRUE(PVPManager::Instance()->IsPvpUnlocked());
  const PVPManager::PvpPlayerData target = WithOpponents();
  const int mine = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
  ASSERT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, mine);
  PointLocationData* point = RaidPoint(target);
  ASSERT_NE(point, nullptr);
  ASSERT_FALSE(point->Enemies.empty()) << "the opponent's squad fights";
  // Counted after the launch and the fetching of opponents, so that only calls made from the
  // battle onwards show as a difference.
  const int updates = CallsOf("UpdatePvpInfo");

  ASSERT_TRUE(StartTheBattle(*point));
  // The loss is stored as soon as the battle starts. The default of 1 makes a missing key fail
  // here, since a loss is never above zero.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PVPManager::pvpPointsLostOnDC, 1),
            PVPManager::Instance()->Elo().LosingScore(mine, target.pvpPoints));
  ASSERT_TRUE(DefeatTheEnemies());
  // The call count alone is not enough: it can reach 1 while the client is still handling the
  // reply, so the end of processing is awaited too.
  ASSERT_TRUE(StepUntil([this] { return CallsOf("ProcessPvpBattle") == 1 && !PVPManager::Instance()->IsProcessingEndBattle(); }));
  // Nothing of the own record goes while the raid is settled, the reward's counter included.
  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates);
  // The stored loss must be gone once the raid is settled, or the next start would charge it on
  // top of the win.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PVPManager::pvpPointsLostOnDC));

  // Built from the title data's factors with the server's own rule, so the expected points do not
  // come from the client's calculation.
  const platform::server::EloRating rule{TitleData::pvpOpponentsData.eloSmoothFactor,
                                         TitleData::pvpOpponentsData.eloScoreFactor};
  const int won = mine + static_cast<int>(rule.Win(mine, target.pvpPoints));
  // Against a much weaker opponent the gain can round to 0, and the checks below would then pass
  // with nothing settled.
  ASSERT_GT(won, mine);
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], won);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, won);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.playerId, PlayerId());
  EXPECT_TRUE(PlayerProfile::pvpTargetsData.opponents[0].IsDefeated());
  // Leaves time for anything still under way before the money is compared, and for a second
  // settlement to show in the call count.
  StepSeconds(2);
  EXPECT_EQ(Player().Money, ServerState("virtualCurrency")["SC"].get<int>());
  EXPECT_EQ(CallsOf("ProcessPvpBattle"), 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(PvpRoadTest, ARaidCutOffByTheAppsEndCostsItsLossAtTheNextStartOnce) {
  LaunchLateGame([this] {
    CountCalls("UpdatePvpInfo");
    CountCalls("ProcessPvpBattle");
  });
  const PVPManager::PvpPlayerData target = WithOpponents();
  const int stored = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
  PointLocationData* point = RaidPoint(target);
  ASSERT_NE(point, nullptr);
  ASSERT_TRUE(StartTheBattle(*point));
  // Worked out before quitting, from the points as they stand at the start of the raid.
  const int penalty = PVPManager::Instance()->Elo().LosingScore(stored, target.pvpPoints);
  // A loss that rounded to 0 would make a charged raid look the same as an uncharged one.
  ASSERT_LT(penalty, 0);
  Quit();  // mid-fight
  // No settlement was sent before the end, so the drop in points checked below can only come from
  // the next start.
  ASSERT_EQ(CallsOf("ProcessPvpBattle"), 0);

  const int updates = CallsOf("UpdatePvpInfo");
  ASSERT_TRUE(Launch());
  StepSeconds(3);
  // The penalty travels as one update of the player's own record, and not as a settled raid.
  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates + 1);
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], stored + penalty);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, stored + penalty);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PVPManager::pvpPointsLostOnDC));

  // A second restart: the stored loss was removed when it was charged, so this start finds nothing
  // to pay.
  Quit();
  ASSERT_TRUE(Launch());
  StepSeconds(3);
  EXPECT_EQ(CallsOf("UpdatePvpInfo"), updates + 1) << "paid once";
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], stored + penalty);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(PvpRoadTest, TheClientsOwnChoiceOfTheDaysOpponentsIsKeptWholeByTheServer) {
  LaunchLateGame();
  // What the client proposes, as the server reads it.
  auto proposals = std::make_shared<std::vector<json::Value>>();
  // Taken before the name is registered again, so that the wrapper can note the proposal and then
  // pass the call on to the real function.
  const platform::CloudFunction inner = backend_->RegisteredCloudFunction("SetDailyPvpTargets");
  backend_->RegisterCloudFunction("SetDailyPvpTargets", [inner, proposals](platform::CloudContext& ctx) {
    proposals->push_back(ctx.args()["opponents"]);
    return inner(ctx);
  });
  PVPManager& pvp = *PVPManager::Instance();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Each round a new day: the stored set has expired.
    EditState("pvpTargetsData", [](json::Value& t) { t["expirationTimestamp"] = 0; });
    // The profile keeps its own expiry and answers from its own set while that is current, so
    // clearing only the server's would bring no new proposal.
    PlayerProfile::pvpTargetsData.expirationTimestamp = 0;
    std::optional<PVPManager::PvpDailyTargets> stored;
    pvp.GetDailyTargets([&](PVPManager::PvpDailyTargets& t) { stored = t; });
    ASSERT_TRUE(StepUntil([&] { return stored.has_value(); }));
    // One call a round: 1, 2 and then 3 proposals in all.
    ASSERT_EQ(proposals->size(), static_cast<size_t>(round + 1));
    const json::Value& proposed = proposals->back();
    ASSERT_FALSE(proposed.empty());
    // Compared before the loop, which uses the proposal's indexes on the stored set as well.
    ASSERT_EQ(stored->opponents.size(), proposed.size()) << "every proposed opponent is kept";
    const json::Value server = ServerState("pvpTargetsData")["opponents"];
    // Matched position by position, so a set that was kept but reordered fails too.
    for (size_t i = 0; i < proposed.size(); ++i) {
      EXPECT_EQ(server[i]["playerId"], proposed[i]["playerId"]);
      EXPECT_EQ(server[i]["playerName"], proposed[i]["playerName"]);
      EXPECT_EQ(server[i]["pvpPoints"], proposed[i]["pvpPoints"]);
      EXPECT_EQ(stored->opponents[i].playerName, proposed[i]["playerName"].get<std::string>());
    }
    // Asked again on the same day: the same set, without a call.
    std::optional<PVPManager::PvpDailyTargets> again;
    pvp.GetDailyTargets([&](PVPManager::PvpDailyTargets& t) { again = t; });
    // No stepping in between: with a current set the callback has to run inside the call itself.
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->opponents, stored->opponents);
    EXPECT_EQ(proposals->size(), static_cast<size_t>(round + 1));
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
