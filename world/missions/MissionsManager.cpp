#include "world/missions/MissionsManager.h"

#include "core/signin/PlayerProfile.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void MissionsManager::Init() {
  GameSceneManagers::Announce("MissionsManager");
  OnMissionsSystemInitialized.Invoke();
}

bool MissionsManager::ACrateMissionWasCompleted() {
  for (const auto& chapter : PlayerProfile::playerMissionsData.chapters) {
    for (const auto& mission : chapter.missions) {
      if (mission.type == "OPEN_CRATE" && (mission.status == "COMPLETED" || mission.status == "COLLECTED")) return true;
    }
  }
  return false;
}

int MissionsManager::GetCurrentChapterIndex() {
  const auto& data = PlayerProfile::playerMissionsData;
  for (size_t i = 0; i < data.chapters.size(); ++i) {
    if (data.chapters[i].uid == data.current_chapter_uid) return static_cast<int>(i);
  }
  return -1;
}

void MissionsManager::UpdatePlayerMissionsData(const PlayerMissionsData& data) {
  PlayerProfile::playerMissionsData = data;
  OnPlayerMissionsUpdated.Invoke();
}

}  // namespace burrow
