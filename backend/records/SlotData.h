#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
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

  // Copies the profile's crate; the time left is counted from `serverNow` (ms).
  void SetData(const PlayerCrateData& crate, const SlotCrateSettingData& setting, int64_t serverNow) {
    Type = crate.type;
    SettingsData = std::make_shared<SlotCrateSettingData>(setting);
    TimestampStart = crate.timestampStart;
    AdsToBeOpened = crate.adsToBeOpened;
    WatchedAds = crate.watchedAds;
    const int64_t end = crate.timestampStart + static_cast<int64_t>(setting.duration) * 1000;
    RealRemainingTime = std::max<float>(0, static_cast<float>(end - serverNow) / 1000.0f);
  }
};

}  // namespace burrow
