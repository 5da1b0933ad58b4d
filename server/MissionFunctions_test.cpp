// Missions, chapters and story checkpoints on the local backend, against the repository's
// game data and server settings: chapter_0 builds a dining hall (mission_1_1), upgrades the
// command center to 2 (1_2: 400 SC, 10 HC), trains a fighter to 3 (1_3: 200 food), wins
// local_point_0_4 (1_4: a common weapon, 500 SC) and opens a crate (1_5); chapter_1 starts
// with a vault (2_1) and a move into the print shop (2_2). SC holds 2000, food 1000. The
// story reaches "build_gym" with a first gym, "command_center_level_2" with that upgrade,
// "chapter_1_collected" with the first chapter claimed, "unlock_global_location_1" with
// that location opened.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "server/ServerTestSupport.h"

namespace platform::testing {
namespace {

using burrow::ClaimChapterRewardResponse;
using burrow::ClaimMisionRewardResponse;
using burrow::PlayerDwellersDataResponse;
using burrow::PlayerMissionsDataResponse;
using burrow::PlayerProgressDataResponse;
using burrow::SimpleResponse;
using burrow::StoryProgressDataResponse;
using burrow::ZizerizProgressDataResponse;
using burrow::ZizerizUpgradeModuleCompletedResponse;

// Timestamps here are in milliseconds, so seconds are multiplied by this before they are taken
// from kTestNow.
constexpr int64_t kSecond = 1000;
// This and the three below are uids of places for rooms, not kinds of room: the kind of room
// standing in a place is its "settingsDataUID", such as "zizeriz_module_gym".
constexpr const char* kCenter = "zizeriz_module_0_0";
constexpr const char* kPrintShop = "zizeriz_module_1_0";
constexpr const char* kEmpty = "zizeriz_module_0_3";
constexpr const char* kEmpty2 = "zizeriz_module_0_4";
// The state key of the stored story, an object with the "checkpoints" and a "pending" queue of
// checkpoint uids that are reached but not yet handed to the client.
constexpr const char* kStory = "_story";

// GoogleTest builds a new fixture for each test, so every test has its own new player. The Set
// helpers write stored state directly to arrange a situation; the helpers that use Call run the
// server function under test. They hand its reply back unchecked, so that refusals can be tested
// with them as well.
class MissionFunctionsTest : public ServerTest {
 protected:
  void SetUp() override { p_ = NewPlayer("missions"); }

  // The slices a function of this family may change.
  json::Value Snapshot() {
    // The refusal tests take this before and after a call and compare the two as a whole. A slice
    // that is not in the list below can change unnoticed, so a function that starts to write
    // another slice needs that key added here.
    json::Value s = json::Value::object();
    for (const std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateItems,
                                       kStatePlayerMissionsData, kStateZizerizProgressData, std::string_view(kStory)}) {
      s[std::string(key)] = State(p_, key);
    }
    return s;
  }

  json::Value Missions() { return State(p_, kStatePlayerMissionsData); }
  // Reads the stored record anew on each call and returns a copy, so it shows what the last server
  // call saved, and editing the result stores nothing. A uid that matches no mission gives an
  // empty value.
  json::Value Mission(std::string_view uid) {
    // Kept in a local because a range-for directly over Missions()["chapters"] would, before
    // C++23, walk a temporary that is already destroyed.
    const json::Value record = Missions();
    for (const json::Value& c : record["chapters"]) {
      for (const json::Value& m : c["missions"]) {
        if (m["uid"] == uid) return m;
      }
    }
    return {};
  }
  json::Value Chapter(std::string_view uid) {
    const json::Value record = Missions();
    for (const json::Value& c : record["chapters"]) {
      if (c["uid"] == uid) return c;
    }
    return {};
  }
  // Merges the fields into the mission and writes the whole record back. Members that are not
  // named stay, while a named one is replaced entirely: passing "reward" drops the old items and
  // resources together. An unknown uid changes nothing and raises no error.
  void SetMission(std::string_view uid, const json::Value& fields) {
    json::Value record = Missions();
    for (json::Value& c : record["chapters"]) {
      for (json::Value& m : c["missions"]) {
        if (m["uid"] == uid) m.update(fields);
      }
    }
    SetState(p_, kStatePlayerMissionsData, record);
  }
  // Changes the chapter's own members only. Its missions keep their status, so a consistent
  // chapter also needs SetChapterMissions.
  void SetChapter(std::string_view uid, const json::Value& fields) {
    json::Value record = Missions();
    for (json::Value& c : record["chapters"]) {
      if (c["uid"] == uid) c.update(fields);
    }
    SetState(p_, kStatePlayerMissionsData, record);
  }
  // Every mission of a chapter set to `status`.
  void SetChapterMissions(std::string_view uid, std::string_view status) {
    json::Value record = Missions();
    for (json::Value& c : record["chapters"]) {
      if (c["uid"] != uid) continue;
      // Only the status changes: a mission can be COLLECTED here with its progress still at 0.
      for (json::Value& m : c["missions"]) m["status"] = status;
    }
    SetState(p_, kStatePlayerMissionsData, record);
  }
  // The first chapter claimed: the second current, its missions started.
  void OnSecondChapter() {
    SetChapterMissions("chapter_0", "COLLECTED");
    SetChapterMissions("chapter_1", "STARTED");
    SetChapter("chapter_0", {{"status", "COLLECTED"}});
    SetChapter("chapter_1", {{"status", "STARTED"}});
    // Read after the four writes above. A copy taken before them would put the old statuses back
    // when it is stored.
    json::Value record = Missions();
    record["current_chapter_uid"] = "chapter_1";
    SetState(p_, kStatePlayerMissionsData, record);
  }

