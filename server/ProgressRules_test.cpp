// The mission and story rules on values: building the missions from the title data, the
// state-based progress, raises that never go down, and the story's queue.

#include "server/ProgressRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace platform::server {
namespace {

// Parsing runs with exceptions off, so malformed JSON comes back as a discarded value instead of
// throwing. The stream check is an EXPECT because ASSERT cannot be used in a function that returns
// a value; a missing file is therefore reported here, but the test goes on.
json::Value ReadData(const std::string& path) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/" + path);
  EXPECT_TRUE(in.good()) << path;
  return json::Value::parse(in, nullptr, false);
}

// The rarity travels as JSON text inside customData, not as a field of the item, so a rule that
// draws by rarity has to parse that string first.
CatalogItem Item(std::string id, std::string itemClass, int rarity) {
  CatalogItem item;
  item.itemId = std::move(id);
  item.itemClass = std::move(itemClass);
  item.customData = json::Value({{"rarity", rarity}}).dump();
  return item;
}

// Gives a started mission that needs a count of 1; `fields` overrides single defaults, so each
// test names only what it depends on.
json::Value Mission(const char* type, json::Value fields) {
  json::Value m = {{"uid", "m"},
                   {"type", type},
                   {"status", "STARTED"},
                   {"objective_current_progress", 0},
                   {"objective_required_count", 1},
                   {"zizeriz_module_uid", ""},
                   {"zizeriz_module_level", 0},
                   {"global_location_uid", ""},
                   {"local_point_uid", ""},
                   {"fighter_level", 0}};
  // A `{}` argument arrives as null, and update() throws on anything but an object, so a mission
  // without overrides has to skip it.
  if (fields.is_object()) m.update(fields);
  return m;
}

TEST(MissionRules, MissionsAreBuiltFromTheTitleDataWithTheirRewardItemsDrawn) {
  const json::Value system = ReadData("title-data/missions_system.json");
  ASSERT_TRUE(system.is_object());
  const std::vector<CatalogItem> catalog = {Item("knife", "weapon", 1), Item("rifle", "weapon", 2),
                                            Item("vest", "cloth", 2), Item("coat", "cloth", 3),
                                            Item("crate_key", "lootboxReward", 2)};
  // The seed is fixed, but the expected items do not depend on it: the catalog holds at most one
  // item for each class and rarity, so each draw checked below has one possible outcome.
  std::mt19937_64 random(1);
  const json::Value record = missions::Build(system, &catalog, random);
  EXPECT_EQ(record["first_time"], true);
  EXPECT_EQ(record["current_chapter_uid"], "chapter_0");
  // The sizes are asserted before the loop because it uses one index for both arrays, and reading
  // past the end of a const JSON array is undefined.
  ASSERT_EQ(record["chapters"].size(), system["mission_chapters"].size());
  for (size_t c = 0; c < record["chapters"].size(); ++c) {
    const json::Value& chapter = record["chapters"][c];
    const json::Value& title = system["mission_chapters"][c];
    EXPECT_EQ(chapter["uid"], title["uid"]);
    // Only the first chapter opens, and its missions all start together; later chapters are locked
    // along with their missions.
    EXPECT_EQ(chapter["status"], c == 0 ? "STARTED" : "LOCKED");
    ASSERT_EQ(chapter["missions"].size(), title["missions"].size());
    for (size_t m = 0; m < chapter["missions"].size(); ++m) {
      const json::Value& mission = chapter["missions"][m];
      EXPECT_EQ(mission["uid"], title["missions"][m]["uid"]);
      EXPECT_EQ(mission["status"], c == 0 ? "STARTED" : "LOCKED");
      // The required count is taken from the first entry of the title's objectives list.
      EXPECT_EQ(mission["objective_required_count"], title["missions"][m]["objectives"][0]["required_count"]);
    }
  }
  // chapter_0: a weapon of rarity 2; chapter_1: a cloth of rarity 2; chapter_2: a cloth of 3;
  // chapter_3: a weapon of 4, which this catalog lacks.
  EXPECT_EQ(record["chapters"][0]["reward"]["items"], json::Value({"rifle"}));
  EXPECT_EQ(record["chapters"][1]["reward"]["items"], json::Value({"vest"}));
  EXPECT_EQ(record["chapters"][2]["reward"]["items"], json::Value({"coat"}));
  // When no catalog item has the wanted class and rarity, the list stays an empty array; the
  // weapon of rarity 2 is not given in place of one of rarity 4.
  EXPECT_EQ(record["chapters"][3]["reward"]["items"], json::Value::array());
  EXPECT_EQ(record["chapters"][0]["reward"]["resources"][0], json::Value({{"resource_id", "SC"}, {"amount", 1000}}));
  // Missions draw reward items just as chapters do; the knife is the only weapon of rarity 1.
  EXPECT_EQ(record["chapters"][0]["missions"][3]["reward"]["items"], json::Value({"knife"}));

  // With the feature switched off the chapters are still present as an empty array, so readers can
  // loop over them without a null check.
  json::Value off = system;
  off["feature_available"] = false;
  EXPECT_EQ(missions::Build(off, &catalog, random)["chapters"], json::Value::array());
}

