/*
 * Maps status text to the mission and chapter enums by one chain of comparisons each, so a new
 * enum member parses as NONE until its string is added here.
 */
#include "backend/records/MissionProgress.h"

namespace burrow {

MissionStatus ParseMissionStatus(const std::string& text) {
  if (text == "LOCKED") return MissionStatus::LOCKED;
  if (text == "UNLOCKED") return MissionStatus::UNLOCKED;
  if (text == "STARTED") return MissionStatus::STARTED;
  if (text == "COMPLETED") return MissionStatus::COMPLETED;
  if (text == "COLLECTED") return MissionStatus::COLLECTED;
  return MissionStatus::NONE;
}

// STARTED is 2 here but 3 for a mission, so the two enums can't be cast to each other.
ChapterStatus ParseChapterStatus(const std::string& text) {
  if (text == "LOCKED") return ChapterStatus::LOCKED;
  if (text == "STARTED") return ChapterStatus::STARTED;
  if (text == "COMPLETED") return ChapterStatus::COMPLETED;
  if (text == "COLLECTED") return ChapterStatus::COLLECTED;
  return ChapterStatus::NONE;
}

}  // namespace burrow
