#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace burrow {

// One room kind: its fixed data and its table of level rows. The scene makes one per kind,
// in title-data order, with its pictures and models; the start-up fills the numbers in.
struct ZizerizModuleSettingData {
  // The values of the title data's room-kind `type`.
  enum class ZizerizModuleTypes : int32_t {
    NONE = 0,
    PRODUCTION = 1,
    TRAINING = 2,
    SUPPORT = 3,
    HOSPITAL = 4,
    BARRACKS = 5,
    COMMAND_CENTER = 6,
    ACCOUNT_OFFICE = 7,
    KITCHEN = 8,
    REPAIR_WORKSHOP = 9,
    ARMOURER_ACADEMY = 10,
    SUPPLIES_WORKSHOP = 11,
    SUPPLIES_LAB = 12,
    OUTFIT_WORKSHOP = 13,
    WEAPON_WORKSHOP = 14,
  };

  // The resource code used throughout the game.
  enum class ZizerizModuleResources : int32_t {
    NONE = 0,
    FOOD = 1,
    MONEY = 2,
    TRAINING = 3,
    GUNPOWDER = 4,
  };

  // The values of the title data's level-up unlock `action`.
  enum class PlayerActions : int32_t {
    NONE = 0,
    UPGRADE = 1,
    BUILD = 2,
    EQUIP_WEAPON = 3,
    EQUIP_CLOTH = 4,
    UNEQUIP_CLOTH = 5,
    UNEQUIP_WEAPON = 6,
    WIN_BATTLE = 7,
    LOSE_BATTLE = 8,
    MOVE_DWELLER = 9,
  };

  // A room of a kind at a level. The kind is held weakly: kinds name each other in their
  // tables, and the shelter owns them all. Expired when the uid matched no kind.
  struct ZizerizModuleLevelUpRequirement {
    std::weak_ptr<ZizerizModuleSettingData> zizerizModule;
    int levelRequired = 0;
  };
  // Kept from the title data; nothing reads it.
  struct ZizerizModuleLevelUpReward {
    int softCurrency = 0;
    int hardCurrency = 0;
    int food = 0;
  };
  struct ZizerizModuleLevelUpUnlock {
    PlayerActions action = PlayerActions::NONE;
    std::weak_ptr<ZizerizModuleSettingData> zizerizModule;
  };
  // A room model selectable by uid: the template the scene instantiates.
  struct RoomModelByLevel {
    std::string uid;
    std::string model;  // template path; empty for none
  };

  // One row of the level table; row i describes level i + 1.
  struct ZizerizModuleLevel {
    int dwellersCapacity = 0;
    int upgradeCostSC = 0;  // the upgrade from this level to the next
    int upgradeTime = 0;    // s
    int xp = 0;             // shelter experience of a room at this level
    std::vector<ZizerizModuleLevelUpRequirement> levelUpRequirements;
    ZizerizModuleLevelUpReward levelUpReward;
    std::vector<ZizerizModuleLevelUpUnlock> levelUpUnlocks;
    int productionPerHour = 0;
    int maxProductionAmount = 0;
    int maxTrainingLevel = 0;
    int maxResourceCapacity = 0;
    int hpRecoveryPerSecond = 0;
    std::string roomModelUID;
  };

  std::string UID;  // "zizeriz_module_" + kind name
  std::string DisplayName;
  engine::Sprite PicPreview;
  ZizerizModuleTypes Type = ZizerizModuleTypes::NONE;
  ZizerizModuleResources Resource = ZizerizModuleResources::NONE;
  std::string Description;
  std::string ShortInfo;
  std::string Model;  // template path of the kind's model object; empty for none
  std::vector<ZizerizModuleLevel> Levels;
  std::string marketUID;
  int buildCostHC = 0;
  int buildCostSC = 0;  // what a new room costs; building mode writes the market's price here
  int buildTime = 0;    // s; likewise
  int buildRushCostHC = 0;
  int amountCap = 0;
  std::vector<ZizerizModuleLevelUpRequirement> buildingRequirements;
  int RefreshTime = 0;  // s between two production steps
  std::vector<RoomModelByLevel> Models;

  // The model template of a level; none (empty) for a negative level, a level past the table
  // or a model uid that no entry of Models has. Level 0 reads the first row.
  std::string GetModelByLevel(int level) const;
  // True below level 2; else whether rows level-1 and level-2 name the same model.
  bool EqualsPreviousModel(int level) const;
  // Hard currency to finish the upgrade from `currentLevel` at once: the soft-currency cost in
  // hard currency plus the whole upgrade time at the speed-up rate, no free time; -1 (logged)
  // past the table. Defined with the rooms.
  int GetInstantUpgradeCostForNextLevel(int currentLevel) const;
};

}  // namespace burrow
