#pragma once

#include <cstdint>
#include <string>

#include "engine/Json.h"

namespace burrow {

// One power-up kind at one level, as the title data's power-up table lists it. Pictures and
// colours come from the asset collection, not from here.
struct Powerup {
  enum class PowerupType : int32_t {
    NONE = 0,
    SNIPER = 1,
    MOTIVATION_SPEECH = 2,
    STIMULANT = 3,
    PARATROOPER = 4,
    FIRST_AID = 5,
    BARBED_WIRE = 6,
    AIRSTRIKE = 7,
    MEDIC = 8,
    PROPAGANDA = 9,
  };

  std::string id;
  std::string name;  // what players read; the kind's, the same at every level
  PowerupType type = PowerupType::NONE;
  int level = 0;
  int gunpowderCost = 0;
  float buildTime = 0;  // s
  float cooldown = 0;   // s
  int labUpgradeCost = 0;
  int labUpgradeTime = 0;  // s
  int labUpgradeModuleLevel = 0;
  std::string description;
  std::string config;  // JSON text with the settings of the power-up's kind

  BURROW_JSON_RECORD(Powerup, id, name, type, level, gunpowderCost, buildTime, cooldown, labUpgradeCost, labUpgradeTime,
                     labUpgradeModuleLevel, description, config)
};

}  // namespace burrow
