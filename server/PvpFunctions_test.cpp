// Raids on the local backend, against the repository's game data: ratings with a smooth
// factor of 400 and a score factor of 32, the tutorial bot at 600 points, bots scaled by
// 0.9 to 1.1, a day's set for 86 400 s, 30 % of the soft currency open to three raids, and
// at most three raids while away, one an hour, the defence holding against 40 % of them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using testing::kTestNow;

// Drives the raid functions through the same call path a client uses, then compares the decoded
// reply with the records left in storage. The fixture's helpers come in two kinds: some write a
// player's state directly to set a starting point, others send a request, often with values the
// server has to ignore. Time is the base class's now_, which a test moves by hand to reach an
// expiry. Two small subclasses swap in tuned game data so that the chance of holding off a raid
// becomes certain, and a third turns on the debug backend.
constexpr int64_t kHour = 3'600'000;
// Both spans are in milliseconds, the unit of now_ and of the stored timestamps they are added to
// or taken from.
constexpr int64_t kDay = 86'400'000;

class PvpFunctionsTest : public testing::ServerTest {
 protected:
  // The two parameters exist for the subclasses below: one switches the backend to debug, the
  // other points it at a tuned copy of the game data.
  explicit PvpFunctionsTest(bool debug = false, std::string dataFolder = BURROW_DATA_DIR)
      : ServerTest(debug, std::move(dataFolder)) {}

  // A player with a name (so it is on the leaderboards) and `points`.
  Player Named(const std::string& name, int points, const std::string& country = "FR") {
    // The counter gives each player of a test its own device id, so several can live side by side
    // in one backend.
    Player p = NewPlayer("dev-" + std::to_string(++players_));
    if (!name.empty()) {
      SetState(p, kStateDisplayName, name);
      SetState(p, kStateCountry, country);
    }
    SetPoints(p, points);
    return p;
  }
  // Reads the record, changes one field and writes it back, so the rest of the record survives.
  // This touches storage alone; the leaderboard tests still send an Update to publish the points.
  void SetPoints(const Player& p, int points) {
    json::Value record = State(p, kStatePvpPlayerData);
    record["pvpPoints"] = points;
    SetState(p, kStatePvpPlayerData, record);
  }
  int Points(const Player& p) { return State(p, kStatePvpPlayerData)["pvpPoints"].get<int>(); }

