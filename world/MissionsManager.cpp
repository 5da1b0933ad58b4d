/*
 * Copies new mission data into the player's profile before raising the update event, so listeners
 * already read the new values.
 */
#include "world/MissionsManager.h"

#include "core/signin/PlayerProfile.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void MissionsManager::Init() { GameSceneManagers::Announce("MissionsManager"); }

void MissionsManager::UpdatePlayerMissionsData(const PlayerMissionsData& data) {
  PlayerProfile::playerMissionsData = data;
  OnPlayerMissionsUpdated.Invoke();
}

}  // namespace burrow
