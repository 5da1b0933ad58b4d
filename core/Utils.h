#pragma once

#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/signin/Catalog.h"
#include "engine/Math.h"
#include "market/MarketManager.h"

namespace burrow {

// The game's own utilities: time and number texts, scene tests, capacity checks and small
// look-ups. Number texts use the separators of the device's locale.
//
// The functions that go through a manager are meant for the game scene; when the manager is
// not loaded they log an error and give their empty or negative answer.
struct Utils {
  // "{h}h {m}m {s}s", "{m}m {s}s" or "{s}s"; a negative time counts as zero.
  static std::string FormatTime(float time);
  // "hh:mm:ss" when hs is not 0 or showHours is set, else "mm:ss".
  static std::string FormatTimeRaw(int hs, int mins, int secs, bool showHours);
  // "hh:mm:ss", "mm:ss" or "ss"; a negative time counts as zero.
  static std::string FormatTimeTwoPoints(float time, bool showHours, bool showMins);

  // "#,0.##": grouped, at most two decimals, no trailing zeros.
  static std::string GetFormattedNumber(double number);
  // Short counter text: 9,999, 12K, 1,234K, 12M, 2,147M.
  static std::string GetKiloFormatNumber(int num);
  // The elements joined with ","; empty for a missing or empty array.
  static std::string ArrayToString(const std::vector<std::string>& array);
  static std::string ArrayToString(const std::vector<std::string>* array);

  // The active scene is the start scene (0) or the menu scene (1).
  static bool InSplash();
  static bool InMenu();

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
  static bool ItemIsAnAssaultWeapon(const ItemData& item);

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
