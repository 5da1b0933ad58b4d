/*
 * Answers small questions about the shelter, storage, market and world map by asking the manager
 * that holds the data, and carries out two small updates. The methods keep no state of their own:
 * what they read or change lives in the managers or in the preferences. Those that need a manager
 * fetch it through Instance() on each call, and a null one is logged through LogMissing before a
 * neutral value is returned. The four dweller checks share IsDwellerAt and differ only in the room
 * type.
 */
#include "zizeriz/GameUtils.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;

// The caller passes its own name by hand, so a renamed method needs its string changed too.
// GetPackByID, for example, logs "GetPackByID: no Catalog is loaded" after the prefix.
void LogMissing(const char* function, const char* service) {
  engine::Log::Error(std::string("<b>Utils</b> - ") + function + ": no " + service + " is loaded");
}

// The largest int not above a float capacity, saturated at the int range.
int FloorToInt(float value) {
  const float floored = std::floor(value);
  // The negated comparison also catches NaN, which compares false with everything and so gives
  // INT_MIN instead of reaching the cast.
  if (!(floored > static_cast<float>(INT_MIN))) return INT_MIN;
  // The limit is 2 to the power 31, because INT_MAX itself has no exact float. The largest float
  // below it is 2147483520, which the cast can hold.
  if (floored >= 2147483648.0f) return INT_MAX;
  return static_cast<int>(floored);
}

bool IsDwellerAt(const UnitInfoData& dweller, ModuleTypes type, const char* function) {
  // This comes before the manager look-up so that a dweller without a room gets a plain false and
  // logs nothing, even when no shelter is loaded.
  if (dweller.ModuleUID.empty()) return false;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter) {
    LogMissing(function, "ZizerizManager");
    return false;
  }
  const ZizerizModuleData* module = shelter->GetZizerizModuleDataByUID(dweller.ModuleUID);
  // A UID that the shelter doesn't know gives null here and counts as not being in the room.
  return module && module->Type() == type;
}

}  // namespace

bool GameUtils::CheckStorageAvailableCapacity(int itemsAmount) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) {
    LogMissing("CheckStorageAvailableCapacity", "PlayerItemsManager");
    return false;
  }
  // Both sides are widened to a signed type because size() is unsigned. With a capacity of 5 and 6
  // stored items this gives -1, where unsigned arithmetic would wrap to a huge free space.
  const long long free = static_cast<long long>(items->StorageCapacity()) - static_cast<long long>(items->StorageItems().size());
  return free >= itemsAmount;
}

bool GameUtils::EnoughResourcesCapacity(Resources resource, int newAmount) {
  const PlayerData* player = PlayerData::Instance();
  if (!player) {
    LogMissing("EnoughResourcesCapacity", "PlayerData");
    return false;
  }
  // The int becomes a float here, which is exact up to 16777216 and may be rounded beyond that.
  return !player->IsResourceLimitReached(resource, static_cast<float>(newAmount));
}

void GameUtils::CheckResourcesMaxCapacityUpdated(const ZizerizModuleData& moduleData) {
  if (moduleData.Type() != ModuleTypes::SUPPORT) return;
  const Resources resource = moduleData.Resource();
  // Both filters run before PlayerData is fetched, so other rooms return quietly and log no error
  // without a player. A resource added to the switch below must be let through here as well.
  if (resource != Resources::FOOD && resource != Resources::MONEY && resource != Resources::GUNPOWDER) return;
  PlayerData* player = PlayerData::Instance();
  if (!player) {
    LogMissing("CheckResourcesMaxCapacityUpdated", "PlayerData");
    return;
  }
  const int levelCapacity = moduleData.GetCurrentLevelData().maxResourceCapacity;
  // An int sum that wraps instead of overflowing (no undefined behaviour on absurd data).
  const auto sum = [levelCapacity](int initial) {
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(levelCapacity) + static_cast<uint32_t>(initial)));
  };
  switch (resource) {
    case Resources::FOOD:
      // The maximum is replaced, so repeating the call gives the same result: level capacity 200
      // and initial 50 give 250 each time. It is stored before the event is raised, so a listener
      // that reads PlayerData sees the new value.
      player->MaxFoodCapacity = sum(player->GameData.zizerizFoodInitialCapacity);
      GameEvents::OnMaxFoodCapacityChanged.Invoke(FloorToInt(player->MaxFoodCapacity));
      break;
    case Resources::MONEY:
      player->MaxMoneyCapacity = sum(player->GameData.zizerizMoneyInitialCapacity);
      GameEvents::OnMaxSoftCurrencyCapacityChanged.Invoke(FloorToInt(player->MaxMoneyCapacity));
      break;
    case Resources::GUNPOWDER:
      player->MaxGunpowderCapacity = sum(player->GameData.zizerizGunpowderInitialCapacity);
      GameEvents::OnMaxGunpowderCapacityChanged.Invoke(FloorToInt(player->MaxGunpowderCapacity));
      break;
    default:
      break;
  }
}

bool GameUtils::NeedHelpFirstEquipmentAfterFTUE() {
  // Only the presence of the key counts, not its value, so even a stored 0 would end the guidance.
  return !engine::PlayerPrefs::HasKey(PlayerData::FirstAssaultEquipmentKey);
}

void GameUtils::StopHelpForEquipmentAfterFTUE() {
  // Not saved at once: the next save of the preferences takes it along.
  engine::PlayerPrefs::SetInt(PlayerData::FirstAssaultEquipmentKey, 1);
  // Raised after the key is set, so a listener that calls NeedHelpFirstEquipmentAfterFTUE already
  // gets false.
  GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.Invoke();
}

engine::Vector3 GameUtils::GetCurrentGlobalLocationPosition() {
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  if (!world) {
    LogMissing("GetCurrentGlobalLocationPosition", "GlobalLocationsManager");
    return engine::Vector3::zero();
  }
  const GlobalLocationData* location = world->GlobalLocationSelected.get();
  // The selected location wins. The shelter is looked up only when nothing is selected, so a
  // normal selection never depends on the shelter being listed.
  if (!location) location = world->GetGlobalLocationDataByUID(CConstants::ZizerizLocationUID);
  return location ? location->GlobalViewCameraPivot : engine::Vector3::zero();
}

Catalog::CurrencyPack GameUtils::GetPackByID(const std::string& id) {
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) {
    LogMissing("GetPackByID", "Catalog");
    return {};
  }
  for (const Catalog::CurrencyPack& pack : catalog->hcPacks) {
    // The comparison is exact, including case and blanks, and the pack is returned by value, so
    // the caller's copy stays valid if the catalog changes.
    if (pack.id == id) return pack;
  }
  return {};
}

MarketManager::PackInfo GameUtils::GetHcPackInfo(const std::string& id) {
  const MarketManager* market = MarketManager::Instance();
  if (!market) {
    LogMissing("GetHcPackInfo", "MarketManager");
    return {};
  }
  for (const MarketManager::PackInfo& info : market->PacksInfo) {
    if (info.id == id) return info;
  }
  return {};
}

bool GameUtils::IsDwellerAtGym(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::TRAINING, "IsDwellerAtGym");
}

bool GameUtils::IsDwellerAtAccountOffice(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::ACCOUNT_OFFICE, "IsDwellerAtAccountOffice");
}

bool GameUtils::IsDwellerAtKitchen(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::KITCHEN, "IsDwellerAtKitchen");
}

bool GameUtils::IsDwellerAtArmourerAcademy(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::ARMOURER_ACADEMY, "IsDwellerAtArmourerAcademy");
}

}  // namespace burrow