  // The client's record as it writes it on the wire ("IsDefeated" first).
  static json::Value Wire(const burrow::pvp::PvpPlayerData& record) {
    return json::ParseValue(json::Dump(record));
  }
  // Builds an opponent as a client might propose it. Level 40 and the one-dweller squad are
  // deliberately unlike the low bots' own data, so a test can tell whether the server kept the
  // sent values or put in the bot's.
  static burrow::pvp::PvpPlayerData Proposal(const std::string& id, int points, int sc,
                                                    const std::string& name = "Rival", int position = 0) {
    burrow::pvp::PvpPlayerData o;
    o.playerId = id;
    o.playerName = name;
    o.pvpPoints = points;
    o.playerLevel = 40;
    o.playerMapPositionIndex = position;
    o.resources.sc = sc;
    o.squad = {{"dweller_x", 30, "weapon_gold", "armor_gold"}};
    return o;
  }
  json::Value Propose(const Player& p, const std::vector<burrow::pvp::PvpPlayerData>& opponents) {
    json::Value list = json::Value::array();
    for (const auto& o : opponents) list.push_back(Wire(o));
    return Call(p, "SetDailyPvpTargets", {{"opponents", list}});
  }
  // A stored set of the day: opponents {id, name, points}, with their victories.
  void SetTargets(const Player& p, const std::vector<std::tuple<std::string, std::string, int, int>>& opponents,
                  int64_t expiration = kTestNow + kDay) {
    json::Value list = json::Value::array();
    json::Value defeated = json::Value::array();
    for (const auto& [id, name, points, victories] : opponents) {
      json::Value o = Wire(Proposal(id, points, 400, name));
      // The stored form has no such field; which opponents are beaten is kept in the separate
      // opponentsDefeated list.
      o.erase("IsDefeated");
      o["playerLevel"] = 1;
      o["victories"] = victories;
      // The list's size before the push is the index this opponent is about to get. With two
      // opponents of which the second has victories, the size is 1 at that point and
      // opponentsDefeated becomes [1].
      if (victories > 0) defeated.push_back(static_cast<int>(list.size()));
      list.push_back(o);
    }
    SetState(p, kStatePvpTargetsData,
             {{"expirationTimestamp", expiration}, {"opponents", list}, {"opponentsDefeated", defeated}});
  }
  // Both ratings are sent as 1, which would make any raid an even match worth 16 points. A result
  // such as +24 therefore shows that the stored points were used.
  json::Value Raid(const Player& p, const std::string& target, bool won) {
    return Call(p, "ProcessPvpBattle",
                {{"pvpTargetId", target},
                 {"battleWon", won},
                 {"eloInfo", {{"smoothFactor", 400.0}, {"scoreFactor", 32.0}, {"attackerRating", 1}, {"targetRating", 1}}}});
  }
  // Apart from the points, what is sent here is false on purpose: another player's id, the name
  // Cheat, 99999 SC, map position 7, three victories and four pillages. Tests check that none of
  // it reaches the record.
  json::Value Update(const Player& p, int points) {
    burrow::pvp::PvpPlayerData sent = Proposal("someone_else", points, 99'999, "Cheat", 7);
    sent.victories = 3;
    sent.resources.pillagedCount = 4;
    return Call(p, "UpdatePvpInfo", {{"newClientPvpData", Wire(sent)}});
  }

  // ---- raids while away

  using Pillager = burrow::pvp::PvpPillagerData;
  // A bot's raid as the client reports it (1000 points, a gain of 16).
  static Pillager Raider(const std::string& id, bool didWin, int sc) { return {id, "Raider", 6, 1000, {}, didWin, sc, 16}; }
  json::Value Settle(const Player& p, const std::vector<Pillager>& raids) {
    json::Value list = json::Value::array();
    for (const Pillager& r : raids) list.push_back(json::ParseValue(json::Dump(r)));
    return Call(p, "ProcessOfflinePvpBattles", {{"pillagerData", list}});
  }
  // 1000 points, 900 SC of which our record last offered 90 to each raid, away `awayMs`.
  void Defender(const Player& p, int64_t awayMs) {
    SetWallet(p, 0, 900);
    json::Value record = State(p, kStatePvpPlayerData);
    record["pvpPoints"] = 1000;
    record["resources"]["sc"] = 90;
    SetState(p, kStatePvpPlayerData, record);
    SetState(p, kStateAppPauseTimeData, {{"pauseTime", now_ - awayMs}});
    SetState(p, "_offline", {{"lastSettledMs", now_ - awayMs}});
  }

  // One row of the tables below: how long the player was away, the raids the client reports, and
  // the points and SC expected after settling, from a start of 1000 points and 900 SC.
  struct Settlement {
    const char* name;
    int64_t awayMs;
    std::vector<Pillager> raids;
    int points;
    int sc;
  };
  // Runs each case on a new player, so no balance or settlement time carries over, and checks the
  // reply against storage as well as against the expected numbers.
  void ExpectSettlements(const std::vector<Settlement>& cases) {
    for (const Settlement& c : cases) {
      SCOPED_TRACE(c.name);
      const Player p = Named("Jo", 1000);
      Defender(p, c.awayMs);
      const auto r = Decoded<burrow::ProcessOfflinePvpBattlesResponse>(Settle(p, c.raids));
      ASSERT_TRUE(r.success);
      EXPECT_EQ(r.playerPvpData.pvpPoints, c.points);
      EXPECT_EQ(Points(p), c.points);
      EXPECT_EQ(r.sc, c.sc);
      EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], c.sc);
      // The offer is worked out anew from the balance left, in whole numbers as the server rounds
      // down: 810 × 3 is 2430, ÷ 10 is 243, ÷ 3 is 81. For 657 it is 1971, then 197, then 65.
      EXPECT_EQ(r.playerPvpData.resources.sc, c.sc * 3 / 10 / 3);
      EXPECT_EQ(r.playerPvpData.resources.pillagedCount, 0);
      // Settling moves this time to now even when no raid was due. A part of an hour is thus used
      // up, not carried into the next absence.
      EXPECT_EQ(State(p, "_offline")["lastSettledMs"], now_);

      // Settled: the same raids sent again at once change nothing.
      const json::Value record = State(p, kStatePvpPlayerData);
      // The clock has not moved since the first call, so no full hour lies between the two and no
      // raid can be due.
      EXPECT_EQ(Decoded<burrow::ProcessOfflinePvpBattlesResponse>(Settle(p, c.raids)).sc, c.sc);
      EXPECT_EQ(State(p, kStatePvpPlayerData)["pvpPoints"], record["pvpPoints"]);
    }
  }

  int players_ = 0;
};

// The repository's game data with the shelter's defence holding against `holds` percent of
// the raids while away.
struct DefenceData {
  explicit DefenceData(double holds) : data(Tuned(holds)) {}
  // Changes one number in the original file and returns it under the file's name, as the copy
  // expects its replacements. It is static since it runs before the object's own member exists.
  static std::map<std::string, json::Value> Tuned(double holds) {
    json::Value pvp = testing::GameDataCopy::Original("pvpOpponentsData");
    pvp["beAttackedConfig"]["winAttackChances"] = holds;
    return {{"pvpOpponentsData", pvp}};
  }
  testing::GameDataCopy data;
};
// The order of the bases matters: DefenceData comes first, so the copy exists when its path is
// passed on, and it is destroyed last, after the server that reads from it.
class NoDefenceTest : protected DefenceData, public PvpFunctionsTest {
 protected:
  NoDefenceTest() : DefenceData(0), PvpFunctionsTest(false, data.path()) {}
};
// At 100 the defence holds against each raid, so the outcome is as fixed as at 0 and exact numbers
// can be expected. The order of bases matters here too.
class FullDefenceTest : protected DefenceData, public PvpFunctionsTest {
 protected:
  FullDefenceTest() : DefenceData(100), PvpFunctionsTest(false, data.path()) {}
};

