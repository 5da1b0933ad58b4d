// Today's opponents against a fake cloud: when a set is kept, how one is chosen by the
// bands of the player's points, named and placed, the tutorial's bot in it, and the
// notification of a stored set.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ServerClock.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "pvp/PVPManager.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PvpTestBed.h"

namespace burrow {
namespace {

namespace json = engine::json;
using Player = PVPManager::PvpPlayerData;
// Runs the manager against the test bed's fake cloud, whose recorded requests are read through
// Sent and whose answers are canned. The fixture sets known tuning, a player of level 3 with 1000
// points, a fixed server time and a seeded generator. Choosing is checked by calling
// GetTodaysTargets directly; keeping a set, the tutorial's bot and the announcement go through the
// full request and need Run before the outcome is looked at.
constexpr int64_t kNow = 1'800'000'000'000;

// Bots with these points, ids "b0", "b1"... in order.
std::vector<PVPManager::PvpBotData> Bots(const std::vector<int>& points) {
  std::vector<PVPManager::PvpBotData> bots;
  for (size_t i = 0; i < points.size(); ++i) {
    PVPManager::PvpBotData bot;
    bot.id = "b" + std::to_string(i);
    bot.pvpPoints = points[i];
    // Level and soft currency follow the index: the bot at index 1 gets level 2 and 200.
    bot.level = static_cast<int>(i) + 1;
    bot.sc = 100 * (static_cast<int>(i) + 1);
    bot.squad = {{"d" + std::to_string(i), 2, "", ""}};
    bots.push_back(bot);
  }
  return bots;
}

std::vector<std::string> Ids(const std::vector<Player>& set) {
  std::vector<std::string> ids;
  for (const Player& p : set) ids.push_back(p.playerId);
  return ids;
}

// The clock's Run is given a reference to a component, which this one supplies while also holding
// the clock.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

class PvpDailyTargetsTest : public testing::PvpTestBed {
 protected:
  PvpDailyTargetsTest() {
    auto& tuning = TitleData::pvpOpponentsData;
    // Equal ends make the random blend come out at 1, so bots keep their exact points; the test of
    // scaling sets its own range.
    tuning.fakePlayerModifier = {1, 1};
    tuning.opponentAssignmentCooldown = 86400;
    // At 1000 points these bands are 500 to 900, 900 to 1100 and 1100 to 2000. The pool gives them
    // three, three and two bots, and no bot sits on a shared edge, so each bot belongs to one
    // band.
    tuning.dificultyDefinition = {{0.5f, 0.9f}, {0.9f, 1.1f}, {1.1f, 2.0f}};
    // Level 3 wants 2, 2 and 1, fewer than each band offers, so the picks are random and five come
    // out without a warning.
    tuning.opponentFilter = {{3, {2, 2, 1}}};
    tuning.opponents = Bots({600, 700, 800, 950, 1000, 1050, 1500, 1900});
    tuning.tutorialOpponent = Bots({300})[0];
    // Renamed because the helper's first id, b0, is already in the pool.
    tuning.tutorialOpponent.id = "tutor";
    PlayerProfile::pvpPlayerData.pvpPoints = 1000;
    PlayerProfile::pvpPlayerData.playerLevel = 3;
    tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
    StartThePlayerData();
    ClockOwner& owner = engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
    tutorial->Init();
    engine::SharedRandom().InitState(7);
  }

  // The answer is fixed whatever the client proposes, which lets tests tell the server's set from
  // the proposal. Its expiry lies after kNow.
  void AnswerWith(const json::Value& opponents) {
    json::Value reply = {{"success", true},
                         {"errorCode", ""},
                         {"pvpTargetsData", {{"expirationTimestamp", kNow + 86'400'000}, {"opponents", opponents}}}};
    cloud->Answer("SetDailyPvpTargets", reply.dump());
  }

