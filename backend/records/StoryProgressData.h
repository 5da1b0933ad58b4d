#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow {

struct StoryDialog {
  std::string uid_dialog;
  std::string uid_character;
  BURROW_JSON_RECORD(StoryDialog, uid_dialog, uid_character)
};

struct StoryCheckpoint {
  std::string uid;
  std::string moment;
  std::string mission_uid;
  std::vector<StoryDialog> dialogs;
  bool reached = false;
  BURROW_JSON_RECORD(StoryCheckpoint, uid, moment, mission_uid, dialogs, reached)
};

// The story's checkpoints, as the battle, chapter, story and location replies carry them.
struct StoryProgressData {
  std::vector<StoryCheckpoint> checkpoints;
  BURROW_JSON_RECORD(StoryProgressData, checkpoints)
};

}  // namespace burrow