class DebugPvpFunctionsTest : public PvpFunctionsTest {
 protected:
  DebugPvpFunctionsTest() : PvpFunctionsTest(true) {}
};

TEST_F(PvpFunctionsTest, ANewPlayerStartsAtTheTutorialBotsPoints) {
  const Player p = NewPlayer("dev-new");
  EXPECT_EQ(Points(p), 600);
  EXPECT_EQ(Call(p, "getAllUserData")["pvpPlayerData"]["pvpPoints"], 600);
}

// The shelter is arranged in storage first, because the server builds the squad, the SC on offer
// and the level from there. The request then contradicts nearly all of it.
TEST_F(PvpFunctionsTest, TheServerWritesItsOwnRecordWhateverTheClientSends) {
  const Player p = Named("Alice", 600);
  SetWallet(p, 10, 1000);
  // A barracks with one dweller wearing the first two starting items.
  json::Value rooms = State(p, kStateZizerizProgressData);
  json::Value dwellers = State(p, kStatePlayerDwellersData);
  const json::Value items = State(p, kStateItems);
  ASSERT_GE(items.size(), 2u);
  ASSERT_GE(dwellers["dwellers"].size(), 1u);
  // A reference into the dwellers document, so the edits below land in what is saved later and its
  // uid can still be read for the checks at the end.
  json::Value& dweller = dwellers["dwellers"][0];
  dweller["weaponEquippedUID"] = items[0]["instanceId"];
  dweller["clothEquippedUID"] = items[1]["instanceId"];
  dweller["trainingLevel"] = 3;
  for (json::Value& room : rooms["modules"]) {
    if (room["uid"] == "zizeriz_module_0_1") {
      room["settingsDataUID"] = "zizeriz_module_barracks";
      room["currentLevel"] = 1;
      room["dwellersInside"] = json::Value::array({dweller["uid"]});
    } else {
      // The other rooms are emptied so that the dweller stands in one place, the barracks, and the
      // squad has exactly one member.
      room["dwellersInside"] = json::Value::array();
    }
  }
  SetState(p, kStateZizerizProgressData, rooms);
  SetState(p, kStatePlayerDwellersData, dwellers);

  const json::Value reply = Update(p, 5000);
  const auto r = Decoded<burrow::UpdatePvpInfoResponse>(reply);
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.pvpPlayerData.playerId, p.id);
  EXPECT_EQ(r.pvpPlayerData.playerName, "Alice");
  EXPECT_EQ(r.pvpPlayerData.pvpPoints, 600);  // no raise
  EXPECT_GE(r.pvpPlayerData.playerLevel, 1);  // the shelter's, not the 40 sent
  EXPECT_LT(r.pvpPlayerData.playerLevel, 40);
  EXPECT_EQ(r.pvpPlayerData.playerMapPositionIndex, 0);
  EXPECT_EQ(r.pvpPlayerData.resources.sc, 100);  // floor(0.3 × 1000 ÷ 3)
  EXPECT_EQ(r.pvpPlayerData.resources.pillagedCount, 0);
  EXPECT_EQ(r.pvpPlayerData.victories, 0);
  ASSERT_EQ(r.pvpPlayerData.squad.size(), 1u);
  EXPECT_EQ(r.pvpPlayerData.squad[0].dwellerId, dweller["uid"].get<std::string>());
  EXPECT_EQ(r.pvpPlayerData.squad[0].training, 3);
  EXPECT_EQ(r.pvpPlayerData.squad[0].weaponId, items[0]["id"].get<std::string>());
  EXPECT_EQ(r.pvpPlayerData.squad[0].armorId, items[1]["id"].get<std::string>());
  // The whole record is compared, so a field that differs between the reply and storage fails here
  // even if no line above names it.
  EXPECT_EQ(State(p, kStatePvpPlayerData), reply["pvpPlayerData"]);
  EXPECT_TRUE(log_.Contains("UpdatePvpInfo keeps 600 points, the client sent 5000"));

  // The rating row follows the record.
  const auto board = Decoded<burrow::GetPvpLeaderboardResponse>(
      Call(p, "GetPvpLeaderboard", {{"playersAroundUserCount", 5}, {"topPlayersCount", 5}}));
  ASSERT_EQ(board.topLeaderboard.size(), 1u);
  EXPECT_EQ(board.topLeaderboard[0].DisplayName, "AliceFR");
  EXPECT_EQ(board.topLeaderboard[0].StatValue, 600);
}

