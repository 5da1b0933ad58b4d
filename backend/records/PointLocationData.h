#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records/ProfileRecords.h"
#include "backend/records/TitleDataRecordsStore.h"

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
  std::string UID;
  int BattleCost = 0;  // food a battle here costs
  bool WasCompleted = false;
  // The location that winning here unlocks; empty when none.
  std::string GlobalLocationUnlockedAfterWonBattle{};
  // Dweller uids rescued by a win.
  std::vector<std::string> CharactersUIDReward{};
  std::vector<LootDataStruct> LootsData{};
  // A point whose rewards are drawn from a lootbox reward instead of its first loot.
  std::optional<titledata::LootboxReward> lootbox{};
  // What a lootbox point's last win drew (the result screens read them).
  int SoftCurrencyReward = 0;
  int HardCurrencyReward = 0;
  int FoodReward = 0;
  int GunpowderReward = 0;
  int commonBlueprintsReward = 0;
  int uncommonBlueprintsReward = 0;
  int rareBlueprintsReward = 0;
  int epicBlueprintsReward = 0;
  int legendaryBlueprintsReward = 0;
};

}  // namespace burrow
