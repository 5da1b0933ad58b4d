#include "zizeriz/ZizerizManager.h"

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

void ZizerizManager::Awake() {}
void ZizerizManager::OnDestroy() {}

engine::Task<void> ZizerizManager::LoadZizerizModulesFromBackground(int64_t) { co_return; }

ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByUID(const std::string& moduleUID) const {
  for (const auto& module : _zizerizModulesData) {
    if (module && module->UID == moduleUID) return module.get();
  }
  return nullptr;
}

int ZizerizManager::GetZizerizModuleIndex(const std::string& moduleUID) const {
  for (size_t i = 0; i < _zizerizModulesData.size(); ++i) {
    if (_zizerizModulesData[i] && _zizerizModulesData[i]->UID == moduleUID) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<ZizerizModuleSettingData> ZizerizManager::GetZizerizModuleSettingsDataByUID(
    const std::string& uid) const {
  for (const auto& setting : _zizerizModuleSettingsData) {
    if (setting && setting->UID == uid) return setting;
  }
  return nullptr;
}

engine::Task<void> ZizerizManager::Init() {
  GameSceneManagers::Announce("ZizerizManager");
  _zizerizModuleSettingsData.clear();
  for (const auto& record : TitleData::gameData.zizerizModuleSettings) {
    auto setting = std::make_shared<ZizerizModuleSettingData>();
    setting->UID = record.uid;
    setting->Type = static_cast<Types>(record.type);
    setting->Resource = static_cast<Resources>(record.resource);
    for (const auto& level : record.levels) {
      ZizerizModuleSettingData::ZizerizModuleLevel row;
      row.maxResourceCapacity = level.max_resource_capacity;
      row.dwellersCapacity = level.dwellers_capacity;
      row.xp = level.xp;
      setting->Levels.push_back(row);
    }
    _zizerizModuleSettingsData.push_back(std::move(setting));
  }
  _zizerizModulesData.clear();
  for (const auto& progress : PlayerProfile::zizerizProgressData.modules) {
    auto module = std::make_shared<ZizerizModuleData>();
    module->UID = progress.uid;
    module->Column = progress.column;
    module->Row = progress.row;
    module->CurrentLevel = progress.currentLevel;
    if (!progress.settingsDataUID.empty()) module->LoadSettings(GetZizerizModuleSettingsDataByUID(progress.settingsDataUID));
    _zizerizModulesData.push_back(std::move(module));
  }

  const auto supportCapacity = [this](Resources resource) {
    for (const auto& module : _zizerizModulesData) {
      if (module->Type() == Types::SUPPORT && module->Resource() == resource) {
        return module->GetCurrentLevelData().maxResourceCapacity;
      }
    }
    return 0;
  };
  const auto& game = TitleData::gameData;
  const float money = static_cast<float>(game.zizerizMoneyInitialCapacity + supportCapacity(Resources::MONEY));
  const float food = static_cast<float>(game.zizerizFoodInitialCapacity + supportCapacity(Resources::FOOD));
  const float gunpowder =
      static_cast<float>(game.zizerizGunpowderInitialCapacity + supportCapacity(Resources::GUNPOWDER));
  if (PlayerData* player = PlayerData::Instance()) player->SetCapacities(money, food, gunpowder);
  GameEvents::OnMaxFoodCapacityChanged.Invoke(static_cast<int>(food));
  GameEvents::OnMaxSoftCurrencyCapacityChanged.Invoke(static_cast<int>(money));
  GameEvents::OnMaxGunpowderCapacityChanged.Invoke(static_cast<int>(gunpowder));
  GameEvents::OnMaxStorageCapacityChanged.Invoke(0);
  co_return;
}

// ---- stand-in until the shelter model's look-ups land: the storage room of a resource.
ZizerizModuleData* ZizerizManager::GetSupportModuleBasedOnResource(Resources resource) const {
  for (const auto& module : _zizerizModulesData) {
    if (module && module->Type() == Types::SUPPORT && module->Resource() == resource) return module.get();
  }
  return nullptr;
}

int ZizerizManager::GetZizerizExp() const {
  int exp = 0;
  for (const auto& module : _zizerizModulesData) {
    if (module && module->SettingsData() && module->CurrentLevel > 0) exp += module->GetCurrentLevelData().xp;
  }
  return exp;
}

}  // namespace burrow