  // Merges like SetMission: a test that gives only the kind and the level leaves "isBuilding" and
  // the timestamps of that place as they were.
  void SetRoom(std::string_view uid, const json::Value& fields) {
    json::Value rooms = State(p_, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] == uid) room.update(fields);
    }
    SetState(p_, kStateZizerizProgressData, rooms);
  }
  // A construction of `kind` from `level` that was due a while ago.
  void DueConstruction(std::string_view slot, std::string_view kind, int level) {
    // `level` is the level before the construction ends: 0 is a first build and 1 becomes 2. The
    // start lies 100 seconds back and the duration is 60, so it was due 40 seconds ago and the
    // next settlement completes it.
    SetRoom(slot, {{"settingsDataUID", kind},
                   {"currentLevel", level},
                   {"isBuilding", true},
                   {"timestampStartBuilding", kTestNow - 100 * kSecond},
                   {"buildingDuration", 60}});
  }
  // Replaces the whole value under the key without merging, so a list such as
  // "globalLocationsProgress" has to be given complete.
  void SetProgress(std::string_view key, const json::Value& value) {
    json::Value progress = State(p_, kStatePlayerProgressData);
    progress[std::string(key)] = value;
    SetState(p_, kStatePlayerProgressData, progress);
  }

  json::Value Completed(std::string_view slot) {
    return Call(p_, "regularUpUpgradeZizerizModuleCompleted", {{"module_uid", slot}, {"currentProduction", 0}});
  }
  // The list of rooms is sent empty, and due constructions are completed all the same: the
  // checkpoint test below has two of them finish through this one call.
  json::Value MarkCompleted() {
    return Call(p_, "markUpgradeZizerizModulesAsCompleted", {{"modules_uid", json::Value::array()}});
  }
  json::Value Move(std::string_view dweller, std::string_view room) {
    return Call(p_, "updateDwellerModuleData",
                {{"dweller_uid", dweller}, {"module_uid", room}, {"settings_module_uid", ""}});
  }
  // The capacities sent are the same 2000 SC and 1000 food that the shelter holds. The refusal
  // tests need other arguments and use Call directly.
  json::Value ClaimMission(std::string_view uid) {
    return Call(p_, "claimPlayerMissionReward",
                {{"mission_uid", uid}, {"max_money_capacity", 2000}, {"max_food_capacity", 1000}});
  }
  json::Value ClaimChapter(std::string_view uid) {
    return Call(p_, "claimPlayerChapterMissionsReward",
                {{"chapter_uid", uid}, {"max_money_capacity", 2000}, {"max_food_capacity", 1000}});
  }

  Player p_;
};

// ---- building and generating

TEST_F(MissionFunctionsTest, ANewPlayerStartsOnTheFirstChapterWithEveryRewardFixed) {
  const auto record = Decoded<burrow::PlayerMissionsData>(Missions());
  EXPECT_TRUE(record.first_time);
  EXPECT_EQ(record.current_chapter_uid, "chapter_0");
  // An ASSERT, because the code below indexes into the chapters and would read past the end of a
  // shorter list. The size checks on missions and reward items stop the test for the same reason.
  ASSERT_EQ(record.chapters.size(), 5u);
  for (size_t c = 0; c < record.chapters.size(); ++c) {
    const auto& chapter = record.chapters[c];
    EXPECT_EQ(chapter.status, c == 0 ? "STARTED" : "LOCKED") << chapter.uid;
    ASSERT_EQ(chapter.missions.size(), 5u) << chapter.uid;
    for (const auto& m : chapter.missions) {
      EXPECT_EQ(m.status, c == 0 ? "STARTED" : "LOCKED") << m.uid;
      EXPECT_EQ(m.objective_current_progress, 0) << m.uid;
      EXPECT_EQ(m.crate_type, "") << m.uid;
    }
  }
  const auto& first = record.chapters[0];
  EXPECT_EQ(first.display_name, "Settling In");
  EXPECT_EQ(first.missions[1].zizeriz_module_uid, "zizeriz_module_command_center");
  EXPECT_EQ(first.missions[1].zizeriz_module_level, 2);
  EXPECT_EQ(first.missions[3].local_point_uid, "local_point_0_4");
  EXPECT_EQ(record.chapters[1].missions[2].objective_required_count, 600);
  // Reward items are drawn once, when the missions are built: one catalog id each.
  ASSERT_EQ(first.reward.items.size(), 1u);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with
  // weapon_". The item of the second chapter is checked for the opposite two lines down.
  EXPECT_EQ(first.reward.items[0].rfind("weapon_", 0), 0u) << first.reward.items[0];
  ASSERT_EQ(record.chapters[1].reward.items.size(), 1u);
  EXPECT_NE(record.chapters[1].reward.items[0].rfind("weapon_", 0), 0u) << "a cloth";
  EXPECT_EQ(first.reward.resources.size(), 2u);

  // There are chapters: nothing to generate.
  const json::Value before = Missions();
  // A call with nothing to do still succeeds and says so through wasUpdated. The comparison of the
  // whole record after it also shows that the reward items were not drawn a second time.
  const auto kept = Decoded<PlayerMissionsDataResponse>(Call(p_, "generateMissionChapters"));
  EXPECT_TRUE(kept.success);
  EXPECT_FALSE(kept.wasUpdated);
  EXPECT_EQ(Missions(), before);
}

