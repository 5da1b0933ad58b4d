#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/DwellersTrainingManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"

namespace burrow {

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
