#pragma once

#include <cstdint>

namespace burrow {

// Text ids shared by the catalog, the title data and the battle code, and a few enumerations.
struct CConstants {
  // Damage kinds of a weapon in the catalog's item data.
  static constexpr const char* DAMAGE_PHYSICAL = "physical";
  static constexpr const char* DAMAGE_CHEMICAL = "chemical";

  // Stat ids of an item's stat bonuses.
  static constexpr const char* STAT_BASE_DAMAGE = "baseDamage";
  static constexpr const char* STAT_BASE_CHEMICAL_DAMAGE = "baseChemicalDamage";
  static constexpr const char* STAT_CRITICAL_CHANCE = "criticalChance";
  static constexpr const char* STAT_EVASION = "evasion";
  static constexpr const char* STAT_DAMAGE = "damage";
  static constexpr const char* STAT_ARMOR = "armor";
  static constexpr const char* STAT_CHEMICAL_DAMAGE = "chemicalDamage";
  static constexpr const char* STAT_CHEMICAL_KNOWLEDGE = "chemicalKnowledge";
  static constexpr const char* STAT_CHEMICAL_ARMOR = "chemicalArmor";

  // When a skill fires.
  static constexpr const char* TRIGGER_DO_HIT = "doHit";
  static constexpr const char* TRIGGER_RECEIVE_HIT = "receiveHit";
  static constexpr const char* TRIGGER_COOLDOWN = "cooldown";

  // Skill kinds.
  static constexpr const char* SKILL_STUN = "stun";
  static constexpr const char* SKILL_SPLASH_DAMAGE = "splashDamage";
  static constexpr const char* SKILL_HEAL = "heal";
  static constexpr const char* SKILL_REVIVE = "revive";

  // The shelter's own location on the world map, and the one that holds the raids.
  static constexpr const char* ZizerizLocationUID = "zizeriz";
  static constexpr const char* PVPLocationUID = "pvp_location_1";

  // Kind of one hit.
  enum class DamageTypes : int32_t {
    NORMAL = 0,
    CRITICAL = 1,
    EVADED = 2,
    CHEMICAL = 3,
    CHEMICAL_CRITICAL = 4,
  };

  // Faction of enemy soldiers, for their icons.
  enum class Factions : int32_t {
    NONE = 0,
    US = 1,
    RU = 2,
    GE = 3,
    JP = 4,
  };

  // Kinds of icon sprites of the asset registry.
  enum class IconsType : int32_t {
    NONE = 0,
    SC = 1,
    HC = 2,
    LOOT = 3,
    BATTLE = 4,
    EXPLORER_TEAM = 5,
    BACKPACK = 6,
    DEAD_BACKPACK = 7,
    FOOD = 8,
    MONEY = 9,
    FOOD_REWARD = 10,
    MONEY_REWARD = 11,
    TRAINING = 12,
    UNIT_REWARD = 13,
    ENERGY = 14,
    FRAGMENTS = 15,
    HC_REWARD = 16,
    MONEY_TRAINING = 17,
    FOOD_TRAINING = 18,
    ASSISTANT_ICON = 19,
    GUNPOWDER = 20,
    GUNPOWDER_REWARD = 21,
    GUNPOWDER_TRAINING = 22,
    ICON_WEAPON = 23,
    ICON_OUTFIT = 24,
    ICON_BROKEN_WEAPON = 25,
    ICON_BROKEN_OUTFIT = 26,
  };
};

}  // namespace burrow
