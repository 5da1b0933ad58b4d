/*
 * Builds the world map's locations in memory and layers three sources onto them: the map's own
 * file, the title data and the player's stored progress. LoadAssets or SetLocations must fill the
 * lists first. Init then has CompleteLocations write the title data by position, and ApplyProgress
 * set the locks and completions by uid. The completion list and the look-up list can share the
 * same objects, so what one step writes through one list is seen through the other. The battle
 * point is tracked apart from both, as a shared pointer to the map's own point or to a copy.
 */
#include "world/map/GlobalLocationsManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "player/GameSceneManagers.h"

namespace burrow {

namespace {

using Type = ErrorManager::GameExceptionType;

// Only raises the event; it doesn't throw, so Init rethrows by itself after calling it.
void Report(Type type, const std::string& message) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, message});
}

// Points get just their uid, story flag and scene here; names, costs, rewards and enemies wait for
// CompletePoint.
std::shared_ptr<GlobalLocationData> MakeAsset(const LocationAssets::Location& from) {
  auto location = std::make_shared<GlobalLocationData>();
  location->UID = from.uid;
  location->LocationName = from.name;
  location->InitialLocked = from.initialLocked;
  location->IsLocked = from.isLocked;
  location->Model = from.model;
  location->InternalViewModel = from.internalViewModel;
  location->PicPreview = from.picPreview;
  // A pivot of any other length is ignored and the field keeps its default, since the three reads
  // below need exactly three numbers.
  if (from.cameraPivot.size() == 3) {
    location->GlobalViewCameraPivot = {from.cameraPivot[0], from.cameraPivot[1], from.cameraPivot[2]};
  }
  location->IsEvent = from.isEvent;
  location->EventDescription = from.eventDescription;
  location->TimeToBeInvoked = from.timeToBeInvoked;
  for (const LocationAssets::Point& p : from.points) {
    auto point = std::make_shared<PointLocationData>();
    point->UID = p.uid;
    point->IsMainStory = p.isMainStory;
    point->SceneRelated = p.sceneRelated;
    location->PointLocations.push_back(std::move(point));
  }
  return location;
}

// The point's enemies in title order, each with its template; see Init.
void LoadEnemies(PointLocationData& point, const std::vector<titledata::FactoredEnemy>& enemies) {
  // Init can run again on the same points, so both lists are emptied first; otherwise each start
  // would add the enemies once more.
  point.EnemiesData.clear();
  point.Enemies.clear();
  AssetManager* assets = AssetManager::Instance();
  for (size_t k = 0; k < enemies.size(); ++k) {
    titledata::LocalPointEnemy factored = enemies[k].GetFactoredLocalPointEnemy();
    // A skipped enemy closes the gap: if the second of three has no uid, the third lands at index
    // 1 of both lists.
    if (factored.uid.empty()) {
      engine::Log::Warning("Local point [" + point.UID + "] has an undefined enemy. Skipping it...");
      continue;
    }
    std::shared_ptr<const EnemyData> found;
    try {
      if (assets && assets->enemyData) found = assets->GetEnemyData(enemies[k].GetFactoredEnemyConfig());
    } catch (const std::invalid_argument&) {
      // An unknown kind or faction has no template either.
    }
    // Also reached when there is no asset manager or no enemy data. Unlike an empty uid, this ends
    // the whole loop: with three enemies and no template for the second, only the first is kept.
    if (!found) {
      engine::Log::Error("Enemy data couldn't be found. Local point: " + point.UID + ", enemy: " +
                         enemies[k].enemy_id + ", index: " + std::to_string(k));
      return;
    }
    // Both lists grow together, so the same index gives an enemy and its template.
    point.EnemiesData.push_back(*found);
    point.Enemies.push_back(std::move(factored));
  }
}

