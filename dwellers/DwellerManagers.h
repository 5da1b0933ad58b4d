#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"

namespace burrow {

// Loads the armour parts of the reference rig. Optional in the scene.
class CharactersVisualConfigurationManager : public Singleton<CharactersVisualConfigurationManager> {
 public:
  void Init();
};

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
};
class DwellersTrainingAccountManager : public Singleton<DwellersTrainingAccountManager> {
 public:
  void Init();
  int speedUpFreeTime = 0;
};
class DwellersTrainingFoodManager : public Singleton<DwellersTrainingFoodManager> {
 public:
  void Init();
  int speedUpFreeTime = 0;
};
class DwellersTrainingGunpowderManager : public Singleton<DwellersTrainingGunpowderManager> {
 public:
  void Init();
  int speedUpFreeTime = 0;
};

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
