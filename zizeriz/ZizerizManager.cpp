#include "zizeriz/ZizerizManager.h"

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

void ZizerizManager::LoadZizerizModulesFromBackground(int64_t now) { OnLoadModulesFromBackground.Invoke(now); }

ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByUID(const std::string& moduleUID) const {
  for (const auto& module : ModulesData) {
    if (module && module->UID == moduleUID) return module.get();
  }
  return nullptr;
}

int ZizerizManager::GetZizerizModuleIndex(const std::string& moduleUID) const {
  for (size_t i = 0; i < ModulesData.size(); ++i) {
    if (ModulesData[i] && ModulesData[i]->UID == moduleUID) return static_cast<int>(i);
  }
  return -1;
}

const ZizerizModuleSettingData* ZizerizManager::GetZizerizModuleSettingsDataByUID(const std::string& uid) const {
  for (const auto& setting : ModuleSettings) {
    if (setting && setting->UID == uid) return setting.get();
  }
  return nullptr;
}

namespace {
std::shared_ptr<const ZizerizModuleSettingData> ToSetting(const titledata::ZizerizModuleSettings& record) {
  auto setting = std::make_shared<ZizerizModuleSettingData>();
  setting->UID = record.uid;
  setting->type = static_cast<ZizerizModuleSettingData::ZizerizModuleTypes>(record.type);
  setting->resource = static_cast<ZizerizModuleSettingData::ZizerizModuleResources>(record.resource);
  setting->levels.reserve(record.levels.size());
  for (const auto& level : record.levels) {
    setting->levels.push_back({.maxResourceCapacity = level.max_resource_capacity,
                               .dwellersCapacity = level.dwellers_capacity,
                               .xp = level.xp});
  }
  return setting;
}
}  // namespace

engine::Task<void> ZizerizManager::Init() {
  GameSceneManagers::Announce("ZizerizManager");
  ModuleSettings.clear();
  for (const auto& record : TitleData::gameData.zizerizModuleSettings) ModuleSettings.push_back(ToSetting(record));
  ModulesData.clear();
  for (const auto& progress : PlayerProfile::zizerizProgressData.modules) {
    auto module = std::make_shared<ZizerizModuleData>();
    module->UID = progress.uid;
    module->Level = progress.currentLevel;
    for (const auto& setting : ModuleSettings) {
      if (!progress.settingsDataUID.empty() && setting->UID == progress.settingsDataUID) module->Setting = setting;
    }
    ModulesData.push_back(std::move(module));
  }

  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  const auto supportCapacity = [this](Resources resource) {
    for (const auto& module : ModulesData) {
      if (module->Type() == ZizerizModuleSettingData::ZizerizModuleTypes::SUPPORT && module->Resource() == resource) {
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

int ZizerizManager::GetZizerizExp() const {
  int exp = 0;
  for (const auto& module : ModulesData) {
    if (module && module->Setting && module->Level > 0) exp += module->GetCurrentLevelData().xp;
  }
  return exp;
}

}  // namespace burrow
