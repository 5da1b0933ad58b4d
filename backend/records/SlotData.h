#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsState.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "backend/records/ZizerizModuleSettingData.h"

namespace burrow {

// One building slot of the market: a room kind the player may build.
struct SlotMarketData {
  std::string UID;        // "production_0", "weapon_0", ...
  std::string ModuleUID;  // the room kind's uid
  int SlotType = 0;
  std::shared_ptr<const ZizerizModuleSettingData> SettingsData;
  int BuildingTime = 0;  // s
  int Cost = 0;
  int AmountCap = 0;
  int AmountBuilt = 0;
  int CommandCenterLevelRequired = 0;
  std::vector<titledata::ModuleByLevel> RequiredModules;  // in the title data's order
  bool HasUpdates = false;

  // Fills the slot from its room kind's title data.
  void InitData(const titledata::ZizerizModuleSettings& record) {
    UID = record.market_uid;
    BuildingTime = record.build_time;
    Cost = record.build_cost_sc;
    AmountCap = record.amount_cap;
    AmountBuilt = 0;
    LoadBuildingRequirements(record.building_requirements);
  }

  // One {room, level} per requirement (none when the title data has no list). The command
  // center's requirement sets the level needed, the last one winning; without one the level
  // stays as it was.
  void LoadBuildingRequirements(const std::vector<titledata::ZizerizModuleLevelRequirement>& requirements) {
    RequiredModules.clear();
    for (const auto& requirement : requirements) {
      RequiredModules.push_back({requirement.zizeriz_module, requirement.level_required});
      if (requirement.zizeriz_module == "zizeriz_module_command_center") {
        CommandCenterLevelRequired = requirement.level_required;
      }
    }
  }
};

// One crate setting: a crate kind from the title data.
struct SlotCrateSettingData {
  std::string type;
  std::string name;
  std::string image;
  int duration = 0;  // s
  int adsToBeOpened = 0;
  std::vector<int> durabilityRandom;
  std::vector<int> durabilityFixed;
  std::vector<titledata::RewardPerLevel> boxReward;

  void SetData(const titledata::CrateLootData& record) {
    type = record.type;
    name = record.name;
    image = record.image;
    duration = record.duration;
    adsToBeOpened = record.adsToBeOpened;
    durabilityRandom = record.durabilityRandom;
    durabilityFixed = record.durabilityFixed;
    boxReward = record.boxReward;
  }

  // The reward id of the range holding the level (the player's own when none is given); out
  // of every range, with a warning, the closest one: the first range's below them all, the
  // range below for a gap, the last one's above them all. Empty for an empty table.
  std::string GetRewardId(std::optional<int> playerLevel = std::nullopt) const;
  // The title data's reward of that id; none (every maximum 0) when the table gives no id.
  titledata::LootboxReward GetReward(std::optional<int> playerLevel = std::nullopt) const;
};

// One crate slot of the player.
struct SlotCrateData {
  std::string Type;  // empty while the slot is free
  std::shared_ptr<const SlotCrateSettingData> SettingsData;
  int64_t TimestampStart = 0;  // server ms
  bool HasUpdates = false;
  float RealRemainingTime = 0;  // s until it can be opened, against the server clock
  int AdsToBeOpened = 0;
  int WatchedAds = 0;

  // Copies the profile's crate. The badge and the time left stay: the market counts the time.
  void SetData(const PlayerCrateData& crate, const SlotCrateSettingData& setting) {
    Type = crate.type;
    SettingsData = std::make_shared<SlotCrateSettingData>(setting);
    TimestampStart = crate.timestampStart;
    AdsToBeOpened = crate.adsToBeOpened;
    WatchedAds = crate.watchedAds;
  }

  // The most of each resource the crate may give at the player's level.
  int Food() const;
  int SoftCurrency() const;
  int HardCurrency() const;
  int Gunpowder() const;

  // Takes this crate's advert count from a server's crate list, which caps it at the need.
  // False, the count unchanged, when the list holds no crate of this type.
  bool TakeWatchedAds(const PlayerCratesData& crates) {
    for (const PlayerCrateData& crate : crates.crates) {
      if (crate.type != Type) continue;
      WatchedAds = crate.watchedAds;
      return true;
    }
    return false;
  }
};

}  // namespace burrow