TEST_F(MissionFunctionsTest, AnAccountWithoutChaptersGetsThemBuilt) {
  SetState(p_, kStatePlayerMissionsData, {{"first_time", true}, {"current_chapter_uid", ""}, {"chapters", {}}});
  const json::Value reply = Call(p_, "generateMissionChapters");
  const auto r = Decoded<PlayerMissionsDataResponse>(reply);
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(r.wasUpdated);
  EXPECT_EQ(r.now, kTestNow);
  EXPECT_EQ(r.playerMissionsData.chapters.size(), 5u);
  EXPECT_EQ(r.playerMissionsData.current_chapter_uid, "chapter_0");
  // The reply has to carry the record exactly as it was stored, drawn items included; otherwise
  // the client would show rewards other than those paid later.
  EXPECT_EQ(reply["playerMissionsData"], Missions());
}

// ---- progress

TEST_F(MissionFunctionsTest, ARoomBuiltCompletesItsMissionAndProgressIsNeverLowered) {
  DueConstruction(kEmpty, "zizeriz_module_dinning_hall", 0);
  // One call does two things: it finishes the due construction and then counts the missions again,
  // so the reply already holds mission_1_1 at 1 of 1.
  const json::Value reply = Completed(kEmpty);
  const auto r = Decoded<ZizerizUpgradeModuleCompletedResponse>(reply);
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_TRUE(r.updatePlayerMissions);
  EXPECT_EQ(reply["playerMissionsData"], Missions());
  EXPECT_EQ(Mission("mission_1_1")["status"], "COMPLETED");
  EXPECT_EQ(Mission("mission_1_1")["objective_current_progress"], 1);
  // The command center was not touched, so the neighbouring mission, which also looks at rooms,
  // must not move.
  EXPECT_EQ(Mission("mission_1_2")["objective_current_progress"], 0);

  // Nothing new: no change reported.
  EXPECT_FALSE(Decoded<ZizerizUpgradeModuleCompletedResponse>(Completed(kEmpty)).updatePlayerMissions);
  // The room gone (rooms over the caps are removed): the mission keeps what it reached.
  SetRoom(kEmpty, {{"settingsDataUID", ""}, {"currentLevel", 0}, {"isBuilding", false}});
  // Counting the rooms now would give 0 dining halls against a stored progress of 1. The lower
  // number must not be written, and the status must not fall back from COMPLETED.
  const auto later = Decoded<ZizerizProgressDataResponse>(MarkCompleted());
  EXPECT_FALSE(later.updatePlayerMissions);
  EXPECT_EQ(Mission("mission_1_1")["status"], "COMPLETED");
  EXPECT_EQ(Mission("mission_1_1")["objective_current_progress"], 1);
}

TEST_F(MissionFunctionsTest, ARoomStillOnItsFirstConstructionIsNotBuilt) {
  // The place already names its kind, so a check of the kind alone would take this for a dining
  // hall. It started at kTestNow with 600 to go, so it is not due and its level stays 0.
  SetRoom(kEmpty, {{"settingsDataUID", "zizeriz_module_dinning_hall"},
                   {"currentLevel", 0},
                   {"isBuilding", true},
                   {"timestampStartBuilding", kTestNow},
                   {"buildingDuration", 600}});
  const auto r = Decoded<ZizerizProgressDataResponse>(MarkCompleted());
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_FALSE(r.updatePlayerMissions);
  EXPECT_EQ(Mission("mission_1_1")["status"], "STARTED");
}

