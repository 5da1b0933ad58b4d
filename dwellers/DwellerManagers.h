#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "dwellers/DwellersTrainingManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace burrow {

// One resource training track (account, food or gunpowder): the dwellers of its rooms and
// their countdowns. The three managers differ only in their track and server finish.
template <class Self>
class DwellersResourceTrainingManager : public Singleton<Self> {
 public:
  void Init();
  int speedUpFreeTime = 0;
  // Seconds left of each running training, by dweller uid; completed ones stay listed at 0.
  std::map<std::string, float> RemainingTimes;

  // (dweller, the ceiling of the seconds left).
  static inline engine::Event<UnitInfoData&, int> OnResumeTraining;
  static inline engine::Event<UnitInfoData&> OnResumeTrainingCompleted;
  // The server has recorded the finish.
  static inline engine::Event<UnitInfoData&> OnCompleteTraining;
  // A speed-up of the dweller's training, before its server call.
  static inline engine::Event<UnitInfoData&> OnSpeedUpTraining;

  // The training is over and waits for its collection.
  void MarkTrainingAsCompleted(UnitInfoData& dweller);
  // A running training goes on with `secondsLeft`.
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // Tells the server the training is over; OnCompleteTraining once it has answered.
  engine::Task<> CompleteTraining(UnitInfoData& dweller);

 protected:
  // The tapped dweller's completed training no longer waits; the level and the server's
  // collection come with the trainings.
  void CollectCompleted(UnitInfoData& dweller);
};
class DwellersTrainingAccountManager : public DwellersResourceTrainingManager<DwellersTrainingAccountManager> {
 public:
  void CollectAccountTrainingCompleted(UnitInfoData& dweller) { CollectCompleted(dweller); }
};
class DwellersTrainingFoodManager : public DwellersResourceTrainingManager<DwellersTrainingFoodManager> {
 public:
  void CollectFoodTrainingCompleted(UnitInfoData& dweller) { CollectCompleted(dweller); }
};
class DwellersTrainingGunpowderManager : public DwellersResourceTrainingManager<DwellersTrainingGunpowderManager> {
 public:
  void CollectGunpowderTrainingCompleted(UnitInfoData& dweller) { CollectCompleted(dweller); }
};

// Dwellers' moods.
class MoodDwellersManager : public Singleton<MoodDwellersManager> {
 public:
  void Init();
  // The moods shown over dwellers; so far whether each waits for its collection.
  struct DwellerMood {
    std::string dwellerUID;
    bool IsCollectable = false;
  };
  std::vector<DwellerMood> Moods;
  // Whether the first mood of that dweller waits for its collection; false when it has none.
  bool MoodForCollectionByDweller(const std::string& uid) const;
};

// The squad, built from the dwellers in the barracks slot.
class SquadTeamUnitsManager : public Singleton<SquadTeamUnitsManager> {
 public:
  static constexpr const char* kBarracksUID = "zizeriz_module_0_1";
  // The squad's dwellers in squad order.
  std::vector<std::shared_ptr<UnitInfoData>> allUnits;
  void Init();
  // The squad comes home after a lost battle.
  void ReviveAllAfterLosingBattle();
};

}  // namespace burrow