  PVPTutorialManager* tutorial = nullptr;
};

TEST_F(PvpDailyTargetsTest, AStoredSetIsKeptUntilItsExpiry) {
  struct Case {
    const char* name;
    int64_t expiry;
    int opponents;
    bool asks;
  };
  // The second case sits on the boundary: at the expiry moment itself a new set is asked for. The
  // last has time left but no opponents, which also asks.
  for (const Case& c : {Case{"current", kNow + 1, 1, false}, Case{"expiring now", kNow, 1, true},
                        Case{"expired", kNow - 1, 1, true}, Case{"current but empty", kNow + 60'000, 0, true}}) {
    SCOPED_TRACE(c.name);
    PlayerProfile::pvpTargetsData = {};
    PlayerProfile::pvpTargetsData.expirationTimestamp = c.expiry;
    PlayerProfile::pvpTargetsData.opponents.assign(static_cast<size_t>(c.opponents), Player{});
    if (c.opponents) PlayerProfile::pvpTargetsData.opponents[0].playerId = "kept";
    AnswerWith(json::Value::array({{{"playerId", "b4"}, {"playerName", "New"}, {"pvpPoints", 1000}}}));
    cloud->calls.clear();
    std::vector<std::string> heard;
    pvp->GetDailyTargets([&](PVPManager::PvpDailyTargets& t) { heard = Ids(t.opponents); });
    Run();
    EXPECT_EQ(Sent("SetDailyPvpTargets").size(), c.asks ? 1u : 0u);
    EXPECT_EQ(heard, std::vector<std::string>{c.asks ? "b4" : "kept"}) << "the callback has the set the server kept";
  }
}

TEST_F(PvpDailyTargetsTest, TheBandsOfThePlayersPointsChooseTheSetWhichIsNamedPlacedAndShuffled) {
  const auto pool = PVPManager::GetBotsAsPlayers(TitleData::pvpOpponentsData);
  std::set<std::vector<std::string>> orders;
  // The counts must hold for each seed, while the orders collected over all twelve must vary.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    engine::SharedRandom().InitState(seed);
    const std::vector<Player> set = pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, pool);
    ASSERT_EQ(set.size(), 5u);
    // Two of [500, 900], two of [900, 1100], one of [1100, 2000].
    int low = 0, mid = 0, high = 0;
    std::set<int> places;
    for (const Player& p : set) {
      // Each comparison adds 0 or 1. The middle check is narrower than its band because the pool's
      // bots there are 950, 1000 and 1050.
      low += p.pvpPoints >= 500 && p.pvpPoints <= 900;
      mid += p.pvpPoints >= 950 && p.pvpPoints <= 1050;
      high += p.pvpPoints >= 1500;
      EXPECT_FALSE(p.playerName.empty());
      EXPECT_GE(p.playerMapPositionIndex, 0);
      EXPECT_LT(p.playerMapPositionIndex, PVPManager::kDefaultSpawnPoints);
      places.insert(p.playerMapPositionIndex);
    }
    EXPECT_EQ(low, 2);
    EXPECT_EQ(mid, 2);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(places.size(), 5u) << "a place each";
    orders.insert(Ids(set));
  }
  EXPECT_GT(orders.size(), 3u) << "shuffled, and the bands' picks vary";
  EXPECT_FALSE(log.Contains("Not enough targets"));

  // A band with fewer bots than it asks for gives all it has, with a warning.
  TitleData::pvpOpponentsData.opponentFilter = {{3, {2, 2, 3}}};
  const std::vector<Player> shorter = pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, pool);
  // The third band now asks for 3 but holds only 1500 and 1900, so the set is 2 + 2 + 2 = 6.
  EXPECT_EQ(shorter.size(), 6u);
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> Not enough targets fit the criteria!", engine::LogLevel::Warning));
}

TEST_F(PvpDailyTargetsTest, WithoutCandidatesFiveDifferentBotsStandInAndWithoutAFilterThePoolComesAsItIs) {
  // The lowest band now starts at 50,000, far above the best bot's 1900.
  PlayerProfile::pvpPlayerData.pvpPoints = 100'000;  // no bot in any band
  auto pool = PVPManager::GetBotsAsPlayers(TitleData::pvpOpponentsData);
  pool.push_back(pool[0]);  // a repeat is no second stand-in
  const std::vector<Player> randoms = pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, pool);
  ASSERT_EQ(randoms.size(), 5u);
  const std::vector<std::string> ids = Ids(randoms);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> No valid targets found. Adding 5 randoms", engine::LogLevel::Warning));
  // Fewer than five different bots: as many as there are.
  const std::vector<Player> three(pool.begin(), pool.begin() + 3);
  EXPECT_EQ(pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, three).size(), 3u);

  // The only filter is for level 3, so the pool is returned before any naming, placing or
  // shuffling.
  PlayerProfile::pvpPlayerData.playerLevel = 9;
  const std::vector<Player> all = pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, pool);
  EXPECT_EQ(all, pool);  // in pool order, unnamed
  for (const Player& p : all) {
    EXPECT_TRUE(p.playerName.empty());
    EXPECT_EQ(p.playerMapPositionIndex, 0);
  }
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> No filter exists for player level 9.", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> No opponent filter found. Returning all possible pvp targets",
                           engine::LogLevel::Error));
}

