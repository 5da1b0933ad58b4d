#include "world/WorldManagers.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void TravelDistanceInformation::LoadInformation(const titledata::GameData& gameData) {
  Distances.clear();
  for (const auto& path : gameData.globalViewPathDistances) {
    Distances[path.uid_0 + ">" + path.uid_1] = path.distanceInSeconds;
    Distances[path.uid_1 + ">" + path.uid_0] = path.distanceInSeconds;
  }
  GameSceneManagers::Announce("TravelDistanceInformation");
}

void AirDropManager::Init() { GameSceneManagers::Announce("AirDropManager"); }
void StoryManager::Init() { GameSceneManagers::Announce("StoryManager"); }
void StoryManager::ProcessProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints) {
  ReachedCheckpointUid = checkpointUid;
  Checkpoints = checkpoints;
}

}  // namespace burrow
