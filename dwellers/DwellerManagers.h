#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "dwellers/DwellersResourceTraining.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Math.h"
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

  // The level a collection reaches before the server answers: one more, at least 2.
  void IncreaseTrainingLevel(UnitInfoData& dweller);
  // The level-up effect a character shows on a collection (a template path) and its place
  // under the character; set in the scene.
  std::string _vfxLevelUp;
  engine::Vector3 _vfxOffset{};
  const std::string& VFXLevelUp() const { return _vfxLevelUp; }
  engine::Vector3 VFXOffset() const { return _vfxOffset; }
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
