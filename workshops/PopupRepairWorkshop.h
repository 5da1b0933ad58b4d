#pragma once

#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Event.h"

namespace burrow {

// The repair workshop pop-up. So far only what its watchers listen to.
class PopupRepairWorkshop {
 public:
  static inline engine::Event<> OnOpenRepairWorkshopPopup;
  static inline engine::Event<> OnCloseRepairWorkshopPopup;
  // A dweller starts and stops repairing; the rooms' waypoints managers hold the events.
  static inline engine::Event<UnitInfoData&>& OnCharacterStartRepairing =
      ZizerizModuleWaypointsManager::OnCharacterStartRepairing;
  static inline engine::Event<UnitInfoData&>& OnCharacterStopRepairing =
      ZizerizModuleWaypointsManager::OnCharacterStopRepairing;
  // A repair was refused: every slot is taken.
  static inline engine::Event<> OnRepairWorkshopFull;
  // Whether a repaired item waits to be claimed and whether a repair runs. No repair can be
  // started in this client yet, so neither holds.
  static void GetWorkshopState(bool& hasItemReadyForClaim, bool& hasItemRepairInProgress) {
    hasItemReadyForClaim = false;
    hasItemRepairInProgress = false;
  }
};

}  // namespace burrow
