#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace burrow {

// The four trainings; each optional in the scene. Init reads the speed-up constants and
// starts with an empty training list.
class DwellersTrainingManager : public Singleton<DwellersTrainingManager> {
 public:
  void Init();
  int speedUpFreeTime = 0;
  // Seconds a dweller waits after a collection before it can train again (set in the scene).
  float TimeToRestartTraining = 0;
  // Seconds left of each running fighter training, by dweller uid.
  std::map<std::string, float> RemainingTimes;

  // The dweller joins the training list with its full duration left.
  void StartTraining(UnitInfoData& dweller);
  // The collected training no longer waits for its collection.
  void CollectTrainingCompleted(UnitInfoData& dweller);

  // The training is over and waits for its collection.
  void MarkTrainingAsCompleted(UnitInfoData& dweller);
  // A running training goes on with `secondsLeft`.
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // The dweller trains for the next fighter row's duration; that row.
  DwellerTrainingSettingsData::TrainingSetting PrepareDwellerTraining(UnitInfoData& dweller);

  // The dweller may start its next fighter training; its character starts it.
  static inline engine::Event<UnitInfoData&> OnRestartTraining;
};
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

  // The training is over and waits for its collection.
  void MarkTrainingAsCompleted(UnitInfoData& dweller);
  // A running training goes on with `secondsLeft`.
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // Tells the server the training is over; OnCompleteTraining once it has answered.
  engine::Task<> CompleteTraining(UnitInfoData& dweller);
};
class DwellersTrainingAccountManager : public DwellersResourceTrainingManager<DwellersTrainingAccountManager> {};
class DwellersTrainingFoodManager : public DwellersResourceTrainingManager<DwellersTrainingFoodManager> {};
class DwellersTrainingGunpowderManager : public DwellersResourceTrainingManager<DwellersTrainingGunpowderManager> {};

// Dwellers' moods.
class MoodDwellersManager : public Singleton<MoodDwellersManager> {
 public:
  void Init();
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