TEST_F(MissionFunctionsTest, MovesCountOnlyInTheCurrentChapterAndUpToTheRequiredCount) {
  // mission_2_2 waits in a locked chapter: a move into the print shop counts for nothing.
  auto r = Decoded<PlayerDwellersDataResponse>(Move("dweller_0", kPrintShop));
  ASSERT_TRUE(r.success) << r.errorCode;
  EXPECT_FALSE(r.updatePlayerMissions);
  EXPECT_EQ(Mission("mission_2_2")["objective_current_progress"], 0);
  // Takes the dweller out of the print shop again. Otherwise the first step below would be a move
  // to the room it is already in, which counts nothing, and progress would stay at 0 instead of 1.
  Move("dweller_0", kCenter);

  OnSecondChapter();
  // A required count of 2 lets a few moves reach the cap and then go past it.
  SetMission("mission_2_2", {{"objective_required_count", 2}});
  struct Step {
    const char* room;
    int progress;
    const char* status;
    bool updated;
  };
  const Step steps[] = {
      {kPrintShop, 1, "STARTED", true},
      {kCenter, 1, "STARTED", false},  // a room of another kind
      {kPrintShop, 2, "COMPLETED", true},
      {kCenter, 2, "COMPLETED", false},
      {kPrintShop, 2, "COMPLETED", false},  // capped
      {kPrintShop, 2, "COMPLETED", false},  // already there: no move
  };
  // The steps build on each other, so their order matters. The dweller enters the print shop three
  // times: progress goes 0, 1, 2 and then stays at 2, because the third entry is over the required
  // count.
  for (const Step& s : steps) {
    const json::Value reply = Move("dweller_0", s.room);
    r = Decoded<PlayerDwellersDataResponse>(reply);
    ASSERT_TRUE(r.success) << r.errorCode;
    EXPECT_EQ(r.updatePlayerMissions, s.updated) << s.room << " " << s.progress;
    EXPECT_EQ(Mission("mission_2_2")["objective_current_progress"], s.progress) << s.room;
    EXPECT_EQ(Mission("mission_2_2")["status"], s.status) << s.room;
    // The record comes with every successful reply, also when updatePlayerMissions is false; the
    // flag only tells whether this call changed it.
    EXPECT_EQ(reply["playerMissionsData"], Missions());
  }
}

TEST_F(MissionFunctionsTest, ARefusedMoveCountsNothing) {
  OnSecondChapter();
  const json::Value before = Snapshot();
  // The snapshot holds the missions, the story and the rooms, so a count made before the target
  // room was checked would show up in the comparison.
  const auto r = Decoded<PlayerDwellersDataResponse>(Move("dweller_0", kEmpty));  // no room there
  EXPECT_EQ(r.errorCode, "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), before);
}

// ---- claims

TEST_F(MissionFunctionsTest, AMissionClaimPaysWithinTheCapacityButHardCurrencyInFull) {
  // HC is the first amount and SC the second. The claim adds 400 SC to 1800, which would make
  // 2200; it is cut to 2000, the other 200 are lost and the claim still succeeds. HC simply goes
  // from 100 to 110.
  SetWallet(p_, 100, 1800);  // SC holds 2000
  SetMission("mission_1_2", {{"status", "COMPLETED"}, {"objective_current_progress", 1}});
  const json::Value reply = ClaimMission("mission_1_2");  // 400 SC, 10 HC
  const auto r = Decoded<ClaimMisionRewardResponse>(reply);
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.sc, 2000);
  EXPECT_EQ(r.hc, 110);
  EXPECT_EQ(State(p_, kStateVirtualCurrency), json::Value({{"HC", 110}, {"SC", 2000}}));
  EXPECT_EQ(r.now, kTestNow);
  EXPECT_TRUE(r.newPlayerItems.empty());
  // mission_1_1 is still STARTED at this point, so the next mission is the one that follows the
  // claimed one, not the first open one of the chapter.
  EXPECT_EQ(r.nextMission, "mission_1_3");
  EXPECT_FALSE(r.chapterWasCompleted);
  EXPECT_EQ(Mission("mission_1_2")["status"], "COLLECTED");
  EXPECT_FALSE(r.playerMissionsData.first_time);  // the walkthrough ends with the first claim
  EXPECT_EQ(reply["playerMissionsData"], Missions());

  // Claimed once only.
  const json::Value before = Snapshot();
  // The first claim left the mission COLLECTED, and a claim needs COMPLETED. The snapshot then
  // proves that the second call paid nothing.
  EXPECT_EQ(Decoded<ClaimMisionRewardResponse>(ClaimMission("mission_1_2")).error, "REFUSED_NOT_READY");
  EXPECT_EQ(Snapshot(), before);
}

// Gunpowder is credited by the server only; the reply carries the total for the client's counter.
TEST_F(MissionFunctionsTest, ClaimRepliesCarryTheGunpowderTotal) {
  SetProgress("gunpowderAmount", 40);
  // The configured reward of 200 food is replaced by 25 gunpowder alone. With the 40 already there
  // the total is 65, and the reply gives that total, not the 25 that were added.
  SetMission("mission_1_3", {{"status", "COMPLETED"},
                             {"objective_current_progress", 1},
                             {"reward", {{"items", json::Value::array()},
                                         {"resources", json::Value::array({{{"resource_id", "GUNPOWDER"},
                                                                            {"amount", 25}}})}}}});
  const auto r = Decoded<ClaimMisionRewardResponse>(ClaimMission("mission_1_3"));
  ASSERT_TRUE(r.success) << r.error;
  ASSERT_TRUE(r.gunpowder.has_value());
  EXPECT_EQ(*r.gunpowder, 65);
  EXPECT_EQ(State(p_, kStatePlayerProgressData)["gunpowderAmount"], 65);
}

