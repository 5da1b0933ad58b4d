#include "player/GameSceneManagers.h"

#include "backend/records/StoryProgressData.h"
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
void GameSceneManagers::StartTraining(UnitInfoData&) {}
void GameSceneManagers::CollectTrainingCompleted(UnitInfoData&) {}
float GameSceneManagers::TimeToRestartTraining() { return 0; }
std::vector<GameSceneManagers::DwellerCharacter> GameSceneManagers::DwellerCharacters() { return {}; }
std::optional<float> GameSceneManagers::GetClothDefense(const std::string&) { return std::nullopt; }
GlobalLocationData* GameSceneManagers::GetGlobalLocationDataByUID(const std::string&) { return nullptr; }
void GameSceneManagers::ShowMap() {}
void GameSceneManagers::HideMap() {}
void GameSceneManagers::ProcessStoryProgress(const std::string&, const std::vector<StoryCheckpoint>&) {}

}  // namespace burrow