// Reads the reward amounts from the point and not from the title, so CompletePoint must have
// copied them before this runs.
void LoadLoots(PointLocationData& point, const titledata::LocalPoint& title) {
  point.LootsData.clear();
  const profile::Blueprints blueprints = point.GetBlueprintReward();
  for (size_t k = 0; k < title.loots.size(); ++k) {
    const titledata::Loot& loot = title.loots[k];
    // The point's own rewards go to the first loot alone, so they are handed over once. With a
    // FoodReward of 50 and three loots, the calls pass 50, 0 and 0, each with its own items.
    if (k == 0) {
      point.LoadLootData(loot.uid, loot.name, point.FoodReward, point.SoftCurrencyReward, point.HardCurrencyReward,
                         point.GunpowderReward, blueprints, &loot.items);
    } else {
      point.LoadLootData(loot.uid, loot.name, 0, 0, 0, 0, profile::Blueprints(), &loot.items);
    }
  }
  const bool anyReward = point.FoodReward > 0 || point.SoftCurrencyReward > 0 || point.HardCurrencyReward > 0 ||
                         point.GunpowderReward > 0 || point.commonBlueprintsReward > 0 ||
                         point.uncommonBlueprintsReward > 0 || point.rareBlueprintsReward > 0 ||
                         point.epicBlueprintsReward > 0 || point.legendaryBlueprintsReward > 0;
  // Rewards without a loot to carry them get a single box with no items. A point with neither
  // loots nor rewards gets nothing.
  if (title.loots.empty() && anyReward) {
    point.LoadLootData("", "BOX", point.FoodReward, point.SoftCurrencyReward, point.HardCurrencyReward,
                       point.GunpowderReward, blueprints, nullptr);
  }
}

// Overwrites the completion and lock state too, which is why ApplyProgress has to come later.
// IsMainStory isn't touched and stays as the asset set it.
void CompletePoint(PointLocationData& point, const titledata::LocalPoint& title, size_t index) {
  point.UID = title.uid;
  point.Name = title.name;
  point.BattleCost = title.cost;
  point.SoftCurrencyReward = title.rewardSC;
  point.HardCurrencyReward = title.rewardHC;
  point.FoodReward = title.rewardFood;
  point.GunpowderReward = title.rewardGunpowder;
  point.commonBlueprintsReward = title.rewardCommonBlueprints;
  point.uncommonBlueprintsReward = title.rewardUncommonBlueprints;
  point.rareBlueprintsReward = title.rewardRareBlueprints;
  point.epicBlueprintsReward = title.rewardEpicBlueprints;
  point.legendaryBlueprintsReward = title.rewardLegendaryBlueprints;
  point.CharactersUIDReward = title.rewardCharacters;
  point.BattleTime = title.battleTimeDuration;
  point.GlobalLocationUnlockedAfterWonBattle = title.globalLocationUnlock;
  // Keeps the casts within 0 to 3 and, below, 0 to 6: a lootType of 7 becomes 3 and -1 becomes 0.
  point.LootType = static_cast<PointLocationData::BattleLootType>(std::clamp(title.lootType, 0, 3));
  point.IconType = static_cast<PointLocationData::IconLocalPointType>(std::clamp(title.iconType, 0, 6));
  point.Fragments = title.fragments;
  point.WasCompleted = false;
  // Only the first point starts open. Points outside the main story keep this state, because
  // ApplyProgress passes over them.
  point.IsLocked = index > 0;
  point.lootboxRewardDrawn = false;
  LoadEnemies(point, title.enemies);
  LoadLoots(point, title);
}

// The battle's scenery by the point's place on its location's path, so that a point always
// looks the same; an invasion's battle brings its own.
std::string Environment(size_t pointIndex) {
  AssetManager* assets = AssetManager::Instance();
  // The check for an empty list also protects the modulo below from a zero divisor.
  if (!assets || !assets->environmentTemplates || assets->environmentTemplates->templates.empty()) return "";
  const auto& templates = assets->environmentTemplates->templates;
  // Wraps round when there are more points than templates: with 4 templates, point 5 takes the one
  // at index 1.
  return templates[pointIndex % templates.size()].objectTemplate;
}

}  // namespace