TEST_F(MissionFunctionsTest, AMissionClaimGivesItsItemsAndFoodUpToTheCapacity) {
  // 900 and the reward of 200 would make 1100, so the claim stops at 1000.
  SetProgress("foodAmount", 900);  // food holds 1000
  SetMission("mission_1_3", {{"status", "COMPLETED"}, {"objective_current_progress", 1}});
  auto r = Decoded<ClaimMisionRewardResponse>(ClaimMission("mission_1_3"));  // 200 food
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.food, 1000);
  EXPECT_EQ(State(p_, kStatePlayerProgressData)["foodAmount"], 1000);

  // The weapon was drawn when the missions were built, so its id cannot be written into the test.
  // It is read from the stored mission, and the claim must give exactly this one.
  const std::string itemId = Mission("mission_1_4")["reward"]["items"][0];
  SetMission("mission_1_4", {{"status", "COMPLETED"}, {"objective_current_progress", 1}});
  const size_t owned = State(p_, kStateItems).size();
  r = Decoded<ClaimMisionRewardResponse>(ClaimMission("mission_1_4"));
  ASSERT_TRUE(r.success) << r.error;
  ASSERT_EQ(r.newPlayerItems.size(), 1u);
  EXPECT_EQ(r.newPlayerItems[0].itemId, itemId);
  EXPECT_EQ(r.newPlayerItems[0].durability, 5);
  EXPECT_FALSE(r.newPlayerItems[0].isAtBackpack);
  const json::Value items = State(p_, kStateItems);
  ASSERT_EQ(items.size(), owned + 1);
  // The new item is appended at the end of the stored list, and the reply names the same instance,
  // so the client can refer to it without loading its items again.
  EXPECT_EQ(items.back()["instanceId"], r.newPlayerItems[0].instanceId);
  EXPECT_EQ(items.back()["character_equipped"], "");
  EXPECT_EQ(items.back()["type"], "weapon");
  // After 1_4 comes 1_5; the earlier ones are collected or waiting.
  EXPECT_EQ(r.nextMission, "mission_1_5");
}