TEST(MissionRules, StateBasedProgressCountsWhatTheShelterAndTheMapHold) {
  // Three vaults, but the one at level 0 is still under construction and never counts. A mission
  // asking for level 1 counts levels 1 and 3, which gives 2; asking for level 0 gives 2 as well,
  // not 3; asking for level 3 gives 1.
  const json::Value rooms = {{"modules",
                              {{{"settingsDataUID", "vault"}, {"currentLevel", 0}},  // first construction
                               {{"settingsDataUID", "vault"}, {"currentLevel", 1}},
                               {{"settingsDataUID", "vault"}, {"currentLevel", 3}},
                               {{"settingsDataUID", "gym"}, {"currentLevel", 2}}}}};
  // For the GYM case with fighter_level 3, the dwellers at 3 and 4 count and the one at 1 does
  // not: the level is a minimum.
  const json::Value dwellers = {{"dwellers", {{{"trainingLevel", 1}}, {{"trainingLevel", 3}}, {{"trainingLevel", 4}}}}};
  const json::Value progress = {{"globalLocationsProgress", {{{"uid", "loc_a"}, {"mainProgressAmount", 2}}}}};
  // The raid point sits between a0 and a1 to show that it is skipped when points are numbered. a1
  // is third in the list but has index 1, which is below the progress of 2 and so won; a2 has
  // index 2 and is not. Counting the raid point would push a1 to 2 and turn its case to 0.
  const json::Value locations = {
      {"globalLocations",
       {{{"uid", "loc_a"},
         {"localPoints", {{{"uid", "a0"}}, {{"uid", "local_point_pvp"}}, {{"uid", "a1"}}, {{"uid", "a2"}}}}},
        {{"uid", "loc_b"}, {"localPoints", {{{"uid", "b0"}}}}}}}};
  // All four arguments are json::Value, so the compiler would not notice two of them swapped.
  const missions::World world{rooms, dwellers, progress, locations};
  // An expected progress of -1 means the mission type cannot be read from state at all, which
  // differs from 0, where it can be but nothing counts yet.
  struct Case {
    json::Value mission;
    int64_t progress;
  };
  const Case cases[] = {
      {Mission("BUILD_ROOM", {{"zizeriz_module_uid", "vault"}, {"zizeriz_module_level", 1}}), 2},
      {Mission("BUILD_ROOM", {{"zizeriz_module_uid", "vault"}, {"zizeriz_module_level", 0}}), 2},
      {Mission("UPGRADE_ROOM", {{"zizeriz_module_uid", "vault"}, {"zizeriz_module_level", 3}}), 1},
      {Mission("UPGRADE_ROOM", {{"zizeriz_module_uid", "gym"}, {"zizeriz_module_level", 3}}), 0},
      {Mission("BUILD_ROOM", {{"zizeriz_module_uid", "kitchen"}}), 0},
      {Mission("GYM", {{"fighter_level", 3}}), 2},
      {Mission("BATTLE", {{"global_location_uid", "loc_a"}, {"local_point_uid", "a1"}}), 1},  // index 1 < 2
      {Mission("BATTLE", {{"global_location_uid", "loc_a"}, {"local_point_uid", "a2"}}), 0},
      {Mission("BATTLE", {{"global_location_uid", "loc_b"}, {"local_point_uid", "b0"}}), 0},  // no progress entry
      {Mission("BATTLE", {{"global_location_uid", "loc_b"}, {"local_point_uid", "a0"}}), 0},  // another location's
      {Mission("OPEN_CRATE", {}), -1},
      {Mission("MOVE_DWELLER_TO_ROOM", {{"zizeriz_module_uid", "vault"}}), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(missions::StateProgress(c.mission, world), c.progress) << c.mission.dump();
  }
}

// The steps share one mission and one `completed` list, so each expectation builds on the raises
// before it.
TEST(MissionRules, ProgressRisesToTheRequiredCountAndNeverFalls) {
  std::vector<std::string> completed;
  json::Value m = Mission("COLLECT_RESOURCE", {{"objective_required_count", 10}, {"objective_current_progress", 4}});
  EXPECT_FALSE(missions::Raise(m, 3, completed));  // lower: kept
  EXPECT_EQ(m["objective_current_progress"], 4);
  EXPECT_TRUE(missions::Raise(m, 7, completed));
  // Still open, because Raise takes the new total and not an increment: adding 7 to the stored 4
  // would give 11 and complete a mission that needs 10.
  EXPECT_EQ(m["status"], "STARTED");
  EXPECT_TRUE(missions::Raise(m, 25, completed));  // capped
  EXPECT_EQ(m["objective_current_progress"], 10);
  EXPECT_EQ(m["status"], "COMPLETED");
  // The uid is reported once, by the raise that completes the mission; the earlier raise to 7
  // added nothing.
  EXPECT_EQ(completed, std::vector<std::string>({"m"}));
  EXPECT_FALSE(missions::Raise(m, 30, completed));  // completed missions move no more
  // The required count is 1, so a raise to 1 would complete this mission if it were open; only its
  // LOCKED status holds it back.
  json::Value locked = Mission("GYM", {{"status", "LOCKED"}});
  EXPECT_FALSE(missions::Raise(locked, 1, completed));
  EXPECT_EQ(locked["objective_current_progress"], 0);
}

TEST(MissionRules, OnlyTheCurrentChaptersMissionsAreEvaluated) {
  const json::Value rooms = {{"modules", {{{"settingsDataUID", "vault"}, {"currentLevel", 1}}}}};
  const json::Value none = json::Value::object();
  const missions::World world{rooms, none, none, none};
  json::Value vault = Mission("BUILD_ROOM", {{"zizeriz_module_uid", "vault"}});
  // Each chapter holds the same vault mission, which the one vault at level 1 would complete, so
  // any difference in the results comes from the chapter or the mission's status.
  json::Value record = {{"current_chapter_uid", "c2"},
                        {"chapters",
                         {{{"uid", "c1"}, {"status", "COLLECTED"}, {"missions", {vault}}},
                          {{"uid", "c2"}, {"status", "STARTED"}, {"missions", {vault, vault}}},
                          {{"uid", "c3"}, {"status", "LOCKED"}, {"missions", {vault}}}}}};
  record["chapters"][1]["missions"][1]["status"] = "COLLECTED";
  std::vector<std::string> completed;
  EXPECT_TRUE(missions::Evaluate(record, world, completed));
  // This mission is itself STARTED and its goal is met, yet it stays as it was because its chapter
  // is no longer the current one.
  EXPECT_EQ(record["chapters"][0]["missions"][0]["status"], "STARTED");
  EXPECT_EQ(record["chapters"][1]["missions"][0]["status"], "COMPLETED");
  EXPECT_EQ(record["chapters"][1]["missions"][1]["status"], "COLLECTED");
  // A collected mission keeps even its progress number, although the vault would now count as 1.
  EXPECT_EQ(record["chapters"][1]["missions"][1]["objective_current_progress"], 0);
  EXPECT_EQ(record["chapters"][2]["missions"][0]["objective_current_progress"], 0);
  EXPECT_FALSE(missions::Evaluate(record, world, completed));  // nothing new
}

TEST(StoryRules, TheStoredStoryFollowsTheSettingsAndItsQueueDrainsOldestFirst) {
  // Of five entries three survive: the second "a" loses to the first, and the entry without a uid
  // is dropped, since nothing could refer to it.
  const json::Value settings = {
      {"story",
       {{"checkpoints",
         {{{"uid", "a"}, {"moment", "BATTLE"}, {"dialogs", {{{"uid_dialog", "d1"}, {"uid_character", "c1"}}}}},
          {{"uid", "b"}, {"moment", "REACH_GOAL"}, {"mission_uid", "m1"}},
          {{"uid", "a"}, {"moment", "ignored: a uid twice"}},
          {{"moment", "no uid"}},
          {{"uid", "c"}}}}}}};
  const json::Value stored = {{"checkpoints",
                               {{{"uid", "b"}, {"reached", true}, {"reachedMs", 5}},
                                {{"uid", "gone"}, {"reached", true}, {"reachedMs", 6}}}},
                              {"pending", {"gone", "b"}}};
  json::Value story = story::Reconciled(stored, settings);
  // The order comes from the settings, not from the stored list. "b" keeps its reached state and
  // time, "a" and "c" are new and start unreached, and "gone" disappears because the settings no
  // longer name it.
  EXPECT_EQ(story["checkpoints"], json::Value({{{"uid", "a"}, {"reached", false}, {"reachedMs", 0}},
                                               {{"uid", "b"}, {"reached", true}, {"reachedMs", 5}},
                                               {{"uid", "c"}, {"reached", false}, {"reachedMs", 0}}}));
  // The queue is filtered by the same rule, so a removed checkpoint is not handed out later.
  EXPECT_EQ(story["pending"], json::Value({"b"}));

  const json::Value wire = story::Wire(story, settings);
  ASSERT_EQ(wire["checkpoints"].size(), 3u);
  // The whole object is compared, so this also shows that reachedMs stays on the server and that a
  // missing mission_uid is sent as an empty string.
  EXPECT_EQ(wire["checkpoints"][0], json::Value({{"uid", "a"},
                                                 {"moment", "BATTLE"},
                                                 {"mission_uid", ""},
                                                 {"dialogs", {{{"uid_dialog", "d1"}, {"uid_character", "c1"}}}},
                                                 {"reached", false}}));
  EXPECT_EQ(wire["checkpoints"][1]["mission_uid"], "m1");
  EXPECT_EQ(wire["checkpoints"][1]["reached"], true);
  EXPECT_EQ(wire["checkpoints"][2]["dialogs"], json::Value::array());

  // The queue order is deliberately the reverse of the settings' order, which shows that
  // TakePending follows the queue. Each call removes what it returns, and an empty string means
  // that nothing is left.
  story["pending"] = {"c", "b"};
  EXPECT_EQ(story::TakePending(story, settings), "c");
  EXPECT_EQ(story::TakePending(story, settings), "b");
  EXPECT_EQ(story::TakePending(story, settings), "");

  // Broken settings: no checkpoints, never a failure.
  EXPECT_TRUE(story::Checkpoints(json::Value({{"story", {{"checkpoints", "many"}}}})).empty());
  EXPECT_EQ(story::Wire(json::Value(), json::Value())["checkpoints"], json::Value::array());
}

// The sample checkpoints name what the game data has, and the two the client gives effects
// of their own follow the first won battle and the first fragments.
TEST(StoryRules, TheSampleCheckpointsNameTheGamesOwnData) {
  const json::Value settings = ReadData("server/backend.json");
  const json::Value game = ReadData("title-data/gameData.json");
  const json::Value world = ReadData("title-data/globalLocations.json");
  const json::Value system = ReadData("title-data/missions_system.json");
  std::set<std::string> kinds, points, locations, chapters, missionUids;
  for (const json::Value& k : game["zizerizModuleSettings"]) kinds.insert(k["uid"].get<std::string>());
  for (const json::Value& l : world["globalLocations"]) {
    locations.insert(l["uid"].get<std::string>());
    // Points of all locations go into one set, so a BATTLE target is checked for existence, not
    // for belonging to a certain location.
    for (const json::Value& p : l["localPoints"]) points.insert(p["uid"].get<std::string>());
  }
  for (const json::Value& c : system["mission_chapters"]) {
    chapters.insert(c["uid"].get<std::string>());
    for (const json::Value& m : c["missions"]) missionUids.insert(m["uid"].get<std::string>());
  }
  // Moments and trigger kinds are separate lists: FIRST_FRAGMENTS is a trigger kind but no moment,
  // so a checkpoint with that trigger still has to name one of these.
  const std::set<std::string> moments = {"REACH_GOAL", "MISSION_CHAPTER_COLLECTED", "UNLOCK_NEW_LOCATION",
                                         "BUILD_ROOM", "UPGRADE_ROOM", "BATTLE", "NONE"};
  const auto checkpoints = story::Checkpoints(settings);
  ASSERT_FALSE(checkpoints.empty());
  std::set<std::string> uids;
  for (const json::Value& c : checkpoints) {
    const std::string uid = c["uid"];
    uids.insert(uid);
    EXPECT_FALSE(c["dialogs"].empty()) << uid << ": the dialog box needs a line";
    EXPECT_TRUE(moments.count(c["moment"].get<std::string>())) << uid;
    const std::string mission = c.value("mission_uid", "");
    EXPECT_TRUE(mission.empty() || missionUids.count(mission)) << uid;
    const json::Value& t = c["trigger"];
    // Both fields must be strings for each trigger, even for FIRST_FRAGMENTS, whose target is not
    // looked up.
    const std::string kind = t["kind"], target = t["target"];
    if (kind == "BUILD_ROOM" || kind == "UPGRADE_ROOM") {
      EXPECT_TRUE(kinds.count(target)) << uid;
    } else if (kind == "BATTLE") {
      EXPECT_TRUE(points.count(target)) << uid;
    } else if (kind == "UNLOCK_NEW_LOCATION") {
      EXPECT_TRUE(locations.count(target)) << uid;
    } else if (kind == "MISSION_CHAPTER_COLLECTED") {
      EXPECT_TRUE(chapters.count(target)) << uid;
    } else if (kind == "REACH_GOAL") {
      EXPECT_TRUE(missionUids.count(target)) << uid;
    } else {
      // A new trigger kind fails here until it gets a branch of its own that checks its target.
      EXPECT_EQ(kind, "FIRST_FRAGMENTS") << uid;
    }
    if (uid == "first_time_back_zizeriz") {
      EXPECT_EQ(kind, "BATTLE");
      EXPECT_EQ(target, "local_point_0_0");
    }
    if (uid == "first_fragments") {
      EXPECT_EQ(kind, "FIRST_FRAGMENTS");
    }
  }
  // The checks on these two uids inside the loop are skipped when the uid is absent, so their
  // presence has to be tested separately.
  EXPECT_TRUE(uids.count("first_time_back_zizeriz"));
  EXPECT_TRUE(uids.count("first_fragments"));
  // The set merges equal uids, so a repeated one would make it smaller than the list.
  EXPECT_EQ(uids.size(), checkpoints.size());
}

}  // namespace
}  // namespace platform::server
