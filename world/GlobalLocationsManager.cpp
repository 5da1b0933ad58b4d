#include "world/GlobalLocationsManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/AssetManager.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "items/PlayerItemsManager.h"
#include "player/GameSceneManagers.h"

namespace burrow {

namespace {
// The first battle's loot comes at full durability, as the server grants it.
constexpr const char* kFullDurabilityPoint = "local_point_0_0";
constexpr int kFullDurability = PlayerItemsManager::MAX_ITEM_DURABILITY_FOR_GENERATION;

// The asset list's definition of the enemy's kind and faction; a definition of the config's
// own kind and faction (no template) when the list has none, so the battle still knows it.
// An unknown kind or faction leaves the enemy out, with an error.
std::optional<EnemyData> Definition(const titledata::FactoredEnemy& factored) {
  const titledata::EnemyConfig config = factored.GetFactoredEnemyConfig();
  try {
    EnemyData fallback{config.enemy_id, config.GetEnemyType(), config.GetEnemyFaction(), ""};
    AssetManager* assets = AssetManager::Instance();
    std::shared_ptr<const EnemyData> found = assets && assets->enemyData ? assets->GetEnemyData(config) : nullptr;
    return found ? *found : fallback;
  } catch (const std::invalid_argument& e) {
    engine::Log::Error("Enemy [" + factored.enemy_id + "] left out of the battle: " + e.what());
    return std::nullopt;
  }
}

// Scenery by the point's place on its location's path, so a point always looks the same.
std::string Environment(size_t pointIndex) {
  AssetManager* assets = AssetManager::Instance();
  if (!assets || !assets->environmentTemplates || assets->environmentTemplates->templates.empty()) return "";
  const auto& templates = assets->environmentTemplates->templates;
  return templates[pointIndex % templates.size()].objectTemplate;
}
}  // namespace

void GlobalLocationsManager::Init() {
  GlobalLocations.clear();
  currentLocalPoint.reset();
  for (const auto& location : TitleData::globalLocations.globalLocations) {
    auto data = std::make_shared<GlobalLocationData>();
    data->UID = location.uid;
    data->LocationName = location.name;  // the name players read; the uid is the code's
    data->PicPreview = "locations/" + location.uid + "/preview";
    // A location that needs another one stays locked until the progress says otherwise.
    data->IsLocked = !location.global_location_required.empty();
    for (const auto& point : location.localPoints) {
      auto pointData = std::make_shared<PointLocationData>();
      pointData->UID = point.uid;
      pointData->Name = point.name;
      pointData->BattleTime = point.battleTimeDuration;
      pointData->LootType = static_cast<PointLocationData::BattleLootType>(std::clamp(point.lootType, 0, 3));
      pointData->Fragments = point.fragments;
      pointData->EnvironmentPrefab = Environment(data->PointLocations.size());
      for (const titledata::FactoredEnemy& factored : point.enemies) {
        std::optional<EnemyData> definition = Definition(factored);
        if (!definition) continue;
        pointData->EnemiesData.push_back(std::move(*definition));
        pointData->Enemies.push_back(factored.GetFactoredLocalPointEnemy());
      }
      pointData->BattleCost = point.cost;
      pointData->GlobalLocationUnlockedAfterWonBattle = point.globalLocationUnlock;
      pointData->CharactersUIDReward = point.rewardCharacters;
      // One loot: the point's win rewards with the items of its first title loot.
      LootDataStruct loot;
      if (!point.loots.empty()) {
        loot.UID = point.loots.front().uid;
        loot.displayName = point.loots.front().name;
        loot.items = point.loots.front().items;
      }
      for (const std::string& item : loot.items) {
        loot.itemsDurability.push_back(point.uid == kFullDurabilityPoint ? kFullDurability
                                                                         : PlayerItemsManager::GenerateItemDurability(item));
      }
      loot.food = point.rewardFood;
      loot.softCurrency = point.rewardSC;
      loot.hardCurrency = point.rewardHC;
      loot.gunpowder = point.rewardGunpowder;
      loot.blueprints = profile::Blueprints(point.rewardCommonBlueprints, point.rewardUncommonBlueprints,
                                            point.rewardRareBlueprints, point.rewardEpicBlueprints,
                                            point.rewardLegendaryBlueprints);
      pointData->LootsData.push_back(std::move(loot));
      data->PointLocations.push_back(std::move(pointData));
    }
    GlobalLocations.push_back(std::move(data));
  }
  for (const GlobalLocationProgress& progress : PlayerProfile::playerProgressData.globalLocationsProgress) {
    for (const auto& location : GlobalLocations) {
      if (location->UID != progress.uid) continue;
      location->IsLocked = progress.isLocked;
      location->IsEvent = progress.isEvent;
      location->WasStarted = progress.eventStarted;
      location->WasFinished = progress.eventFinished;
      location->EventTimestampStart = progress.eventTimestampStart;
      location->EventDuration = progress.eventDuration;
      const size_t done = static_cast<size_t>(std::max(0, progress.mainProgressAmount));
      for (size_t i = 0; i < location->PointLocations.size() && i < done; ++i) {
        location->PointLocations[i]->WasCompleted = true;
      }
      break;
    }
  }
  _cityGlobalLocationData.reset();
  _tankGlobalLocationData.reset();
  for (const auto& location : GlobalLocations) {
    if (!_cityGlobalLocationData && location->UID == _cityGlobalLocationUID) _cityGlobalLocationData = location;
    if (!_tankGlobalLocationData && location->UID == _tankGlobalLocationUID) _tankGlobalLocationData = location;
  }
  GameSceneManagers::Announce("GlobalLocationsManager");
}

}  // namespace burrow
