#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records/EnemyData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "backend/records/TitleDataRecordsWorld.h"

namespace burrow {

// One loot of a battle point: the items it grants and the resources a win pays.
struct LootDataStruct {
  std::string UID;
  std::string displayName;
  std::vector<std::string> items;      // catalog item ids
  std::vector<int> itemsDurability;    // one per item
  int food = 0;
  int softCurrency = 0;
  int hardCurrency = 0;
  int gunpowder = 0;
  profile::Blueprints blueprints;
};

// One battle point of a location.
struct PointLocationData {
  enum class BattleLootType { NONE = 0, SMALL = 1, MEDIUM = 2, BIG = 3 };
  // The picture on the map point and on its marker.
  enum class IconLocalPointType { NONE = 0, LOCKED = 1, MEDIUM_CRATE = 2, BIG_CRATE = 3, NEW_UNITS = 4, SUB_BOSS = 5, BOSS = 6 };

  std::string UID;
  std::string Name;
  // The additive scene a battle here loads.
  std::string SceneRelated = "BattleMode";
  std::string EnvironmentPrefab;  // scenery template path; empty for none
  BattleLootType LootType = BattleLootType::NONE;
  IconLocalPointType IconType = IconLocalPointType::NONE;
  // Counts for its location's progress (an editor value).
  bool IsMainStory = true;
  // Cannot be attacked yet.
  bool IsLocked = false;
  // The enemy definitions and, index-aligned, their factored values at this point.
  std::vector<EnemyData> EnemiesData{};
  std::vector<titledata::LocalPointEnemy> Enemies{};
  int BattleTime = 0;  // s
  int Fragments = 0;
  std::string id_invasion;
  std::string id_battle_invasion;
  // A raid on another player: the opponent and both sides' points before it.
  std::string pvpOpponentPlayerId;
  std::string pvpOpponentPlayerName;
  int pvpPreBattlePlayerPoints = 0;
  int pvpPreBattleOpponentPoints = 0;
  bool IsPvpLocation() const { return !pvpOpponentPlayerId.empty() && !pvpOpponentPlayerName.empty(); }
  int BattleCost = 0;  // food a battle here costs
  bool WasCompleted = false;
  // The location that winning here unlocks; empty when none.
  std::string GlobalLocationUnlockedAfterWonBattle{};
  // Dweller uids rescued by a win.
  std::vector<std::string> CharactersUIDReward{};
  std::vector<LootDataStruct> LootsData{};
  // A point whose rewards are drawn from a lootbox reward instead of its first loot.
  std::optional<titledata::LootboxReward> lootbox{};
  // The win's rewards from the title data; a lootbox point's are what its last win drew
  // (the result screens read them).
  int SoftCurrencyReward = 0;
  int HardCurrencyReward = 0;
  int FoodReward = 0;
  int GunpowderReward = 0;
  int commonBlueprintsReward = 0;
  int uncommonBlueprintsReward = 0;
  int rareBlueprintsReward = 0;
  int epicBlueprintsReward = 0;
  int legendaryBlueprintsReward = 0;
  // The amounts above were drawn for the battle in progress; a new battle draws again.
  bool lootboxRewardDrawn = false;

  // Appends one loot with those resources and items; each item gets a durability: the most
  // a new item can have on the first tutorial battle, a freshly drawn one elsewhere. A point
  // with a loot has no lootbox.
  void LoadLootData(const std::string& uid, const std::string& displayName, int food, int sc, int hc, int gunpowder,
                    const profile::Blueprints& blueprints, const std::vector<std::string>* items);
  // The five blueprint rewards, common to legendary.
  profile::Blueprints GetBlueprintReward() const;
};

}  // namespace burrow
