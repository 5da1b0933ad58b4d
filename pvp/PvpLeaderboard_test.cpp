/*
 * Checks how PvP leaderboard rows are merged and how the request for them behaves. The first two
 * tests call PVPManager::MergeLeaderboards directly with hand-made rows. The rest go through a
 * fixture whose cloud gives a canned reply, so a request runs from GetLeaderboards through Run()
 * to the callback. Ranks() flattens a list to one string, which lets a single comparison cover
 * order, positions and points together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "pvp/PvpTestBed.h"

namespace burrow {
namespace {

using Row = ::burrow::PlayerLeaderboardEntry;
using Entry = pvp::PlayerLeaderboardEntry;

// "id:position:points" per entry, in list order.
std::string Ranks(const std::vector<Entry>& list) {
  // The separator goes in front of each entry except the first, so an empty list gives an empty
  // string and no string ends in a space.
  std::string out;
  for (const Entry& e : list) {
    out += (out.empty() ? "" : " ") + e.PlayFabId + ":" + std::to_string(e.Position) + ":" + std::to_string(e.pvpPoints);
  }
  return out;
}

// The around list is renumbered upward from its first row's rank. With an unnamed row dropped from
// 9, 10, 11, 12, the last row moves from 12 to 11. A player who comes last swaps with the row
// above but keeps their own points, so P:10:100 stands over Y:11:110 and that list is not strictly
// sorted by points.
TEST(PvpLeaderboardMerge, RanksAndRenumbersBothLists) {
  // Shared by the cases that vary something else. It holds three rows, so a topCount of 2 also
  // shows that the top list is cut to the count asked for.
  const std::vector<Row> top = {{"Ann", "A", 0, 500}, {"Bob", "B", 1, 400}, {"Cy", "C", 2, 300}};
  struct Case {
    const char* name;
    std::vector<Row> top;
    std::vector<Row> around;
    int topCount;
    const char* topRanks;
    const char* aroundRanks;
  } cases[] = {
      {"player in the middle: the around rows keep the server's ranks", top,
       {{"Xa", "X", 9, 120}, {"Pa", "P", 10, 110}, {"Ya", "Y", 11, 100}}, 3, "A:0:500 B:1:400 C:2:300",
       "X:9:120 P:10:110 Y:11:100"},
      {"player last: changes place with the row above", top,
       {{"Xa", "X", 9, 120}, {"Ya", "Y", 10, 110}, {"Pa", "P", 11, 100}}, 3, "A:0:500 B:1:400 C:2:300",
       "X:9:120 P:10:100 Y:11:110"},
      {"an empty name is dropped and the ranks close over it",
       {{"Ann", "A", 0, 500}, {"", "E", 1, 450}, {"Bob", "B", 2, 400}, {"Cy", "C", 3, 300}},
       {{"Xa", "X", 9, 120}, {"Pa", "P", 10, 110}, {"", "Z", 11, 105}, {"Ya", "Y", 12, 100}}, 3,
       "A:0:500 B:1:400 C:2:300", "X:9:120 P:10:110 Y:11:100"},
      {"equal points rank by id", {{"Bob", "B", 0, 400}, {"Ann", "A", 1, 400}}, {}, 2, "A:0:400 B:1:400", ""},
      {"near the top: plain ranks and the around rows overlap the top", top,
       {{"Bob", "B", 1, 400}, {"Cy", "C", 2, 300}, {"Pa", "P", 3, 250}, {"Ya", "Y", 4, 200}}, 3,
       "A:0:500 B:1:400 C:2:300", "B:1:400 C:2:300 P:3:250 Y:4:200"},
      {"no rows around the player: no renumbering past the top", top, {}, 2, "A:0:500 B:1:400", ""},
      {"the player alone around: nobody to change with", top, {{"Pa", "P", 20, 50}}, 3, "A:0:500 B:1:400 C:2:300",
       "P:20:50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start with a stale row, so a merge that appended instead of replacing would
    // fail every case, including those that expect an empty list.
    std::vector<Entry> outTop{{"old", "old", 0, 0}}, outAround{{"old", "old", 0, 0}};
    PVPManager::MergeLeaderboards(c.top, c.around, c.topCount, "P", outTop, outAround);
    EXPECT_EQ(Ranks(outTop), c.topRanks);
    EXPECT_EQ(Ranks(outAround), c.aroundRanks);
  }
}

// The player P arrives last and is swapped to the front, so each name must travel with its id. The
// names must also come through whole, with their last two letters.
TEST(PvpLeaderboardMerge, KeepsNamesWithTheirRows) {
  std::vector<Entry> top, around;
  PVPManager::MergeLeaderboards({{"AnnUS", "A", 0, 500}}, {{"XavUS", "X", 9, 120}, {"PatDE", "P", 10, 100}}, 1, "P",
                                top, around);
  // Stops the test here on a wrong size, since the next lines index the list.
  ASSERT_EQ(around.size(), 2u);
  EXPECT_EQ(around[0].DisplayName, "PatDE");
  EXPECT_EQ(around[1].DisplayName, "XavUS");
}

class PvpLeaderboardRequest : public testing::PvpTestBed {
 protected:
  // The two counts differ so that a request with them swapped would be noticed. The profile id
  // must equal the PlayFabId of one around row in the reply, because that is how the merge finds
  // the player. That row comes last here, at 8 with 110 points, so the delivered list reads
  // P:7:110 X:8:120.
  PvpLeaderboardRequest() {
    TitleData::pvpOpponentsData.topPlayersLeaderboardCount = 3;
    TitleData::pvpOpponentsData.matchmakingAroundPlayerCount = 4;
    PlayerProfile::id = "P";
    StartThePlayerData();
    cloud->Answer("GetPvpLeaderboard", R"({"success":true,"errorCode":"",
      "topLeaderboard":[{"DisplayName":"AnnUS","PlayFabId":"A","Position":0,"StatValue":500},
                        {"DisplayName":"BobUS","PlayFabId":"B","Position":1,"StatValue":400},
                        {"DisplayName":"CyUS","PlayFabId":"C","Position":2,"StatValue":300}],
      "leaderboardAroundPlayer":[{"DisplayName":"XavUS","PlayFabId":"X","Position":7,"StatValue":120},
                                 {"DisplayName":"PatUS","PlayFabId":"P","Position":8,"StatValue":110}]})");
  }
};

// Follows one request through its whole life: sent, held, answered, delivered, and then free to be
// made again.
TEST_F(PvpLeaderboardRequest, AsksWithTheTitleCountsAndDeliversOnceWhileInFlight) {
  std::vector<std::string> delivered;
  // Makes a callback that logs its own label with both lists, so the log tells which request was
  // answered.
  const auto record = [&](const char* who) {
    return [&delivered, who](std::vector<Entry>& top, std::vector<Entry>& around) {
      delivered.push_back(std::string(who) + " " + Ranks(top) + " | " + Ranks(around));
    };
  };
  // Holding the reply keeps the first request open while the second is made. Without it there
  // would be no in-flight state to look at.
  cloud->hold = true;
  pvp->GetLeaderboards(record("first"));
  pvp->GetLeaderboards(record("second"));  // in flight: dropped
  Run();
  EXPECT_TRUE(pvp->IsFetchingLeaderboards());
  ASSERT_EQ(Sent("GetPvpLeaderboard").size(), 1u);
  EXPECT_EQ(Sent("GetPvpLeaderboard")[0]["playersAroundUserCount"], 4);
  EXPECT_EQ(Sent("GetPvpLeaderboard")[0]["topPlayersCount"], 3);
  // The hold is lifted before the release, so the later "again" request is answered without
  // another Release().
  cloud->hold = false;
  cloud->Release();
  Run();
  // Comparing the whole log also proves that the dropped request's callback was not run later with
  // the same reply.
  EXPECT_EQ(delivered, std::vector<std::string>{"first A:0:500 B:1:400 C:2:300 | P:7:110 X:8:120"});
  // The manager keeps the same merged lists it handed to the callback.
  EXPECT_EQ(Ranks(pvp->leaderboardTopPlayers), "A:0:500 B:1:400 C:2:300");
  EXPECT_EQ(Ranks(pvp->leaderboardAroundPlayer), "P:7:110 X:8:120");
  EXPECT_FALSE(pvp->IsFetchingLeaderboards());
  // A finished fetch must not block the next one, so this one is sent and delivered as the second
  // log entry.
  pvp->GetLeaderboards(record("again"));
  Run();
  EXPECT_EQ(delivered.size(), 2u);
}

// The fetch still counts as under way while its callback runs. A callback that asks again
// therefore cannot start an endless chain of requests.
TEST_F(PvpLeaderboardRequest, ARequestFromInsideTheCallbackIsDropped) {
  int calls = 0;
  pvp->GetLeaderboards([&](std::vector<Entry>&, std::vector<Entry>&) {
    ++calls;
    pvp->GetLeaderboards([&](std::vector<Entry>&, std::vector<Entry>&) { ++calls; });
  });
  // The second Run() gives a nested request time to be answered, had it been accepted. Both
  // callbacks raise the same counter, so 1 means the inner one never ran.
  Run();
  Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Sent("GetPvpLeaderboard").size(), 1u);
}

TEST_F(PvpLeaderboardRequest, ARefusedReplyCallsNothingAndALaterOpeningAsksAgain) {
  // Removes the fixture's successful reply so that the refusal is the one given.
  cloud->replies.clear();
  cloud->Answer("GetPvpLeaderboard", R"({"success":false,"errorCode":"NOPE"})");
  int ok = 0, failed = 0;
  // The service reports a refusal as a failed call: neither callback runs.
  pvp->GetPvpLeaderboard([&](std::vector<Entry>&, std::vector<Entry>&) { ++ok; }, [&] { ++failed; });
  Run();
  // Both counters can only grow, so a sum of zero means that neither callback ran.
  EXPECT_EQ(ok + failed, 0);
  EXPECT_FALSE(pvp->IsFetchingLeaderboards());
  // The refusal must clear the in-flight state even though no callback ran. Otherwise this call
  // would be dropped and the count of sent requests would stay at 1.
  pvp->GetLeaderboards([&](std::vector<Entry>&, std::vector<Entry>&) { ++ok; });
  Run();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Sent("GetPvpLeaderboard").size(), 2u);
}

}  // namespace
}  // namespace burrow
