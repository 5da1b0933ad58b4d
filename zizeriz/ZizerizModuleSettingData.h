#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace burrow {

// One room kind with its level table.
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

  // One row of the level table.
  struct ZizerizModuleLevel {
    int maxResourceCapacity = 0;
    int dwellersCapacity = 0;
    int xp = 0;  // shelter experience of a room at this level
  };

  std::string UID;  // the room kind's uid
  ZizerizModuleTypes type = ZizerizModuleTypes::NONE;
  ZizerizModuleResources resource = ZizerizModuleResources::NONE;
  std::vector<ZizerizModuleLevel> levels;  // row i is level i + 1
};

}  // namespace burrow
