#include "core/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/CConstants.h"
#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "world/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;

void LogMissing(const char* function, const char* service) {
  engine::Log::Error(std::string("<b>Utils</b> - ") + function + ": no " + service + " is loaded");
}

struct Clock {
  int hours;
  int minutes;
  int seconds;
};

// Single-precision arithmetic on purpose: near whole minutes and hours it decides the text. The
// time is capped below 2^31 s so the whole counts fit an int.
Clock Split(float time) {
  constexpr float kMaxTime = 2147483520.0f;  // the largest float below 2^31
  const float t = time > 0 ? std::min(time, kMaxTime) : 0.0f;  // NaN counts as zero too
  const int hours = static_cast<int>(std::floor(t / 60.0f / 60.0f));
  const int allMinutes = static_cast<int>(std::floor(t / 60.0f));
  const int allSeconds = static_cast<int>(std::floor(t));
  return {hours, allMinutes - 60 * hours, allSeconds - 60 * allMinutes};
}

std::string TwoDigits(int value) { return detail::FormatCustomNumber(value, "00"); }

// The largest int not above a float capacity, saturated at the int range.
int FloorToInt(float value) {
  const float floored = std::floor(value);
  if (!(floored > static_cast<float>(INT_MIN))) return INT_MIN;
  if (floored >= 2147483648.0f) return INT_MAX;
  return static_cast<int>(floored);
}

bool IsDwellerAt(const UnitInfoData& dweller, ModuleTypes type, const char* function) {
  if (dweller.ModuleUID.empty()) return false;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter) {
    LogMissing(function, "ZizerizManager");
    return false;
  }
  const ZizerizModuleData* module = shelter->GetZizerizModuleDataByUID(dweller.ModuleUID);
  return module && module->Type() == type;
}

}  // namespace

std::string Utils::FormatTime(float time) {
  const Clock c = Split(time);
  if (c.hours != 0) {
    return std::to_string(c.hours) + "h " + std::to_string(c.minutes) + "m " + std::to_string(c.seconds) + "s";
  }
  if (c.minutes != 0) return std::to_string(c.minutes) + "m " + std::to_string(c.seconds) + "s";
  return std::to_string(c.seconds) + "s";
}

std::string Utils::FormatTimeRaw(int hs, int mins, int secs, bool showHours) {
  if (hs != 0 || showHours) return TwoDigits(hs) + ":" + TwoDigits(mins) + ":" + TwoDigits(secs);
  return TwoDigits(mins) + ":" + TwoDigits(secs);
}

std::string Utils::FormatTimeTwoPoints(float time, bool showHours, bool showMins) {
  const Clock c = Split(time);
  if (c.hours != 0 && showHours) return TwoDigits(c.hours) + ":" + TwoDigits(c.minutes) + ":" + TwoDigits(c.seconds);
  if (c.minutes != 0 || showMins) return TwoDigits(c.minutes) + ":" + TwoDigits(c.seconds);
  return TwoDigits(c.seconds);
}

std::string Utils::GetFormattedNumber(double number) { return detail::FormatCustomNumber(number, "#,0.##"); }

std::string Utils::GetKiloFormatNumber(int num) {
  if (num >= 100'000'000) return detail::FormatCustomNumber(num / 1'000'000, "#,0M");
  if (num >= 10'000'000) return detail::FormatCustomNumber(num / 1'000'000, "0.#") + "M";
  if (num >= 100'000) return detail::FormatCustomNumber(num / 1000, "#,0K");
  if (num >= 10'000) return detail::FormatCustomNumber(num / 1000, "0.#") + "K";
  return detail::FormatCustomNumber(num, "#,0");
}

std::string Utils::ArrayToString(const std::vector<std::string>& array) {
  std::string text;
  for (size_t i = 0; i < array.size(); ++i) {
    if (i != 0) text += ',';
    text += array[i];
  }
  return text;
}

std::string Utils::ArrayToString(const std::vector<std::string>* array) {
  return array ? ArrayToString(*array) : std::string();
}

bool Utils::InSplash() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e && e->activeScene().buildIndex == 0;
}

bool Utils::InMenu() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e && e->activeScene().buildIndex == 1;
}

bool Utils::CheckStorageAvailableCapacity(int itemsAmount) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) {
    LogMissing("CheckStorageAvailableCapacity", "PlayerItemsManager");
    return false;
  }
  const long long free = static_cast<long long>(items->StorageCapacity) - static_cast<long long>(items->StorageItems.size());
  return free >= itemsAmount;
}

bool Utils::EnoughResourcesCapacity(Resources resource, int newAmount) {
  const PlayerData* player = PlayerData::Instance();
  if (!player) {
    LogMissing("EnoughResourcesCapacity", "PlayerData");
    return false;
  }
  return !player->IsResourceLimitReached(resource, static_cast<float>(newAmount));
}

void Utils::CheckResourcesMaxCapacityUpdated(const ZizerizModuleData& moduleData) {
  if (moduleData.Type() != ModuleTypes::SUPPORT) return;
  const Resources resource = moduleData.Resource();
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

bool Utils::NeedHelpFirstEquipmentAfterFTUE() { return !engine::PlayerPrefs::HasKey(PlayerData::FirstAssaultEquipmentKey); }

void Utils::StopHelpForEquipmentAfterFTUE() {
  // Not saved at once: the next save of the preferences takes it along.
  engine::PlayerPrefs::SetInt(PlayerData::FirstAssaultEquipmentKey, 1);
  GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.Invoke();
}

bool Utils::ItemIsAnAssaultWeapon(const ItemData& item) {
  if (item.Type != ItemData::ItemType::WEAPON) return false;
  switch (item.TypeWeapon) {
    case ItemData::WeaponType::RIFLE:
    case ItemData::WeaponType::REVOLVER:
    case ItemData::WeaponType::SNIPER:
    case ItemData::WeaponType::SHOTGUN:
    case ItemData::WeaponType::BERETTA:
    case ItemData::WeaponType::GUN:
      return true;
    default:
      return false;
  }
}

engine::Vector3 Utils::GetCurrentGlobalLocationPosition() {
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  if (!world) {
    LogMissing("GetCurrentGlobalLocationPosition", "GlobalLocationsManager");
    return engine::Vector3::zero();
  }
  const GlobalLocationData* location = world->GlobalLocationSelected.get();
  if (!location) location = world->GetGlobalLocationDataByUID(CConstants::ZizerizLocationUID);
  return location ? location->GlobalViewCameraPivot : engine::Vector3::zero();
}

Catalog::CurrencyPack Utils::GetPackByID(const std::string& id) {
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) {
    LogMissing("GetPackByID", "Catalog");
    return {};
  }
  for (const Catalog::CurrencyPack& pack : catalog->hcPacks) {
    if (pack.id == id) return pack;
  }
  return {};
}

MarketManager::PackInfo Utils::GetHcPackInfo(const std::string& id) {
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

bool Utils::IsDwellerAtGym(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::TRAINING, "IsDwellerAtGym");
}

bool Utils::IsDwellerAtAccountOffice(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::ACCOUNT_OFFICE, "IsDwellerAtAccountOffice");
}

bool Utils::IsDwellerAtKitchen(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::KITCHEN, "IsDwellerAtKitchen");
}

bool Utils::IsDwellerAtArmourerAcademy(const UnitInfoData& dweller) {
  return IsDwellerAt(dweller, ModuleTypes::ARMOURER_ACADEMY, "IsDwellerAtArmourerAcademy");
}

}  // namespace burrow
