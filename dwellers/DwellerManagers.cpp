#include "dwellers/DwellerManagers.h"

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void CharactersVisualConfigurationManager::Init() { GameSceneManagers::Announce("CharactersVisualConfigurationManager"); }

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

void DwellersTrainingManager::StartTraining(UnitInfoData& dweller) {
  dweller.IsTraining = true;
  dweller.TrainingWasCompleted = false;
  RemainingTimes[dweller.UID] = static_cast<float>(dweller.TrainingDuration);
}

void DwellersTrainingManager::CollectTrainingCompleted(UnitInfoData& dweller) {
  dweller.TrainingWasCompleted = false;
  RemainingTimes.erase(dweller.UID);
}

void DwellersTrainingAccountManager::Init() {
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  GameSceneManagers::Announce("DwellersTrainingAccountManager");
}
void DwellersTrainingFoodManager::Init() {
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  GameSceneManagers::Announce("DwellersTrainingFoodManager");
}
void DwellersTrainingGunpowderManager::Init() {
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  GameSceneManagers::Announce("DwellersTrainingGunpowderManager");
}

void MoodDwellersManager::Init() { GameSceneManagers::Announce("MoodDwellersManager"); }
void SquadTeamUnitsManager::Init() {
  allUnits.clear();
  if (const DwellersManager* roster = DwellersManager::Instance()) {
    for (const auto& dweller : roster->Dwellers) {
      if (dweller && dweller->ModuleUID == kBarracksUID) allUnits.push_back(dweller);
    }
  }
  GameSceneManagers::Announce("SquadTeamUnitsManager");
}

void SquadTeamUnitsManager::ReviveAllAfterLosingBattle() { GameEvents::OnReviveUnitsAfterLosingBattle.Invoke(); }

}  // namespace burrow
