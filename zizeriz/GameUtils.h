#pragma once

#include <string>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/signin/Catalog.h"
#include "engine/Math.h"
#include "market/MarketManager.h"

namespace burrow {

// The game's utilities that read its managers: capacity checks, the first-equipment
// guidance and small look-ups. The plain ones are Utils (core/Utils.h).
//
// They are meant for the game scene; when the manager is not loaded they log an error and
// give their empty or negative answer.
struct GameUtils {
  // The storage has room for `itemsAmount` more items.
  static bool CheckStorageAvailableCapacity(int itemsAmount);
  // Adding `newAmount` of the resource stays within its capacity (always so for resources
  // without one).
  static bool EnoughResourcesCapacity(ZizerizModuleSettingData::ZizerizModuleResources resource, int newAmount);
  // For a storage room of food, soft currency or gunpowder: sets that resource's maximum to
  // the room's level capacity plus the initial one and raises the matching changed event.
  static void CheckResourcesMaxCapacityUpdated(const ZizerizModuleData& moduleData);

  // The guidance to equip a first assault weapon after the tutorial.
  static bool NeedHelpFirstEquipmentAfterFTUE();
  static void StopHelpForEquipmentAfterFTUE();

  // The world-view camera pivot of the selected location, else of the shelter's location;
  // zero when neither is found.
  static engine::Vector3 GetCurrentGlobalLocationPosition();
  // The first hard-currency pack with exactly this id; the empty pack when none.
  static Catalog::CurrencyPack GetPackByID(const std::string& id);
  // The market's first display entry with this id; the empty entry when none.
  static MarketManager::PackInfo GetHcPackInfo(const std::string& id);

  // Whether the dweller is placed in a room of that kind.
  static bool IsDwellerAtGym(const UnitInfoData& dweller);
  static bool IsDwellerAtAccountOffice(const UnitInfoData& dweller);
  static bool IsDwellerAtKitchen(const UnitInfoData& dweller);
  static bool IsDwellerAtArmourerAcademy(const UnitInfoData& dweller);
};

}  // namespace burrow
