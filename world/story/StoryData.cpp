/*
 * Turns the story's raw data into the form the client uses. LoadStoryContent reads speakers and
 * texts from a JSON file, and ParseCheckpoints joins the server's checkpoints with those speakers.
 * A checkpoint keeps text ids only; GetText finds the words for an id later, once the language is
 * known.
 */
#include "world/story/StoryData.h"

#include <stdexcept>

#include "engine/FileUtil.h"

namespace burrow {

// The result is a reference, either into Dialogs or to the static empty string, so copy it if
// Dialogs may change while it is in use.
const std::string& StoryDialogData::GetText(const std::string& uid, LanguageType language) const {
  static const std::string kEmpty;
  for (const TextDialog& dialog : Dialogs) {
    if (dialog.uid != uid) continue;
    for (const TextByLanguage& text : dialog.texts) {
      if (text.language == language) return text.text;
    }
    return kEmpty;  // the first line of that uid decides
  }
  return kEmpty;
}

StoryDialogData::LanguageType ParseLanguage(const std::string& name) {
  if (name == "ENGLISH") return StoryDialogData::LanguageType::ENGLISH;
  if (name == "SPANISH") return StoryDialogData::LanguageType::SPANISH;
  return StoryDialogData::LanguageType::NONE;
}

StoryMoment ParseStoryMoment(const std::string& text) {
  static const std::pair<const char*, StoryMoment> kSent[] = {
      {"REACH_GOAL", StoryMoment::REACH_GOAL},
      {"MISSION_CHAPTER_COLLECTED", StoryMoment::MISSION_CHAPTER_COLLECTED},
      {"UNLOCK_NEW_LOCATION", StoryMoment::UNLOCK_NEW_LOCATION},
      {"BUILD_ROOM", StoryMoment::BUILD_ROOM},
      {"UPGRADE_ROOM", StoryMoment::UPGRADE_ROOM},
      {"BATTLE", StoryMoment::BATTLE},
  };
  for (const auto& [name, moment] : kSent) {
    if (text == name) return moment;
  }
  return StoryMoment::NONE;
}

// Dialogs and Characters grow together, one entry each per line, so index i in one belongs to
// index i in the other. With an unknown speaker a default entry is still pushed; skipping it would
// shift the later speakers.
std::vector<StoryCheckpointData> ParseCheckpoints(const std::vector<StoryCheckpoint>& checkpoints,
                                                  const std::vector<StoryCharacterData>& characters) {
  std::vector<StoryCheckpointData> out;
  out.reserve(checkpoints.size());
  for (const StoryCheckpoint& wire : checkpoints) {
    StoryCheckpointData& data = out.emplace_back();
    data.UID = wire.uid;
    data.Moment = ParseStoryMoment(wire.moment);
    data.MissionUID = wire.mission_uid;
    data.Reached = wire.reached;
    for (const StoryDialog& line : wire.dialogs) {
      data.Dialogs.push_back(line.uid_dialog);
      StoryCharacterData speaker;
      for (const StoryCharacterData& character : characters) {
        if (character.UID == line.uid_character) {
          speaker = character;
          break;
        }
      }
      data.Characters.push_back(std::move(speaker));
    }
  }
  return out;
}

// A missing file gets its own message, other read errors pass on the reader's text, and parse
// errors are rethrown with the path in front.
StoryContent LoadStoryContent(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no story file at " + path : error);
  try {
    return engine::json::Parse<StoryContent>(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error("story " + path + ": " + e.what());
  }
}

}  // namespace burrow
