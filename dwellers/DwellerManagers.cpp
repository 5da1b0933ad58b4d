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

namespace {
// What a resource manager needs of its track.
template <class Manager>
struct Track;
template <>
struct Track<DwellersTrainingAccountManager> {
  static constexpr const char* kName = "DwellersTrainingAccountManager";
  static void Cancel(UnitInfoData& d) { d.CancelAccountTraining(); }
  static bool& Completed(UnitInfoData& d) { return d.AccountTrainingWasCompleted; }
  static bool& Training(UnitInfoData& d) { return d.IsAccountTraining; }
  static float& Remaining(UnitInfoData& d) { return d.AccountTrainingRemainingTime; }
  static engine::Task<> Finish(IBackendService& s, std::string uid) { return s.FinishAccountTrainingDwellerAsync(uid); }
};
template <>
struct Track<DwellersTrainingFoodManager> {
  static constexpr const char* kName = "DwellersTrainingFoodManager";
  static void Cancel(UnitInfoData& d) { d.CancelFoodTraining(); }
  static bool& Completed(UnitInfoData& d) { return d.FoodTrainingWasCompleted; }
  static bool& Training(UnitInfoData& d) { return d.IsFoodTraining; }
  static float& Remaining(UnitInfoData& d) { return d.FoodTrainingRemainingTime; }
  static engine::Task<> Finish(IBackendService& s, std::string uid) { return s.FinishFoodTrainingDwellerAsync(uid); }
};
template <>
struct Track<DwellersTrainingGunpowderManager> {
  static constexpr const char* kName = "DwellersTrainingGunpowderManager";
  static void Cancel(UnitInfoData& d) { d.CancelGunpowderTraining(); }
  static bool& Completed(UnitInfoData& d) { return d.GunpowderTrainingWasCompleted; }
  static bool& Training(UnitInfoData& d) { return d.IsGunpowderTraining; }
  static float& Remaining(UnitInfoData& d) { return d.GunpowderTrainingRemainingTime; }
  static engine::Task<> Finish(IBackendService& s, std::string uid) {
    return s.FinishGunpowderTrainingDwellerAsync(uid);
  }
};
}  // namespace

template <class Self>
void DwellersResourceTrainingManager<Self>::Init() {
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  RemainingTimes.clear();
  GameSceneManagers::Announce(Track<Self>::kName);
}

template <class Self>
void DwellersResourceTrainingManager<Self>::MarkTrainingAsCompleted(UnitInfoData& dweller) {
  Track<Self>::Cancel(dweller);
  Track<Self>::Completed(dweller) = true;
  RemainingTimes[dweller.UID] = 0;
  OnResumeTrainingCompleted.Invoke(dweller);
}

template <class Self>
void DwellersResourceTrainingManager<Self>::ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) {
  Track<Self>::Remaining(dweller) = secondsLeft;
  Track<Self>::Training(dweller) = true;
  RemainingTimes[dweller.UID] = secondsLeft;
  OnResumeTraining.Invoke(dweller, static_cast<int>(std::ceil(secondsLeft)));
}

template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::CompleteTraining(UnitInfoData& dweller) {
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) throw std::runtime_error("no backend service");
  co_await Track<Self>::Finish(*service, dweller.UID);
  OnCompleteTraining.Invoke(dweller);
}

template <class Self>
void DwellersResourceTrainingManager<Self>::CollectCompleted(UnitInfoData& dweller) {
  Track<Self>::Completed(dweller) = false;
}

template class DwellersResourceTrainingManager<DwellersTrainingAccountManager>;
template class DwellersResourceTrainingManager<DwellersTrainingFoodManager>;
template class DwellersResourceTrainingManager<DwellersTrainingGunpowderManager>;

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
