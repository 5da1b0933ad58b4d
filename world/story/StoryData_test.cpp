/*
 * Checks the parsing and lookup functions on small hand-made inputs, then checks the shipped story
 * file against the server's data. The small cases pin down exact matching, first-match rules and
 * empty results. The data test walks the server's raw JSON rather than ParseCheckpoints, so an
 * unknown speaker shows up as a failure instead of an empty entry.
 */
#include "world/story/StoryData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Json.h"

namespace burrow {
namespace {

using Language = StoryDialogData::LanguageType;

TEST(StoryData, MomentsMapOnlyTheServersSixStringsExactly) {
  const struct {
    const char* text;
    StoryMoment moment;
  } cases[] = {
      {"BATTLE", StoryMoment::BATTLE},
      {"REACH_GOAL", StoryMoment::REACH_GOAL},
      {"MISSION_CHAPTER_COLLECTED", StoryMoment::MISSION_CHAPTER_COLLECTED},
      {"UNLOCK_NEW_LOCATION", StoryMoment::UNLOCK_NEW_LOCATION},
      {"BUILD_ROOM", StoryMoment::BUILD_ROOM},
      {"UPGRADE_ROOM", StoryMoment::UPGRADE_ROOM},
      {"battle", StoryMoment::NONE},
      {"FIRST_TIME_BUILD_GYM", StoryMoment::NONE},  // a member's name, but never the server's
      {"", StoryMoment::NONE},
  };
  // The cases share one expectation, so the text is printed to tell which one failed.
  for (const auto& c : cases) EXPECT_EQ(ParseStoryMoment(c.text), c.moment) << c.text;
}

TEST(StoryData, ACheckpointPairsEachLineWithItsFirstSpeakerOrNone) {
  // Two speakers share the uid boss; the first must win, which the name and the left side both
  // show.
  const std::vector<StoryCharacterData> speakers = {
      {"boss", "The Boss", "", true}, {"kid", "The Kid", "", false}, {"boss", "A Second Boss", "", false}};
  StoryCheckpoint wire;
  wire.uid = "cp";
  wire.moment = "BUILD_ROOM";
  wire.mission_uid = "mission_1_3";
  wire.reached = true;
  wire.dialogs = {{"line_1", "boss"}, {"line_2", "nobody"}, {"line_3", "kid"}};
  const std::vector<StoryCheckpointData> parsed = ParseCheckpoints({wire}, speakers);
  ASSERT_EQ(parsed.size(), 1u);
  const StoryCheckpointData& cp = parsed[0];
  EXPECT_EQ(cp.UID, "cp");
  EXPECT_EQ(cp.Moment, StoryMoment::BUILD_ROOM);
  EXPECT_EQ(cp.MissionUID, "mission_1_3");
  EXPECT_TRUE(cp.Reached);
  EXPECT_EQ(cp.Dialogs, (std::vector<std::string>{"line_1", "line_2", "line_3"}));
  ASSERT_EQ(cp.Characters.size(), 3u);
  EXPECT_EQ(cp.Characters[0].DisplayName, "The Boss");
  EXPECT_TRUE(cp.Characters[0].DialogAtLeft);
  // No speaker is called nobody, so the entry is empty but keeps its place, and The Kid stays at
  // index 2 beside line_3.
  EXPECT_TRUE(cp.Characters[1].UID.empty());
  EXPECT_EQ(cp.Characters[2].DisplayName, "The Kid");
}

TEST(StoryData, ALineIsReadInThePlayersLanguageOrEmpty) {
  StoryDialogData data;
  // The id hello appears twice, and the lookup must stop at the first entry.
  data.Dialogs = {{"hello", {{Language::ENGLISH, "Hello"}, {Language::SPANISH, "Hola"}}},
                  {"bye", {{Language::ENGLISH, "Bye"}}},
                  {"hello", {{Language::ENGLISH, "Second hello"}}}};
  EXPECT_EQ(data.GetText("hello", ParseLanguage("ENGLISH")), "Hello");
  EXPECT_EQ(data.GetText("hello", ParseLanguage("SPANISH")), "Hola");
  // The line exists but has no Spanish text; the answer is empty, not the English one.
  EXPECT_EQ(data.GetText("bye", ParseLanguage("SPANISH")), "");
  EXPECT_EQ(data.GetText("missing", ParseLanguage("ENGLISH")), "");
  // An unknown language parses to NONE, which no text here carries.
  EXPECT_EQ(data.GetText("hello", ParseLanguage("KLINGON")), "");
}

// The story file speaks every line of every checkpoint the server holds, in both languages,
// each by a speaker it knows.
TEST(StoryData, TheStoryFileCoversTheServersCheckpoints) {
  const StoryContent content = LoadStoryContent(std::string(BURROW_DATA_DIR) + "/world/story.json");
  bool missing = false;
  std::string error;
  const auto server = engine::ReadWholeFile(std::string(BURROW_DATA_DIR) + "/server/backend.json", missing, error);
  // This must stop the test, because the next statement dereferences the result.
  ASSERT_TRUE(server) << error;
  const engine::json::Value checkpoints = engine::json::Value::parse(*server).at("story").at("checkpoints");
  // With an empty list the loops below would pass without checking anything.
  ASSERT_FALSE(checkpoints.empty());
  std::set<std::string> speakers;
  for (const StoryCharacterData& c : content.characters) {
    EXPECT_FALSE(c.DisplayName.empty()) << c.UID;
    speakers.insert(c.UID);
  }
  for (const engine::json::Value& cp : checkpoints) {
    ASSERT_FALSE(cp.at("dialogs").empty()) << cp.at("uid");
    for (const engine::json::Value& line : cp.at("dialogs")) {
      const std::string uid = line.at("uid_dialog").get<std::string>();
      EXPECT_FALSE(content.dialogs.GetText(uid, Language::ENGLISH).empty()) << uid;
      EXPECT_FALSE(content.dialogs.GetText(uid, Language::SPANISH).empty()) << uid;
      EXPECT_TRUE(speakers.count(line.at("uid_character").get<std::string>())) << uid;
    }
  }
}

TEST(StoryData, AMissingOrMalformedFileNamesItself) {
  EXPECT_THROW(
      {
        try {
          LoadStoryContent("/nonexistent/story.json");
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("/nonexistent/story.json"), std::string::npos);
          // The inner catch only inspects the message; without the rethrow EXPECT_THROW would see
          // no exception and fail.
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
}  // namespace burrow
