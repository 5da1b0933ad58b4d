#include "player/GameSceneManagers.h"

#include "core/signin/ProfileRecords.h"

namespace burrow {

void GameSceneManagers::MarkTrainingAsCompleted(UnitInfoData&) {}
void GameSceneManagers::ResumeDwellerTraining(UnitInfoData&, float) {}
void GameSceneManagers::LoadZizerizModulesFromBackground(int64_t) {}
void GameSceneManagers::ResetCharacterHealth(const UnitInfoData&, int) {}
void GameSceneManagers::UpdatePlayerMissions(const PlayerMissionsData&) {}
profile::PlayerItem GameSceneManagers::GetPlayerItemByInstanceId(const std::string&) { return {}; }
void GameSceneManagers::UpdatePlayerItemData(const profile::PlayerItem&, bool) {}
void GameSceneManagers::AddToPlayerItemsList(const profile::PlayerItem&) {}
void GameSceneManagers::MarkAsStorage(const std::string&) {}
std::vector<DwellerData> GameSceneManagers::GetDwellersDataFromCarousel() { return {}; }

}  // namespace burrow