// A client may lower its own points by as much as one lost raid can cost and no further. 568 is
// 600 − 32 and is taken; 567 is one point too low and leaves 600. Refused points do not fail the
// call, which still replies with success and the stored value.
TEST_F(PvpFunctionsTest, SentPointsAreTakenOnlyAsTheDisconnectPenalty) {
  struct Case {
    int sent;
    int kept;
  };
  // Stored 600; one loss is at most 32 points.
  for (const Case c : {Case{584, 584}, Case{568, 568}, Case{567, 600}, Case{601, 600}, Case{-1, 600}, Case{600, 600}}) {
    const Player p = Named("Bob", 600);
    const auto r = Decoded<burrow::UpdatePvpInfoResponse>(Update(p, c.sent));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.pvpPlayerData.pvpPoints, c.kept) << c.sent;
    EXPECT_EQ(Points(p), c.kept) << c.sent;
  }
}

// With debug on, the limit of one loss and the ban on raises both fall away, but a negative number
// is still ignored and leaves the stored 600.
TEST_F(DebugPvpFunctionsTest, ADeveloperBackendTakesAnyPointsOfZeroOrMore) {
  for (const auto& [sent, kept] : std::vector<std::pair<int, int>>{{5000, 5000}, {0, 0}, {-5, 600}}) {
    const Player p = Named("Dev", 600);
    EXPECT_EQ(Decoded<burrow::UpdatePvpInfoResponse>(Update(p, sent)).pvpPlayerData.pvpPoints, kept) << sent;
  }
}

TEST_F(PvpFunctionsTest, MalformedRequestsAreRefusedAndChangeNothing) {
  const Player p = Named("Carl", 600);
  // bot_08 is a real opponent of the day, so the raids below can be refused for their shape alone
  // and not for an unknown target.
  SetTargets(p, {{"bot_08", "Eve", 1000, 0}});
  const json::Value record = State(p, kStatePvpPlayerData);
  const json::Value targets = State(p, kStatePvpTargetsData);
  const json::Value elo = {{"smoothFactor", 400}, {"scoreFactor", 32}, {"attackerRating", 600}, {"targetRating", 1000}};
  // The cases cover a missing field, an incomplete record, a string or an object where a list
  // belongs, list entries of the wrong type, a number in place of a boolean and a string in place
  // of a number.
  const std::vector<std::pair<std::string, json::Value>> cases = {
      {"UpdatePvpInfo", json::Value::object()},
      {"UpdatePvpInfo", {{"newClientPvpData", {{"playerId", "x"}}}}},
      {"SetDailyPvpTargets", {{"opponents", "bot_01"}}},
      {"SetDailyPvpTargets", {{"opponents", {1, 2}}}},
      {"ProcessPvpBattle", {{"pvpTargetId", "bot_08"}, {"battleWon", true}}},
      {"ProcessPvpBattle", {{"pvpTargetId", "bot_08"}, {"battleWon", 1}, {"eloInfo", elo}}},
      {"GetPvpLeaderboard", {{"playersAroundUserCount", "5"}, {"topPlayersCount", 5}}},
      {"ProcessOfflinePvpBattles", {{"pillagerData", {{"id", "bot_01"}}}}},
      {"ProcessOfflinePvpBattles", {{"pillagerData", {"bot_01"}}}},
  };
  for (const auto& [function, params] : cases) {
    const json::Value reply = Call(p, function, params);
    EXPECT_EQ(reply["success"], false) << function << params.dump();
    EXPECT_EQ(reply["errorCode"], "REFUSED_BAD_REQUEST") << function << params.dump();
  }
  // Compared once after all the calls, so a change made by any one of them shows up here.
  EXPECT_EQ(State(p, kStatePvpPlayerData), record);
  EXPECT_EQ(State(p, kStatePvpTargetsData), targets);
}

