#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/CatalogSkill.h"

namespace burrow {

// The template of one item kind.
struct ItemData {
  // A freshly generated item's durability: from the minimum up to, not including, the maximum.
  static constexpr int MIN_DURABILITY_FOR_GENERATION = 3;
  static constexpr int MAX_DURABILITY_FOR_GENERATION = 5;

  enum class ItemType : int32_t {
    NONE = 0,
    WEAPON = 1,
    EQUIPMENT = 2,
  };

  enum class WeaponType : int32_t {
    NONE = 0,
    KNIFE = 1,
    RIFLE = 2,
    REVOLVER = 3,
    CROSSBOW = 4,
    WRENCH = 5,
    STICK = 6,
    SNIPER = 7,
    SHOTGUN = 8,
    USP_SIL = 9,
    BERETTA = 10,
    BLADE = 11,
    GUN = 12,
  };

  enum class ItemRarity : int32_t {
    NONE = 0,
    COMMON = 1,
    UNCOMMON = 2,
    RARE = 3,
    EPIC = 4,
    LEGENDARY = 5,
    RELIC = 6,
  };

  enum class ClothType : int32_t {
    NONE = 0,
    MELEE = 1,
    RANGED = 2,
    CHEMICAL = 3,
  };

  enum class DamageType : int32_t {
    NONE = 0,
    PHYSICAL = 1,
    CHEMICAL = 2,
  };

  enum class AttackRange : int32_t {
    MELEE = 0,
    LONG_RANGE = 1,
  };

  ItemType Type = ItemType::NONE;
  WeaponType TypeWeapon = WeaponType::NONE;
  std::string ID{};  // catalog item id
  std::string Name{};
  ItemRarity Rarity = ItemRarity::NONE;
  DamageType TypeDamage = DamageType::NONE;
  ClothType TypeCloth = ClothType::NONE;
  std::string Icon{};  // sprite name
  // The tile's picture: `Icon`, else the drawn icon of the item's class.
  std::string IconName() const {
    if (!Icon.empty()) return Icon;
    if (Type == ItemType::WEAPON) return "icons/icon_weapon";
    if (Type == ItemType::EQUIPMENT) return "icons/icon_outfit";
    return "items/utility";
  }
  AttackRange Range = AttackRange::MELEE;
  int Damage = 0;
  int ChemicalDamage = 0;
  int ChemicalKnowledge = 0;
  float ChemicalKnowledgeFactor = 0;
  // The template's stats ("chemicalKnowledge" among them), in the catalog's order.
  struct Stat {
    std::string type;
    int value = 0;
  };
  std::vector<Stat> Stats{};
  float Defense = 0;
  int Power = 0;
  std::vector<catalog::Skill> Skills{};
  int FireRate = 0;  // ms between shots; 0 counts as 1000
  float RadiusAttack = 0;
  std::string Description{};
  int LevelTrainingRequired = 0;  // also the item's level
  std::string WeaponPrefab{};     // the weapon model a unit holds
  bool IsUndestroyable = false;
  // An outfit's body parts: mesh names in the reference rig, empty for a part left bare.
  std::string ArmorHelmetID{};
  std::string ArmorTorsoID{};
  std::string ArmorLegsID{};
  std::string ArmorBackpackID{};
  // Sprite names of the outfit's pictures.
  std::string ArmorHelmetIcon{};
  std::string ArmorTorsoIcon{};

  // Damage per second of the hit's kind, truncated; 0 without a kind or a fire rate.
  int GetWeaponDPS() const {
    const int64_t damage = TypeDamage == DamageType::PHYSICAL   ? Damage
                           : TypeDamage == DamageType::CHEMICAL ? ChemicalDamage
                                                                : 0;
    if (TypeDamage == DamageType::NONE || FireRate == 0) return 0;
    return static_cast<int>(damage * 1000 / FireRate);
  }
};

// Rarities go to the server by member name ("EPIC"); found by the JSON writer.
[[maybe_unused]] inline auto JsonEnumNames(ItemData::ItemRarity) {
  using R = ItemData::ItemRarity;
  return std::array{std::pair{R::NONE, "NONE"},         std::pair{R::COMMON, "COMMON"}, std::pair{R::UNCOMMON, "UNCOMMON"},
                    std::pair{R::RARE, "RARE"},         std::pair{R::EPIC, "EPIC"},     std::pair{R::LEGENDARY, "LEGENDARY"},
                    std::pair{R::RELIC, "RELIC"}};
}

}  // namespace burrow