void GlobalLocationsManager::LoadAssets(const LocationAssets& assets) {
  _assets = assets;
  _globalLocationsData.clear();
  _globalLocations.clear();
  // These are left out of the completion list. One that neither the look-up list nor a named
  // reference picks up is freed when this function returns.
  std::vector<std::shared_ptr<GlobalLocationData>> others;
  for (const auto& location : assets.locations) _globalLocationsData.push_back(MakeAsset(location));
  for (const auto& location : assets.otherLocations) others.push_back(MakeAsset(location));
  // Searches the completion list first, so a uid present in both lists yields the object that
  // CompleteLocations will fill.
  const auto byUid = [&](const std::string& uid) -> std::shared_ptr<GlobalLocationData> {
    for (const auto& list : {&_globalLocationsData, &others}) {
      for (const auto& location : *list) {
        if (location->UID == uid) return location;
      }
    }
    return nullptr;
  };
  // Keeps the order of the file's look-up list. A uid without a location is dropped silently, so
  // the result can be shorter.
  for (const std::string& uid : assets.lookUp) {
    if (auto location = byUid(uid)) _globalLocations.push_back(std::move(location));
  }
  // A reference without a match becomes null, so City() and its siblings can return null.
  _cityGlobalLocationData = byUid(assets.references.city);
  _tankGlobalLocationData = byUid(assets.references.tank);
  _planeGlobalLocationData = byUid(assets.references.plane);
  _shipGlobalLocationData = byUid(assets.references.ship);
  _forestGlobalLocationData = byUid(assets.references.forest);
  _farmGlobalLocationData = byUid(assets.references.farm);
}

// The first assignment copies the pointers and must precede the move, which empties the argument.
// Both lists then share the same objects.
void GlobalLocationsManager::SetLocations(std::vector<std::shared_ptr<GlobalLocationData>> locations) {
  _globalLocationsData = locations;
  _globalLocations = std::move(locations);
}

void GlobalLocationsManager::Init() {
  currentLocalPoint.reset();
  for (const auto& location : _globalLocationsData) {
    if (!location) continue;
    location->WasStarted = false;
    location->WasFinished = false;
    location->EventStartedTimestamp = 0;
  }
  // Two separate try blocks give each stage its own exception type. A failure here leaves the
  // progress unapplied, and the announcement at the end is made only if both stages succeed.
  try {
    CompleteLocations();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load global locations data from server. Error: ") + e.what());
    Report(Type::LOAD_GLOBAL_LOCATIONS_DATA_FROM_SERVER, e.what());
    throw;
  }
  try {
    ApplyProgress();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load global locations progress from server. Error: ") + e.what());
    Report(Type::LOAD_GLOBAL_LOCATIONS_PROGRESS_FROM_SERVER, e.what());
    throw;
  }
  GameSceneManagers::Announce("GlobalLocationsManager");
}

void GlobalLocationsManager::CompleteLocations() {
  // Empty when the lists came from SetLocations alone, so there is nothing to compare. A mismatch
  // is logged but doesn't stop the loading.
  if (!_assets.locations.empty()) {
    for (const std::string& mismatch : _assets.Mismatches(TitleData::globalLocations)) {
      engine::Log::Error("The world map's locations and the title data disagree: " + mismatch);
    }
  }
  const auto& titled = TitleData::globalLocations.globalLocations;
  // Pairs by index up to the shorter list: with 6 assets and 4 titled locations, the last two
  // assets keep their file values.
  const size_t n = std::min(_globalLocationsData.size(), titled.size());
  for (size_t i = 0; i < n; ++i) {
    GlobalLocationData* location = _globalLocationsData[i].get();
    if (!location) continue;
    const titledata::GlobalLocation& title = titled[i];
    // The title's uid replaces the asset's, so later searches by uid, ApplyProgress included, go
    // by the title data.
    location->UID = title.uid;
    location->LocationName = title.name;
    location->GlobalLocationUIDRequired = title.global_location_required;
    const size_t m = std::min(location->PointLocations.size(), title.localPoints.size());
    for (size_t j = 0; j < m; ++j) {
      PointLocationData* point = location->PointLocations[j].get();
      if (!point) continue;
      CompletePoint(*point, title.localPoints[j], j);
      point->EnvironmentPrefab = Environment(j);
    }
  }
}