TEST_F(PvpFunctionsTest, ProposedOpponentsAreKeptWithinTheirBotsAndNonBotsDropped) {
  // So few points that no bot can fall in a band: any bot may stand in.
  const Player p = Named("Dana", 100);
  const std::string longName(40, 'n');
  const json::Value reply = Propose(p, {Proposal("bot_01", 10'000, 0, longName, 150),  // above the bot's range
                                        Proposal("player_real", 600, 400),           // no bot
                                        Proposal("bot_01", 700, 450),                // again
                                        Proposal("bot_02", 790, 470, "Ann", 3),      // inside
                                        Proposal("bot_tutorial", 1, 99'999)});
  const auto r = Decoded<burrow::SetDailyPvpTargetsResponse>(reply);
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.pvpTargetsData.expirationTimestamp, kTestNow + kDay);
  // Five were proposed and three stay: the account that is no bot and the second bot_01 are
  // dropped. Of a repeated bot the first entry counts, which is why bot_01 shows the limits of its
  // range and not 700 and 450.
  ASSERT_EQ(r.pvpTargetsData.opponents.size(), 3u);
  const auto& first = r.pvpTargetsData.opponents[0];
  EXPECT_EQ(first.playerId, "bot_01");
  // Values out of range are pulled to the nearest limit, not refused: 10000 points come down to
  // the upper one and 0 SC goes up to the lower one. The lower limit rounds down and the upper
  // rounds up.
  EXPECT_EQ(first.pvpPoints, 759);      // ceil(1.1 × 690)
  EXPECT_EQ(first.resources.sc, 423);   // floor(0.9 × 470)
  EXPECT_EQ(first.playerLevel, 1);      // the bot's
  EXPECT_EQ(first.playerName, std::string(32, 'n'));
  EXPECT_EQ(first.playerMapPositionIndex, 99);
  EXPECT_EQ(first.victories, 0);
  ASSERT_EQ(first.squad.size(), 2u);
  EXPECT_EQ(first.squad[0].dwellerId, "dweller_2");
  EXPECT_EQ(first.squad[0].weaponId, "weapon_US_gun02_A");
  const auto& second = r.pvpTargetsData.opponents[1];
  EXPECT_EQ(second.playerId, "bot_02");
  EXPECT_EQ(second.pvpPoints, 790);
  EXPECT_EQ(second.resources.sc, 470);
  EXPECT_EQ(second.playerName, "Ann");
  EXPECT_EQ(second.playerMapPositionIndex, 3);
  const auto& tutorial = r.pvpTargetsData.opponents[2];
  EXPECT_EQ(tutorial.pvpPoints, 540);   // floor(0.9 × 600)
  EXPECT_EQ(tutorial.resources.sc, 550);  // ceil(1.1 × 500)
  const json::Value stored = State(p, kStatePvpTargetsData);
  EXPECT_EQ(stored["opponents"], reply["pvpTargetsData"]["opponents"]);
  EXPECT_EQ(stored["opponentsDefeated"], json::Value::array());

  // Unexpired: the same set, whatever is proposed.
  now_ += kDay - 10'000;
  const json::Value again = Propose(p, {Proposal("bot_05", 890, 660)});
  EXPECT_EQ(again["pvpTargetsData"], reply["pvpTargetsData"]);
  EXPECT_EQ(State(p, kStatePvpTargetsData), stored);

  // At its expiry a new one; never more than ten opponents.
  json::Value expiring = State(p, kStatePvpTargetsData);
  // The expiry equals the present moment, which pins the boundary: a set is already over at its
  // timestamp, not one millisecond later.
  expiring["expirationTimestamp"] = now_;
  SetState(p, kStatePvpTargetsData, expiring);
  std::vector<burrow::pvp::PvpPlayerData> many;
  // Twelve different bots, bot_01 to bot_12, so the list is cut to ten by the limit and not by the
  // removal of duplicates.
  for (int i = 1; i <= 12; ++i) many.push_back(Proposal((i < 10 ? "bot_0" : "bot_") + std::to_string(i), 900, 600));
  const auto renewed = Decoded<burrow::SetDailyPvpTargetsResponse>(Propose(p, many));
  EXPECT_EQ(renewed.pvpTargetsData.opponents.size(), 10u);
  EXPECT_EQ(renewed.pvpTargetsData.expirationTimestamp, now_ + kDay);
}

// Only opponents the client's own choice could give the player stay: the filter of its level
// (1: three from 0.5–0.9 × its points, two from 0.9–1.1; none past level 30) takes bots whose
// points lie in those bands; when no bot need fall in a band, five random ones may stand in;
// the tutorial bot takes the first place while the raid tutorial runs.
TEST_F(PvpFunctionsTest, OnlyOpponentsTheClientsOwnChoiceCouldGiveStay) {
  struct Case {
    const char* name;
    int points;
    int level;
    bool tutorialDone;
    std::vector<std::pair<std::string, int>> proposed;  // bot, points
    std::vector<std::string> kept;
  };
  // At 800 points the bands are 400–720 and 720–880, so 700 and 790 fit and 1200 does not. At 760
  // they are 380–684 and 684–836, so 790 fits while 1600 and 2000 do not. An empty result is still
  // a success and is stored as an empty set.
  const std::vector<Case> cases = {
      {"in a band, and out of the bands beside them", 800, 1, true,
       {{"bot_01", 700}, {"bot_02", 790}, {"bot_10", 1200}}, {"bot_01", "bot_02"}},
      {"stand-ins when every bot may have missed the bands", 100, 1, true,
       {{"bot_05", 890}, {"bot_20", 1600}}, {"bot_05", "bot_20"}},
      {"no stand-ins while a bot must fall in a band", 760, 1, true,
       {{"bot_02", 790}, {"bot_20", 1600}}, {"bot_02"}},
      {"none left when all miss the bands a bot must fall in", 760, 1, true, {{"bot_20", 1600}, {"bot_30", 2000}}, {}},
      {"a level without a filter takes the whole pool", 760, 40, true,
       {{"bot_40", 2600}, {"bot_01", 690}}, {"bot_40", "bot_01"}},
      {"the tutorial bot while its tutorial runs", 800, 1, false, {{"bot_tutorial", 600}, {"bot_01", 700}},
       {"bot_tutorial", "bot_01"}},
      {"the tutorial bot once its tutorial is done", 800, 1, true, {{"bot_tutorial", 600}, {"bot_01", 700}}, {"bot_01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Named("Hal", c.points);
    json::Value record = State(p, kStatePvpPlayerData);
    // The filter follows the level in the stored record, so it is written before the proposal; the
    // level 40 that each proposed opponent carries has no part in it.
    record["playerLevel"] = c.level;
    SetState(p, kStatePvpPlayerData, record);
    // Left alone, a new player's raid tutorial counts as still running, which is what the case
    // with the tutorial bot in first place needs.
    if (c.tutorialDone) {
      json::Value tutorials = State(p, kStateTutorialsStatesData);
      tutorials["pvpTutorialState"] = "COMPLETED";
      SetState(p, kStateTutorialsStatesData, tutorials);
    }
    std::vector<burrow::pvp::PvpPlayerData> proposal;
    for (const auto& [id, points] : c.proposed) proposal.push_back(Proposal(id, points, 400));
    const auto r = Decoded<burrow::SetDailyPvpTargetsResponse>(Propose(p, proposal));
    ASSERT_TRUE(r.success);
    std::vector<std::string> kept;
    for (const auto& o : r.pvpTargetsData.opponents) kept.push_back(o.playerId);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(State(p, kStatePvpTargetsData)["opponents"].size(), c.kept.size());
  }
}

// At 1000 against 1200 the expected score is 1 ÷ (1 + 10^(200 ÷ 400)), about 0.24. A win gives 32
// × 0.76, rounded to 24, and a loss costs 32 × 0.24, rounded to 8. At 10 against 10 a loss of 16
// would end at −6, so the points stop at 0.
TEST_F(PvpFunctionsTest, ARaidIsRatedFromStoredPointsAndADefeatedTargetMovesNothing) {
  struct Case {
    int mine;
    int theirs;
    int victories;
    bool won;
    int after;
  };
  for (const Case c : {Case{1000, 1200, 0, true, 1024}, Case{1000, 1200, 0, false, 992}, Case{1200, 1000, 0, true, 1208},
                       Case{1200, 1000, 0, false, 1176}, Case{600, 600, 0, true, 616}, Case{1000, 1200, 2, true, 1000},
                       Case{1000, 1200, 2, false, 1000}, Case{10, 10, 0, false, 0}}) {
    const Player p = Named("Erin", c.mine);
    // The target is second in the list, so its index, 1, differs from the default 0 and a mix-up
    // of the two opponents would show.
    SetTargets(p, {{"bot_11", "Zed", 1500, 0}, {"bot_10", "Yan", c.theirs, c.victories}});
    const json::Value reply = Raid(p, "bot_10", c.won);
    const auto r = Decoded<burrow::ProcessPvpBattleResponse>(reply);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.playerPvpData.pvpPoints, c.after) << c.mine << " " << c.theirs << " " << c.won;
    EXPECT_EQ(Points(p), c.after);
    EXPECT_EQ(r.targetPvpData.playerId, "bot_10");
    // A target beaten before keeps its count, even when the raid is won again; one not yet beaten
    // goes to 1 on a win and stays at 0 on a loss.
    const int victories = c.victories > 0 ? c.victories : (c.won ? 1 : 0);
    EXPECT_EQ(r.targetPvpData.victories, victories);
    ASSERT_EQ(r.pvpTargetsData.opponents.size(), 2u);
    EXPECT_EQ(r.pvpTargetsData.opponents[1].victories, victories);
    EXPECT_EQ(State(p, kStatePvpTargetsData)["opponentsDefeated"], victories > 0 ? json::Value::array({1}) : json::Value::array());
  }
}

TEST_F(PvpFunctionsTest, ASettlementSentAgainChangesNothingAndAnExpiredSetStillSettles) {
  const Player p = Named("Finn", 1000);
  SetTargets(p, {{"bot_10", "Yan", 1200, 0}}, kTestNow - 1000);
  EXPECT_EQ(Decoded<burrow::ProcessPvpBattleResponse>(Raid(p, "bot_10", true)).playerPvpData.pvpPoints, 1024);
  const json::Value record = State(p, kStatePvpPlayerData);
  const json::Value targets = State(p, kStatePvpTargetsData);
  // Once the target is beaten, a later report of a loss is ignored just like a second win, so a
  // repeated request can neither add points nor take them back.
  for (const bool won : {true, false}) {
    EXPECT_EQ(Decoded<burrow::ProcessPvpBattleResponse>(Raid(p, "bot_10", won)).playerPvpData.pvpPoints, 1024);
  }
  EXPECT_EQ(State(p, kStatePvpPlayerData), record);
  EXPECT_EQ(State(p, kStatePvpTargetsData), targets);

  // Not one of the day's opponents: refused, nothing changed.
  const json::Value refused = Raid(p, "bot_20", true);
  EXPECT_FALSE(Decoded<burrow::ProcessPvpBattleResponse>(refused).success);
  EXPECT_EQ(refused["errorCode"], "REFUSED_NOT_FOUND");
  EXPECT_EQ(State(p, kStatePvpPlayerData), record);
}

TEST_F(PvpFunctionsTest, AWonRaidOnTheTutorialBotCompletesTheTutorial) {
  const Player p = Named("Gus", 600);
  SetTargets(p, {{"bot_tutorial", "Tut", 600, 0}});
  // A loss leaves the target open, so the second raid on the same bot still counts for both the
  // points and the tutorial.
  Raid(p, "bot_tutorial", false);
  EXPECT_EQ(State(p, kStateTutorialsStatesData)["pvpTutorialState"], "INACTIVE");
  Raid(p, "bot_tutorial", true);
  EXPECT_EQ(State(p, kStateTutorialsStatesData)["pvpTutorialState"], "COMPLETED");
  // At 584 against 600 the expected score is about 0.48, so the win gives 32 × 0.52, rounded to
  // 17, and the player ends at 601.
  EXPECT_EQ(Points(p), 600 - 16 + 17);  // a loss at 600:600, then a win at 584:600
}

TEST_F(PvpFunctionsTest, LeaderboardsRankAccountsWithTheCallersBotsAndAWindowAroundTheCaller) {
  const Player a = Named("Ann", 1500);
  const Player b = Named("Ben", 1200);
  const Player me = Named("Cat", 1000, "");
  const Player d = Named("Dan", 900);
  const Player e = Named("Eva", 500);
  const Player unnamed = Named("", 2000);
  // Each player sends its own stored points, which changes no rating but makes the server write
  // the leaderboard rows.
  for (const Player& p : {a, b, me, d, e, unnamed}) Update(p, Points(p));
  // Zoe is already beaten and must still be listed. The unnamed bot has 1300 points, so it would
  // take second place if it were let in.
  SetTargets(me, {{"bot_10", "Yan", 1100, 0}, {"bot_01", "", 1300, 0}, {"bot_08", "Zoe", 950, 1}});

  const auto board = Decoded<burrow::GetPvpLeaderboardResponse>(
      Call(me, "GetPvpLeaderboard", {{"playersAroundUserCount", 1}, {"topPlayersCount", 4}}));
  ASSERT_TRUE(board.success);
  const auto names = [](const std::vector<burrow::PlayerLeaderboardEntry>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.DisplayName + "@" + std::to_string(r.Position) + ":" + std::to_string(r.StatValue));
    return out;
  };
  // A name without a country gets "UN"; an unnamed bot and an unnamed account stay off.
  EXPECT_EQ(names(board.topLeaderboard),
            (std::vector<std::string>{"AnnFR@0:1500", "BenFR@1:1200", "YanUN@2:1100", "CatUN@3:1000"}));
  EXPECT_EQ(names(board.leaderboardAroundPlayer),
            (std::vector<std::string>{"YanUN@2:1100", "CatUN@3:1000", "ZoeUN@4:950"}));
  EXPECT_EQ(board.leaderboardAroundPlayer[1].PlayFabId, me.id);

  // Another player sees no bots of the caller's.
  const auto other = Decoded<burrow::GetPvpLeaderboardResponse>(
      Call(e, "GetPvpLeaderboard", {{"playersAroundUserCount", 2}, {"topPlayersCount", 100}}));
  // Eva is last, so the window has two rows above her and none below; it is cut short and not
  // filled up from above.
  EXPECT_EQ(names(other.leaderboardAroundPlayer),
            (std::vector<std::string>{"CatUN@2:1000", "DanFR@3:900", "EvaFR@4:500"}));
  // A count larger than the board gives the rows there are: the five named accounts.
  EXPECT_EQ(other.topLeaderboard.size(), 5u);
}

TEST_F(PvpFunctionsTest, ANameChangeRenamesTheRowAndAResetRemovesIt) {
  const Player p = Named("Hal", 800);
  Update(p, 800);
  const auto top = [&](const Player& caller) {
    return Decoded<burrow::GetPvpLeaderboardResponse>(
               Call(caller, "GetPvpLeaderboard", {{"playersAroundUserCount", 0}, {"topPlayersCount", 10}}))
        .topLeaderboard;
  };
  // The name arrives with its country ending already on it, and the row shows it as sent, without
  // the stored FR added.
  ASSERT_EQ(Call(p, "changePlayerName", {{"name", "HarryDE"}, {"hcCost", 0}})["success"], true);
  ASSERT_EQ(top(p).size(), 1u);
  EXPECT_EQ(top(p)[0].DisplayName, "HarryDE");

  // Both kinds of reset must remove the row. Ivy is created anew for each, and the count of 2
  // before the reset also shows that the previous round left nothing behind.
  for (const char* reset : {"resetProfile", "resetPlayer"}) {
    const Player q = Named("Ivy", 700);
    Update(q, 700);
    ASSERT_EQ(top(p).size(), 2u);
    EXPECT_EQ(Call(q, reset)["success"], true);
    ASSERT_EQ(top(p).size(), 1u) << reset;
    // An account without a row has no place to centre a window on, so the list is empty, though
    // Harry is still on the board.
    EXPECT_TRUE(Decoded<burrow::GetPvpLeaderboardResponse>(
                    Call(q, "GetPvpLeaderboard", {{"playersAroundUserCount", 3}, {"topPlayersCount", 0}}))
                    .leaderboardAroundPlayer.empty());
  }
}

// Each raid takes the share our record offered (90 of 900, less as the balance falls) and
// 16, 15, 15 points at 1000:1000; a repelled one takes nothing and gives 16, 15, 15.
TEST_F(NoDefenceTest, RaidsWhileAwayAreOursToDecideNotTheClients) {
  // In the day-long case the SC falls from 900 by 90, 81 and 72 to 657, since the share is taken
  // from a smaller balance each time. The raider who is no bot uses up none of the three places:
  // three of the four bot_08 raids after it still count.
  ExpectSettlements({
      {"a raid the client says was repelled", kHour, {Raider("bot_08", false, 0)}, 984, 810},
      {"a raid reported with a small plunder takes the share", kHour, {Raider("bot_08", true, 10)}, 984, 810},
      {"a raid reported with a large plunder takes the share", kHour, {Raider("bot_08", true, 5000)}, 984, 810},
      {"1.5 h away: one raid of three", kHour * 3 / 2,
       {Raider("bot_08", true, 90), Raider("bot_09", true, 90), Raider("bot_08", true, 90)}, 984, 810},
      {"a day away: three at most, a raider who is no bot dropped", kDay,
       {Raider("player_x", true, 90), Raider("bot_08", false, 0), Raider("bot_08", false, 0),
        Raider("bot_08", false, 0), Raider("bot_08", false, 0)},
       954, 657},
      {"not an hour yet: nothing", kHour - 1, {Raider("bot_08", true, 90)}, 1000, 900},
  });
}

TEST_F(FullDefenceTest, RaidsWhileAwayAreOursToDecideNotTheClients) {
  // With the defence holding, the SC stays whole whatever plunder is reported. The three gains of
  // 16, 15 and 15 lead to 1046, and the fourth raid of the day is left out.
  ExpectSettlements({
      {"a raid the client says succeeded", kHour, {Raider("bot_08", true, 500)}, 1016, 900},
      {"a repelled raid", kHour, {Raider("bot_08", false, 0)}, 1016, 900},
      {"a day away: three at most", kDay,
       {Raider("bot_08", true, 90), Raider("bot_08", true, 90), Raider("bot_08", false, 0),
        Raider("bot_08", true, 90)},
       1046, 900},
  });
}

// With the repository's tuning the defence holds against 40 % of the raids, whatever the
// client reports; a raid that succeeds costs the share and the points together.
TEST_F(PvpFunctionsTest, RaidsWhileAwaySucceedAsTheDefenceChanceDecides) {
  const Player p = Named("Jo", 1000);
  for (const bool reported : {false, true}) {
    SCOPED_TRACE(reported ? "every raid reported a success" : "every raid reported repelled");
    int succeeded = 0;
    constexpr int kRaids = 200;
    for (int i = 0; i < kRaids; ++i) {
      // The same player is used throughout, so the wallet, the points and the time away are put
      // back before each raid. Without that the second settlement would find no hour passed and
      // decide nothing.
      Defender(p, kHour);
      const auto r = Decoded<burrow::ProcessOfflinePvpBattlesResponse>(Settle(p, {Raider("bot_08", reported, 90)}));
      ASSERT_TRUE(r.success);
      // Two outcomes are possible, and each ties the SC to the points: 810 with 984, or 900 with
      // 1016. A mixed pair, such as SC taken while points are gained, fails the assertion below.
      const bool took = r.sc == 810 && r.playerPvpData.pvpPoints == 984;
      const bool held = r.sc == 900 && r.playerPvpData.pvpPoints == 1016;
      ASSERT_TRUE(took || held) << r.sc << " SC, " << r.playerPvpData.pvpPoints << " points";
      succeeded += took ? 1 : 0;
    }
    // 120 expected; 3.6 standard deviations either side.
    EXPECT_GE(succeeded, 95);
    EXPECT_LE(succeeded, 145);
  }
}

}  // namespace
}  // namespace platform
