/*
 * Translates enumerators to their names and back through one constant table per enumeration. An
 * overload of MembersOf picks the table from the enumeration's type, and the two templates scan it
 * in opposite directions, MemberName by value and MemberFromName by text. A new enumerator needs a
 * row here, or it is written as a number and its name is not recognised. A new enumeration needs
 * both a table and an overload.
 */
#pragma once

// Member names of the enumerations that the asset registry forms keys from, logs and reads
// from its data file. Kept apart from the JSON enumeration names on purpose: those would
// change how records holding these enumerations are written on the wire.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backend/records/CraftingTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/Powerup.h"
#include "core/CConstants.h"

namespace burrow::assetkeys {

// N must equal the number of rows. Too many rows do not compile, but too few do: the remainder is
// filled with value-initialised pairs whose name is a null pointer, which MemberFromName must
// never compare.
template <class E, size_t N>
using Members = std::array<std::pair<E, const char*>, N>;

// Rows are matched by their enumerator and not by position, so the order need not follow the
// numeric values.
inline constexpr Members<ItemData::ItemRarity, 7> kItemRarity{{
    {ItemData::ItemRarity::NONE, "NONE"},
    {ItemData::ItemRarity::COMMON, "COMMON"},
    {ItemData::ItemRarity::UNCOMMON, "UNCOMMON"},
    {ItemData::ItemRarity::RARE, "RARE"},
    {ItemData::ItemRarity::EPIC, "EPIC"},
    {ItemData::ItemRarity::LEGENDARY, "LEGENDARY"},
    {ItemData::ItemRarity::RELIC, "RELIC"},
}};

inline constexpr Members<ItemData::ClothType, 4> kClothType{{
    {ItemData::ClothType::NONE, "NONE"},
    {ItemData::ClothType::MELEE, "MELEE"},
    {ItemData::ClothType::RANGED, "RANGED"},
    {ItemData::ClothType::CHEMICAL, "CHEMICAL"},
}};

// The names here are the same four as in kClothType, so a name alone does not tell the
// enumeration; the caller of MemberFromName has to state the type.
inline constexpr Members<crafting::WeaponCraftingType, 4> kWeaponCraftingType{{
    {crafting::WeaponCraftingType::NONE, "NONE"},
    {crafting::WeaponCraftingType::MELEE, "MELEE"},
    {crafting::WeaponCraftingType::RANGED, "RANGED"},
    {crafting::WeaponCraftingType::CHEMICAL, "CHEMICAL"},
}};

inline constexpr Members<Powerup::PowerupType, 10> kPowerupType{{
    {Powerup::PowerupType::NONE, "NONE"},
    {Powerup::PowerupType::SNIPER, "SNIPER"},
    {Powerup::PowerupType::MOTIVATION_SPEECH, "MOTIVATION_SPEECH"},
    {Powerup::PowerupType::STIMULANT, "STIMULANT"},
    {Powerup::PowerupType::PARATROOPER, "PARATROOPER"},
    {Powerup::PowerupType::FIRST_AID, "FIRST_AID"},
    {Powerup::PowerupType::BARBED_WIRE, "BARBED_WIRE"},
    {Powerup::PowerupType::AIRSTRIKE, "AIRSTRIKE"},
    {Powerup::PowerupType::MEDIC, "MEDIC"},
    {Powerup::PowerupType::PROPAGANDA, "PROPAGANDA"},
}};

inline constexpr Members<CConstants::Factions, 5> kFactions{{
    {CConstants::Factions::NONE, "NONE"},
    {CConstants::Factions::US, "US"},
    {CConstants::Factions::RU, "RU"},
    {CConstants::Factions::GE, "GE"},
    {CConstants::Factions::JP, "JP"},
}};

// Both lookups are linear: finding the last row, or finding nothing, takes 27 comparisons.
inline constexpr Members<CConstants::IconsType, 27> kIconsType{{
    {CConstants::IconsType::NONE, "NONE"},
    {CConstants::IconsType::SC, "SC"},
    {CConstants::IconsType::HC, "HC"},
    {CConstants::IconsType::LOOT, "LOOT"},
    {CConstants::IconsType::BATTLE, "BATTLE"},
    {CConstants::IconsType::EXPLORER_TEAM, "EXPLORER_TEAM"},
    {CConstants::IconsType::BACKPACK, "BACKPACK"},
    {CConstants::IconsType::DEAD_BACKPACK, "DEAD_BACKPACK"},
    {CConstants::IconsType::FOOD, "FOOD"},
    {CConstants::IconsType::MONEY, "MONEY"},
    {CConstants::IconsType::FOOD_REWARD, "FOOD_REWARD"},
    {CConstants::IconsType::MONEY_REWARD, "MONEY_REWARD"},
    {CConstants::IconsType::TRAINING, "TRAINING"},
    {CConstants::IconsType::UNIT_REWARD, "UNIT_REWARD"},
    {CConstants::IconsType::ENERGY, "ENERGY"},
    {CConstants::IconsType::FRAGMENTS, "FRAGMENTS"},
    {CConstants::IconsType::HC_REWARD, "HC_REWARD"},
    {CConstants::IconsType::MONEY_TRAINING, "MONEY_TRAINING"},
    {CConstants::IconsType::FOOD_TRAINING, "FOOD_TRAINING"},
    {CConstants::IconsType::ASSISTANT_ICON, "ASSISTANT_ICON"},
    {CConstants::IconsType::GUNPOWDER, "GUNPOWDER"},
    {CConstants::IconsType::GUNPOWDER_REWARD, "GUNPOWDER_REWARD"},
    {CConstants::IconsType::GUNPOWDER_TRAINING, "GUNPOWDER_TRAINING"},
    {CConstants::IconsType::ICON_WEAPON, "ICON_WEAPON"},
    {CConstants::IconsType::ICON_OUTFIT, "ICON_OUTFIT"},
    {CConstants::IconsType::ICON_BROKEN_WEAPON, "ICON_BROKEN_WEAPON"},
    {CConstants::IconsType::ICON_BROKEN_OUTFIT, "ICON_BROKEN_OUTFIT"},
}};

// Only the argument's type matters, and the table comes back by reference, uncopied. These
// overloads have to stand above the templates below, since argument-dependent lookup searches the
// enumeration's own namespace and not this one. An enumeration without an overload fails to
// compile.
inline constexpr const auto& MembersOf(ItemData::ItemRarity) { return kItemRarity; }
inline constexpr const auto& MembersOf(ItemData::ClothType) { return kClothType; }
inline constexpr const auto& MembersOf(crafting::WeaponCraftingType) { return kWeaponCraftingType; }
inline constexpr const auto& MembersOf(Powerup::PowerupType) { return kPowerupType; }
inline constexpr const auto& MembersOf(CConstants::Factions) { return kFactions; }
inline constexpr const auto& MembersOf(CConstants::IconsType) { return kIconsType; }

// The declared name ("EPIC"), or the number as text for a value without a member.
template <class E>
std::string MemberName(E value) {
  // E{} merely selects the overload; the zero value need not be a member.
  for (const auto& [member, name] : MembersOf(E{})) {
    if (member == value) return name;
  }
  // A value 42 without a row gives "42", which MemberFromName does not turn back into a value.
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member with exactly this name.
template <class E>
std::optional<E> MemberFromName(std::string_view name) {
  for (const auto& [member, n] : MembersOf(E{})) {
    // Compares the whole text, case included: for ItemRarity "EPIC" matches, while "epic" and an
    // empty name do not.
    if (name == n) return member;
  }
  // An unknown name is not logged here, so the caller must handle the empty result.
  return std::nullopt;
}

}  // namespace burrow::assetkeys