void GlobalLocationsManager::ApplyProgress() {
  for (const GlobalLocationProgress& progress : PlayerProfile::playerProgressData.globalLocationsProgress) {
    GlobalLocationData* location = nullptr;
    for (const auto& held : _globalLocations) {
      if (held && held->UID == progress.uid) {
        location = held.get();
        break;
      }
    }
    // Progress for an unknown uid is logged and skipped, so the remaining entries still apply.
    if (!location) {
      engine::Log::Info("<color=red>Couldn't finde global location data with uid: '" + progress.uid + "'</color>");
      continue;
    }
    location->BattlesWereCompleted = progress.mainProgressCompleted;
    location->IsLocked = progress.isLocked;
    for (size_t j = 0; j < location->PointLocations.size(); ++j) {
      PointLocationData* point = location->PointLocations[j].get();
      // Skipped points still count towards the index, which is the place in the whole list.
      if (!point || !point->IsMainStory) continue;
      const int index = static_cast<int>(j);
      // With mainProgressAmount 2 and five main-story points, 0 and 1 are completed, 2 is open but
      // not completed, and 3 and 4 are locked.
      point->WasCompleted = index < progress.mainProgressAmount;
      point->IsLocked = index > progress.mainProgressAmount;
    }
  }
}

GlobalLocationData* GlobalLocationsManager::GetGlobalLocationDataByUID(const std::string& globalLocationUID) const {
  for (const auto& location : _globalLocations) {
    if (location && location->UID == globalLocationUID) return location.get();
  }
  engine::Log::Error("Global Location ID [" + globalLocationUID + "] not found!");
  return nullptr;
}

// A miss is silent here, unlike in GetGlobalLocationDataByUID, so callers must test for null.
PointLocationData* GlobalLocationsManager::GetLocalPointDataBasedOnUID(const std::string& uid) const {
  for (const auto& location : _globalLocationsData) {
    if (!location) continue;
    if (PointLocationData* point = location->GetLocalPointBasedOnUID(uid)) return point;
  }
  return nullptr;
}

GlobalLocationData* GlobalLocationsManager::GetGlobalLocationOfPoint(const PointLocationData& point) const {
  for (const auto& list : {&_globalLocationsData, &_globalLocations}) {
    for (const auto& location : *list) {
      if (!location) continue;
      for (const auto& held : location->PointLocations) {
        // Compares addresses, not uids, so a copy made by SetCurrentLocalPoint belongs to no
        // location and gives null.
        if (held.get() == &point) return location.get();
      }
    }
  }
  return nullptr;
}

void GlobalLocationsManager::SetCurrentLocalPoint(PointLocationData& point) {
  for (const auto& list : {&_globalLocationsData, &_globalLocations}) {
    for (const auto& location : *list) {
      if (!location) continue;
      for (const auto& held : location->PointLocations) {
        if (held.get() == &point) {
          // Shares ownership with the map, so changes made through currentLocalPoint show on the
          // map's point.
          currentLocalPoint = held;
          return;
        }
      }
    }
  }
  // The copy lets the caller's point go out of scope, but changes to either one no longer reach
  // the other.
  currentLocalPoint = std::make_shared<PointLocationData>(point);
}

void GlobalLocationsManager::ShowMap() {
  // Does nothing while no map object is set.
  if (_map) _map->SetActive(true);
}

void GlobalLocationsManager::HideMap() {
  if (_map) _map->SetActive(false);
}

}  // namespace burrow
