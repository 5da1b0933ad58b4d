#include "world/story/StoryManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void StoryManager::Init() { GameSceneManagers::Announce("StoryManager"); }
void StoryManager::ProcessProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints) {
  ReachedCheckpointUid = checkpointUid;
  Checkpoints = checkpoints;
}

}  // namespace burrow
