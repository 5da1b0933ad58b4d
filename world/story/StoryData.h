#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/StoryProgressData.h"
#include "engine/Json.h"

namespace burrow {

// A story speaker: who says a line, and on which side of the box they stand.
struct StoryCharacterData {
  std::string UID;
  std::string DisplayName;
  std::string SpritePreview;  // the portrait's asset; empty draws the speaker's placeholder
  bool DialogAtLeft = false;
  BURROW_JSON_RECORD(StoryCharacterData, UID, DisplayName, SpritePreview, DialogAtLeft)
};

// The texts of the story's lines, by language.
struct StoryDialogData {
  enum class LanguageType : int32_t { NONE = 0, ENGLISH = 1, SPANISH = 2 };
  struct TextByLanguage {
    LanguageType language = LanguageType::NONE;
    std::string text;
    BURROW_JSON_RECORD(TextByLanguage, language, text)
  };
  struct TextDialog {
    std::string uid;
    std::vector<TextByLanguage> texts;  // language as its number
    BURROW_JSON_RECORD(TextDialog, uid, texts)
  };
  std::vector<TextDialog> Dialogs;
  BURROW_JSON_RECORD(StoryDialogData, Dialogs)

  // The line's text in `language`; empty when the line or that language has none.
  const std::string& GetText(const std::string& uid, LanguageType language) const;
};

// The player's language by its member name ("ENGLISH"); NONE for anything else.
StoryDialogData::LanguageType ParseLanguage(const std::string& name);

enum class StoryMoment : int32_t {
  FIRST_TIME_AT_ZIZERIZ = 0,
  FIRST_TIME_MISSIONS = 1,
  FIRST_TIME_OPEN_CRATE = 2,
  FIRST_TIME_MISSION_CHAPTER_COMPLETED = 3,
  FIRST_TIME_BACK_TO_ZIZERIZ = 4,
  FIRST_TIME_BUILD_GYM = 5,
  FIRST_TIME_EVENT = 6,
  FIRST_TIME_DEFEATED = 7,
  WIN_BATTLE_CITY_4 = 8,
  UNLOCK_FOREST = 9,
  UNLOCK_FARM = 10,
  FIRST_TIME_RESCUE_UNITS = 11,
  NONE = 12,
  REACH_GOAL = 13,
  MISSION_CHAPTER_COLLECTED = 14,
  UNLOCK_NEW_LOCATION = 15,
  BUILD_ROOM = 16,
  UPGRADE_ROOM = 17,
  BATTLE = 18,
};

// The server's moment strings, compared exactly; only the six it sends map, anything else is NONE.
StoryMoment ParseStoryMoment(const std::string& text);

// One checkpoint as the client keeps it: a line's text id and its speaker side by side.
struct StoryCheckpointData {
  std::string UID;
  StoryMoment Moment = StoryMoment::NONE;
  std::vector<std::string> Dialogs;
  std::vector<StoryCharacterData> Characters;  // an empty entry where no speaker has the line's id
  std::string MissionUID;
  bool Reached = false;
};

std::vector<StoryCheckpointData> ParseCheckpoints(const std::vector<StoryCheckpoint>& checkpoints,
                                                  const std::vector<StoryCharacterData>& characters);

// The story's speakers and texts, as the data file holds them.
struct StoryContent {
  std::vector<StoryCharacterData> characters;
  StoryDialogData dialogs;
  BURROW_JSON_RECORD(StoryContent, characters, dialogs)
};

// Throws std::runtime_error naming the file when it is missing or malformed.
StoryContent LoadStoryContent(const std::string& path);

}  // namespace burrow