TEST_F(MissionFunctionsTest, RefusedClaimsChangeNothing) {
  // Its status alone would allow a claim. It is refused because its chapter is not the current
  // one, and it must be set before the snapshot to be part of the comparison.
  SetMission("mission_3_1", {{"status", "COMPLETED"}, {"objective_current_progress", 1}});  // a later chapter
  const json::Value before = Snapshot();
  struct Case {
    json::Value args;
    const char* error;
  };
  // An open mission of the current chapter is "not ready"; a mission of another chapter and an
  // unknown uid are both "not found". The last case names mission_1_1, which the first case shows
  // as not ready, yet it is a bad request: the types of the arguments are checked before the
  // mission's state.
  const Case cases[] = {
      {{{"mission_uid", "mission_1_1"}, {"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_NOT_READY"},
      {{{"mission_uid", "mission_3_1"}, {"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_NOT_FOUND"},
      {{{"mission_uid", "no_such"}, {"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_NOT_FOUND"},
      {{{"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_BAD_REQUEST"},
      {{{"mission_uid", "mission_1_1"}, {"max_money_capacity", "2000"}, {"max_food_capacity", 0}},
       "REFUSED_BAD_REQUEST"},
  };
  for (const Case& c : cases) {
    const auto r = Decoded<ClaimMisionRewardResponse>(Call(p_, "claimPlayerMissionReward", c.args));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, c.error) << c.args.dump();
  }
  // The same order holds for chapters: chapter_0 has open missions and is not ready, but without
  // the food capacity the call is refused as a bad request first.
  const Case chapters[] = {
      {{{"chapter_uid", "chapter_0"}, {"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_NOT_READY"},
      {{{"chapter_uid", "chapter_1"}, {"max_money_capacity", 0}, {"max_food_capacity", 0}}, "REFUSED_NOT_FOUND"},
      {{{"chapter_uid", "chapter_0"}, {"max_money_capacity", 0}}, "REFUSED_BAD_REQUEST"},
  };
  for (const Case& c : chapters) {
    const auto r = Decoded<ClaimChapterRewardResponse>(Call(p_, "claimPlayerChapterMissionsReward", c.args));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, c.error) << c.args.dump();
    EXPECT_FALSE(r.storyProgressUpdated);
  }
  // One comparison after both loops covers all the refusals above, so a failure here does not tell
  // which case changed something.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MissionFunctionsTest, TheLastClaimCompletesTheChapterWhoseClaimStartsTheNext) {
  // The whole chapter goes first and mission_1_5 second. The other way round, mission_1_5 would
  // end up COLLECTED and its claim would be refused.
  SetChapterMissions("chapter_0", "COLLECTED");
  SetMission("mission_1_5", {{"status", "COMPLETED"}, {"objective_current_progress", 1}});
  SetRoom(kEmpty, {{"settingsDataUID", "zizeriz_module_vault"}, {"currentLevel", 1}});  // chapter_1's first goal
  const auto last = Decoded<ClaimMisionRewardResponse>(ClaimMission("mission_1_5"));
  ASSERT_TRUE(last.success) << last.error;
  EXPECT_EQ(last.nextMission, "");
  EXPECT_TRUE(last.chapterWasCompleted);
  EXPECT_EQ(Chapter("chapter_0")["status"], "COMPLETED");
  EXPECT_EQ(Missions()["current_chapter_uid"], "chapter_0");  // until its reward is claimed
  // The vault already stands, but progress is counted in the current chapter only, so the mission
  // stays LOCKED until the chapter claim below.
  EXPECT_EQ(Mission("mission_2_1")["status"], "LOCKED");

  // Emptied so that the balances afterwards are the chapter's reward alone, whatever the mission
  // claim paid. The 1000 SC also stay below the capacity of 2000 and arrive uncut.
  SetWallet(p_, 0, 0);
  const std::string itemId = Chapter("chapter_0")["reward"]["items"][0];
  const json::Value reply = ClaimChapter("chapter_0");  // 1000 SC, 25 HC, a weapon
  const auto r = Decoded<ClaimChapterRewardResponse>(reply);
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.sc, 1000);
  EXPECT_EQ(r.hc, 25);
  ASSERT_EQ(r.newPlayerItems.size(), 1u);
  EXPECT_EQ(r.newPlayerItems[0].itemId, itemId);
  EXPECT_EQ(r.newPlayerItems[0].durability, 5);
  EXPECT_EQ(r.playerMissionsData.current_chapter_uid, "chapter_1");
  EXPECT_EQ(Chapter("chapter_0")["status"], "COLLECTED");
  EXPECT_EQ(Chapter("chapter_1")["status"], "STARTED");
  // The new chapter's missions are started, and those the shelter already meets are done.
  EXPECT_EQ(Mission("mission_2_1")["status"], "COMPLETED");
  EXPECT_EQ(Mission("mission_2_1")["objective_current_progress"], 1);
  EXPECT_EQ(Mission("mission_2_2")["status"], "STARTED");
  EXPECT_EQ(Chapter("chapter_2")["status"], "LOCKED");
  EXPECT_EQ(reply["playerMissionsData"], Missions());
  // The chapter's checkpoint comes with this reply.
  EXPECT_TRUE(r.storyProgressUpdated);
  EXPECT_EQ(r.storyCheckpointUid, "chapter_1_collected");
  // The reply carries the whole story with all seven checkpoints, not just the one handed over.
  EXPECT_EQ(r.storyProgressData.checkpoints.size(), 7u);

  // Claimed twice: it is no longer the current chapter.
  const json::Value before = Snapshot();
  const auto again = Decoded<ClaimChapterRewardResponse>(ClaimChapter("chapter_0"));
  EXPECT_EQ(again.error, "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MissionFunctionsTest, TheLastChapterClaimedLeavesNoCurrentChapter) {
  // Everything is set to COLLECTED first, and then the last of the five chapters is put back to
  // COMPLETED and made current, which is the state just before the final claim.
  json::Value record = Missions();
  for (json::Value& c : record["chapters"]) {
    c["status"] = "COLLECTED";
    for (json::Value& m : c["missions"]) m["status"] = "COLLECTED";
  }
  record["chapters"].back()["status"] = "COMPLETED";
  record["current_chapter_uid"] = "chapter_4";
  SetState(p_, kStatePlayerMissionsData, record);
  const auto r = Decoded<ClaimChapterRewardResponse>(ClaimChapter("chapter_4"));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.playerMissionsData.current_chapter_uid, "");
  EXPECT_EQ(Chapter("chapter_4")["status"], "COLLECTED");
  EXPECT_FALSE(r.storyProgressUpdated);  // no checkpoint for this chapter
  // With no current chapter left, a repeated claim is "not found", the same answer as for any
  // chapter that is not current.
  EXPECT_EQ(Decoded<ClaimChapterRewardResponse>(ClaimChapter("chapter_4")).error, "REFUSED_NOT_FOUND");
}

// ---- the story

TEST_F(MissionFunctionsTest, TheStoryListsEveryConfiguredCheckpoint) {
  const auto r = Decoded<StoryProgressDataResponse>(Call(p_, "generateStoryProgressData"));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.now, kTestNow);
  ASSERT_EQ(r.storyProgressData.checkpoints.size(), 7u);
  const auto& first = r.storyProgressData.checkpoints[0];
  EXPECT_EQ(first.uid, "first_time_back_zizeriz");
  EXPECT_EQ(first.moment, "BATTLE");
  EXPECT_EQ(first.mission_uid, "");
  ASSERT_EQ(first.dialogs.size(), 2u);
  EXPECT_EQ(first.dialogs[0].uid_dialog, "story_first_time_back_zizeriz_01");
  EXPECT_EQ(first.dialogs[0].uid_character, "dweller_0");
  for (const auto& c : r.storyProgressData.checkpoints) EXPECT_FALSE(c.reached) << c.uid;
  const json::Value story = State(p_, kStory);
  EXPECT_EQ(story["checkpoints"].size(), 7u);
  EXPECT_EQ(story["pending"], json::Value::array());
}

// A stored story off the settings in any way is put right by the next reply that carries the
// story; one that is right stays as it is.
TEST_F(MissionFunctionsTest, AStoredStoryOffTheSettingsIsPutRightByTheNextReply) {
  // This call stores the story, which gives the test a correct copy to start from.
  ASSERT_TRUE(Decoded<StoryProgressDataResponse>(Call(p_, "generateStoryProgressData")).success);
  json::Value right = State(p_, kStory);
  ASSERT_EQ(right["checkpoints"].size(), 7u);
  // One checkpoint is marked as reached at time 5, so that a repair which simply built the story
  // anew, and lost what the player had reached, would fail the cases below.
  right["checkpoints"][1]["reached"] = true;
  right["checkpoints"][1]["reachedMs"] = 5;
  // Each change is made on its own copy of `right`, so the cases do not add up.
  const auto off = [&](auto change) {
    json::Value story = right;
    change(story);
    return story;
  };
  // What is expected when "reached" is stored as the number 1: it is not taken for true but
  // becomes false, while the time of 5 stays. A time of 5.5, by contrast, is brought back to 5 and
  // the checkpoint stays reached.
  const json::Value unreached = off([](json::Value& s) { s["checkpoints"][1]["reached"] = false; });
  struct Case {
    const char* what;
    json::Value stored;
    // A reference to `right` or `unreached`, so both must outlive the table and must not be
    // changed once it is built.
    const json::Value& expected;
  } cases[] = {
      {"right", right, right},
      {"an unknown uid pending", off([](json::Value& s) { s["pending"] = {"gone"}; }), right},
      {"a time as a fraction", off([](json::Value& s) { s["checkpoints"][1]["reachedMs"] = 5.5; }), right},
      {"reached as a number", off([](json::Value& s) { s["checkpoints"][1]["reached"] = 1; }), unreached},
      {"a member more", off([](json::Value& s) { s["checkpoints"][0]["note"] = "x"; }), right},
      {"two swapped", off([](json::Value& s) { std::swap(s["checkpoints"][0], s["checkpoints"][1]); }), right},
      {"one missing", off([](json::Value& s) { s["checkpoints"].erase(6); }), right},
      {"a checkpoint unknown", off([](json::Value& s) { s["checkpoints"].push_back({{"uid", "gone"}}); }), right},
      {"a member more at the top", off([](json::Value& s) { s["extra"] = 1; }), right},
  };
  for (const Case& c : cases) {
    SetState(p_, kStory, c.stored);
    // Removing 0 food is used because its reply carries the story, and that is what triggers the
    // repair. Putting the story right is not progress, hence storyProgressUpdated stays false.
    const auto food = Decoded<PlayerProgressDataResponse>(Call(p_, "removeFood", {{"amount", 0}}));
    ASSERT_TRUE(food.success) << c.what;
    EXPECT_FALSE(food.storyProgressUpdated) << c.what;
    // Compared as text, because 5 and 5.0 are equal as JSON numbers but differ when written out.
    EXPECT_EQ(State(p_, kStory).dump(), c.expected.dump()) << c.what;
    ASSERT_EQ(food.storyProgressData.checkpoints.size(), 7u) << c.what;
    EXPECT_EQ(food.storyProgressData.checkpoints[1].reached, c.expected["checkpoints"][1]["reached"].get<bool>())
        << c.what;
  }
}

TEST_F(MissionFunctionsTest, ACheckpointIsReachedOnceAndDeliveredOnceByADeliveringReply) {
  // Both constructions complete in one settlement; the story waits for a reply that hands it on.
  SetProgress("constructorsUnlocked", 2);
  // The command center goes from 1 to 2 and the gym from 0 to 1, each of which reaches a
  // checkpoint of its own.
  DueConstruction(kCenter, "zizeriz_module_command_center", 1);
  DueConstruction(kEmpty2, "zizeriz_module_gym", 0);
  const auto marked = Decoded<ZizerizProgressDataResponse>(MarkCompleted());
  ASSERT_TRUE(marked.success) << marked.error;
  EXPECT_FALSE(marked.storyProgressUpdated);
  EXPECT_EQ(marked.storyCheckpointUid, "");
  EXPECT_TRUE(marked.updatePlayerMissions);  // mission_1_2: the command center at 2
  EXPECT_EQ(Mission("mission_1_2")["status"], "COMPLETED");
  int reached = 0;
  // Both checkpoints are already marked as reached in a reply that announces none: reaching one
  // and handing it to the client are separate steps, joined by the "pending" queue.
  for (const auto& c : marked.storyProgressData.checkpoints) reached += c.reached ? 1 : 0;
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(State(p_, kStory)["pending"], json::Value({"command_center_level_2", "build_gym"}));

  // A reply with story fields that does not deliver leaves the queue.
  const auto food = Decoded<PlayerProgressDataResponse>(Call(p_, "removeFood", {{"amount", 0}}));
  EXPECT_FALSE(food.storyProgressUpdated);
  EXPECT_EQ(food.storyProgressData.checkpoints.size(), 7u);
  EXPECT_EQ(State(p_, kStory)["pending"].size(), 2u);

  // Delivering replies hand them over one at a time, oldest first.
  for (const char* expected : {"command_center_level_2", "build_gym", ""}) {
    // Nothing is left to build in the center, and the call still hands over a checkpoint from the
    // queue. Three calls for two entries: the last finds the queue empty and reports no update and
    // an empty uid.
    const auto r = Decoded<ZizerizUpgradeModuleCompletedResponse>(Completed(kCenter));
    ASSERT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.storyProgressUpdated, *expected != '\0') << expected;
    EXPECT_EQ(r.storyCheckpointUid, expected);
  }

  // Reached once: a second gym finished later reaches nothing new.
  DueConstruction(kEmpty, "zizeriz_module_gym", 0);
  // This reply would deliver, so a second entry for "build_gym" would be seen here. The reached
  // mark on the checkpoint keeps it from being queued again.
  const auto second = Decoded<ZizerizUpgradeModuleCompletedResponse>(Completed(kEmpty));
  ASSERT_TRUE(second.success) << second.error;
  EXPECT_FALSE(second.storyProgressUpdated);
  EXPECT_EQ(State(p_, kStory)["pending"], json::Value::array());
}

TEST_F(MissionFunctionsTest, AnUpgradeBoughtAtOnceHandsItsCheckpointOver) {
  SetWallet(p_, 1000, 0);
  const auto r = Decoded<ZizerizProgressDataResponse>(
      Call(p_, "instantUpgradeZizerizModule", {{"module_uid", kCenter}, {"cost", 0}, {"currentProduction", 0}}));
  ASSERT_TRUE(r.success) << r.error;
  // Reached and handed over in the same reply, since this function delivers; the client needs no
  // further call to learn of it.
  EXPECT_TRUE(r.storyProgressUpdated);
  EXPECT_EQ(r.storyCheckpointUid, "command_center_level_2");
  EXPECT_TRUE(r.updatePlayerMissions);
}

TEST_F(MissionFunctionsTest, UnlockingALocationHandsItsCheckpointOver) {
  // The list holds the first location only, so global_location_1 has no entry yet when it is
  // unlocked.
  SetProgress("globalLocationsProgress", {{{"uid", "global_location_0"},
                                           {"mainProgressAmount", 3},
                                           {"mainProgressCompleted", false},
                                           {"isEvent", false},
                                           {"eventStarted", false},
                                           {"eventTimestampStart", 0},
                                           {"eventDuration", 0},
                                           {"eventFinished", false},
                                           {"isLocked", false}}});
  const json::Value args = {{"global_location_uid", "global_location_1"}};
  const auto r = Decoded<PlayerProgressDataResponse>(Call(p_, "unlockGlobalLocation", args));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_TRUE(r.storyProgressUpdated);
  EXPECT_EQ(r.storyCheckpointUid, "unlock_global_location_1");
  // Open already: nothing more.
  const auto again = Decoded<PlayerProgressDataResponse>(Call(p_, "unlockGlobalLocation", args));
  // Unlocking an open location is a success that changes nothing, not a refusal, so a client may
  // repeat the call.
  ASSERT_TRUE(again.success) << again.error;
  EXPECT_FALSE(again.storyProgressUpdated);
}

// ---- fragments

TEST_F(MissionFunctionsTest, FragmentsAreCompletedOnlyWhenTheServerCountsEnough) {
  SetProgress("fragmentsAmount", 9);  // 10 needed
  const json::Value before = Snapshot();
  EXPECT_EQ(Decoded<SimpleResponse>(Call(p_, "markFragmentsAsCompleted")).errorCode, "REFUSED_NOT_READY");
  EXPECT_EQ(Snapshot(), before);

  SetProgress("fragmentsAmount", 10);
  // The second round calls with the flag already set: it must succeed again and leave the flag
  // true.
  for (int repeat = 0; repeat < 2; ++repeat) {
    const auto r = Decoded<SimpleResponse>(Call(p_, "markFragmentsAsCompleted"));
    EXPECT_TRUE(r.success) << r.errorCode;
    EXPECT_EQ(State(p_, kStatePlayerProgressData)["fragmentsWereCompleted"], true);
  }
}

}  // namespace
}  // namespace platform::testing
