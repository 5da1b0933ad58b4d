#pragma once

#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/MissionProgress.h"

namespace burrow {

// The missions' configuration as the client keeps it, built once from the title data.
namespace MissionData {

// The three training levels come before the room level, unlike the title record.
struct MissionObjective {
  int RequiredCount = 0;
  std::string GlobalLocationUID;
  std::string LocalPointUID;
  std::string ZizerizModuleUID;
  int FighterLevel = 0;
  int AccountLevel = 0;
  int CookLevel = 0;
  int ZizerizModuleLevel = 0;
  ItemData::ItemRarity ItemRarity = ItemData::ItemRarity::NONE;
};

struct MissionItemReward {
  ItemData::ItemRarity Rarity = ItemData::ItemRarity::NONE;
  ItemData::ItemType ItemClass = ItemData::ItemType::NONE;
  int Amount = 0;
};

struct MissionResourceReward {
  std::string UID;  // resource id
  int Amount = 0;
};

struct MissionReward {
  std::vector<MissionItemReward> Items;
  std::vector<MissionResourceReward> Resources;
};

}  // namespace MissionData

struct MissionDataConfiguration {
  std::string UID;
  MissionTypeData Type;
  std::string DisplayName;
  std::string Description;
  int ChapterProgressPercentage = 0;
  std::vector<MissionData::MissionObjective> Objectives;
  MissionData::MissionReward Reward;
};

struct MissionChapterConfiguration {
  std::string UID;
  std::string DisplayName;
  std::vector<MissionDataConfiguration> Missions;
  MissionData::MissionReward Reward;
};

}  // namespace burrow
