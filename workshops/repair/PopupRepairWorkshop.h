#pragma once

#include <functional>
#include <string>

#include "backend/records/ZizerizModuleData.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Event.h"
#include "items/inventory/ItemInfoPopup.h"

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
  // A repair started: item instance id.
  static inline engine::Event<std::string>& OnStartRepairingItem = RepairEvents::OnStartRepairingItem;

  // The built repair workshop's room, which the shelter above knows; unset: none is built.
  static inline std::function<const ZizerizModuleData*()> findWorkshopRoom;
  static const ZizerizModuleData* WorkshopModuleData() { return findWorkshopRoom ? findWorkshopRoom() : nullptr; }
  // The repair slot that holds the item, "" when none.
  static std::string GetRepairSlotIdFromItemInstance(const std::string& instanceId);
  // (5 − durability) times the cost and the duration of the rarity's repair row.
  static void GetItemRepairCosts(int rarity, int durability, int& cost, int& duration);
  // The hard currency to finish a remaining time.
  static int GetSpeedUpCost(float remainingSeconds);

  // Whether a repaired item waits to be claimed and whether a repair runs. No repair can be
  // started in this client yet, so neither holds.
  static void GetWorkshopState(bool& hasItemReadyForClaim, bool& hasItemRepairInProgress) {
    hasItemReadyForClaim = false;
    hasItemRepairInProgress = false;
  }
};

}  // namespace burrow
