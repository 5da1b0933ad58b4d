#pragma once

#include <string>
#include <vector>

#include "backend/records/StoryProgressData.h"
#include "core/Singleton.h"

namespace burrow {

// The story.
class StoryManager : public Singleton<StoryManager> {
 public:
  void Init();
  // The checkpoint a server reply reached and the story's checkpoints; kept as given.
  std::string ReachedCheckpointUid;
  std::vector<StoryCheckpoint> Checkpoints;
  void ProcessProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints);
};

}  // namespace burrow
