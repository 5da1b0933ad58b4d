#include "dwellers/DwellerManagers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

void DwellersTrainingManager::Init() {
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  GameSceneManagers::Announce("DwellersTrainingManager");
}
void DwellersTrainingManager::MarkTrainingAsCompleted(UnitInfoData& dweller) {
  dweller.IsTraining = false;
  dweller.TrainingWasCompleted = true;
  RemainingTimes.erase(dweller.UID);
}

void DwellersTrainingManager::ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) {
  dweller.IsTraining = true;
  RemainingTimes[dweller.UID] = secondsLeft;
}

DwellerTrainingSettingsData::TrainingSetting DwellersTrainingManager::PrepareDwellerTraining(UnitInfoData& dweller) {
  dweller.IsTraining = true;
  const PlayerData* player = PlayerData::Instance();
  const auto row = player ? player->GetTrainingSettingsData(dweller) : DwellerTrainingSettingsData::TrainingSetting{};
  dweller.TrainingDuration = row.duration;
  dweller.TrainingRemainingTime = static_cast<float>(row.duration);
  return row;
}

void DwellersTrainingManager::StartTraining(UnitInfoData& dweller) {
  dweller.IsTraining = true;
  dweller.TrainingWasCompleted = false;
  RemainingTimes[dweller.UID] = static_cast<float>(dweller.TrainingDuration);
}

void DwellersTrainingManager::IncreaseTrainingLevel(UnitInfoData& dweller) {
  dweller.TrainingLevel = std::max(2, dweller.TrainingLevel + 1);
}

void DwellersTrainingManager::CollectTrainingCompleted(UnitInfoData& dweller) {
  dweller.TrainingWasCompleted = false;
  RemainingTimes.erase(dweller.UID);
}

void MoodDwellersManager::Init() { GameSceneManagers::Announce("MoodDwellersManager"); }
bool MoodDwellersManager::MoodForCollectionByDweller(const std::string& uid) const {
  for (const DwellerMood& mood : Moods) {
    if (mood.dwellerUID == uid) return mood.IsCollectable;
  }
  return false;
}
void SquadTeamUnitsManager::Init() {
  allUnits.clear();
  if (const DwellersManager* roster = DwellersManager::Instance()) {
    for (const auto& dweller : roster->OwnedDwellers()) {
      if (dweller && dweller->ModuleUID == kBarracksUID) allUnits.push_back(dweller);
    }
  }
  GameSceneManagers::Announce("SquadTeamUnitsManager");
}

void SquadTeamUnitsManager::ReviveAllAfterLosingBattle() { GameEvents::OnReviveUnitsAfterLosingBattle.Invoke(); }

}  // namespace burrow