TEST_F(PvpDailyTargetsTest, ASetLargerThanTheMapIsCutToItsPlaces) {
  pvp->spawnPointsCount = [] { return 3; };
  const std::vector<Player> set =
      pvp->GetTodaysTargets(PlayerProfile::pvpPlayerData, PVPManager::GetBotsAsPlayers(TitleData::pvpOpponentsData));
  ASSERT_EQ(set.size(), 3u);
  std::set<int> places;
  for (const Player& p : set) places.insert(p.playerMapPositionIndex);
  // The cut from five to three precedes placing, so three entries share out exactly three places.
  EXPECT_EQ(places, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(log.Contains("5 opponents for 3 map places", engine::LogLevel::Warning));
}

TEST_F(PvpDailyTargetsTest, ABotsPointsAndSoftCurrencyAreScaledByTheirOwnDraws) {
  TitleData::pvpOpponentsData.fakePlayerModifier = {0.5f, 1.5f};
  const PVPManager::PvpBotData bot = TitleData::pvpOpponentsData.opponents[1];  // 700 points, 200 SC
  std::set<int> points, sc;
  bool differ = false;
  for (int i = 0; i < 200; ++i) {
    const Player p = PVPManager::GetBotAsPlayer(bot, TitleData::pvpOpponentsData);
    EXPECT_EQ(p.playerId, "b1");
    EXPECT_TRUE(p.playerName.empty());
    EXPECT_EQ(p.playerLevel, 2);
    EXPECT_EQ(p.squad, bot.squad);
    // The range 0.5 to 1.5 turns 700 points into 350 to 1050, and 200 soft currency into 100 to
    // 300.
    EXPECT_GE(p.pvpPoints, 350);
    EXPECT_LE(p.pvpPoints, 1050);
    EXPECT_GE(p.resources.sc, 100);
    EXPECT_LE(p.resources.sc, 300);
    // One scale each: the two values do not move together.
    differ |= p.pvpPoints * 200 != p.resources.sc * 700;
    points.insert(p.pvpPoints);
  }
  EXPECT_TRUE(differ);
  EXPECT_GT(points.size(), 50u);
}

TEST_F(PvpDailyTargetsTest, WhileTheTutorialRunsItsBotTakesTheFirstPlaceWithTheNameAndPlaceChosenThere) {
  // Changed before the new manager's Init, as the fixture's manager was initialised under the
  // earlier state.
  PlayerProfile::tutorialsStatesData.pvpTutorialState = "";
  engine.Destroy(tutorial->gameObject());
  Run(kFrame);
  tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
  tutorial->Init();
  cloud->hold = true;
  pvp->AssignNewPvpTargets(nullptr, nullptr);
  Run();
  ASSERT_EQ(Sent("SetDailyPvpTargets").size(), 1u);
  // Reads the request itself, so these are the opponents as the client proposed them, before any
  // reply.
  const json::Value proposed = Sent("SetDailyPvpTargets")[0]["opponents"];
  ASSERT_EQ(proposed.size(), 5u);
  // One record is overwritten rather than added, so the total stays five and the tutorial's id
  // turns up once.
  size_t tutors = 0;
  std::set<int> places;
  for (const json::Value& o : proposed) {
    places.insert(o["playerMapPositionIndex"].get<int>());
    if (o["playerId"] != "tutor") continue;
    ++tutors;
    EXPECT_EQ(o["pvpPoints"], 300);
    EXPECT_EQ(o["resources"]["sc"], 100);
    EXPECT_NE(o["playerName"], "");
  }
  EXPECT_EQ(tutors, 1u);
  EXPECT_EQ(places.size(), 5u) << "the tutorial's bot keeps a place of its own";

  // No other opponent at all: the tutorial's bot alone.
  cloud->calls.clear();
  PlayerProfile::pvpPlayerData.pvpPoints = 100'000;
  TitleData::pvpOpponentsData.opponents.clear();
  pvp->AssignNewPvpTargets(nullptr, nullptr);
  Run();
  const json::Value alone = Sent("SetDailyPvpTargets").at(0)["opponents"];
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0]["playerId"], "tutor");
  EXPECT_NE(alone[0]["playerName"], "");
}

TEST_F(PvpDailyTargetsTest, EachStoredSetIsAnnouncedAndOnlyTheFirstMakesTheNotification) {
  engine::GameObject& elements = engine.CreateObject("UIElements");
  engine::GameObject& notification = engine.CreateObject("NewOpponentsNotification");
  notification.SetActive(false);
  pvp->_newOpponentsNotificationTemplate = notification.ref();
  std::vector<std::vector<std::string>> announced;
  // The handler is added under this test's address, which is the key for removing it at the end.
  PVPManager::OnReportNewOpponents.Add(this, [&](std::vector<Player>& o) { announced.push_back(Ids(o)); });
  AnswerWith(json::Value::array({{{"playerId", "b4"}, {"playerName", "Kept"}}}));
  // The first round creates the copy; the second finds the flag set and only reports.
  for (int i = 0; i < 2; ++i) {
    pvp->AssignNewPvpTargets(nullptr, nullptr);
    Run();
  }
  EXPECT_TRUE(pvp->NewOpponentsNotificationWasLoaded());
  EXPECT_EQ(elements.children().size(), 1u) << "made once, under UIElements";
  EXPECT_EQ(announced, (std::vector<std::vector<std::string>>{{"b4"}, {"b4"}})) << "the server's set, not the proposal";
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> Set Daily Pvp Targets request."));
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> Set Daily Pvp Targets response."));

  // A refusal is the service's fatal report: neither callback runs and nothing is announced.
  cloud->replies["SetDailyPvpTargets"].clear();
  cloud->Answer("SetDailyPvpTargets", R"({"success":false,"errorCode":"X"})");
  int failed = 0, succeeded = 0;
  pvp->AssignNewPvpTargets([&](PVPManager::PvpDailyTargets&) { ++succeeded; }, [&] { ++failed; });
  Run();
  EXPECT_EQ(failed + succeeded, 0);
  EXPECT_EQ(announced.size(), 2u);
  // The event is static and outlives the test, while the handler refers to a local vector, so it
  // has to be removed here.
  PVPManager::OnReportNewOpponents.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
