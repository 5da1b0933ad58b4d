#pragma once

#include <array>
#include <cstdint>

#include "backend/records/ItemData.h"

namespace burrow::crafting {

// Picks the weapon or the outfit recipes.
enum class CraftingModuleType : int32_t {
  WEAPONS_CRAFTING = 0,
  OUTFIT_CRAFTING = 1,
};

// The weapon crafting tabs; their icon key is "W_" and the member's name.
enum class WeaponCraftingType : int32_t {
  NONE = 0,
  MELEE = 1,
  RANGED = 2,
  CHEMICAL = 3,
};

// The order in which blueprint lists are built.
inline constexpr std::array<ItemData::ItemRarity, 5> blueprintRarities{
    ItemData::ItemRarity::COMMON, ItemData::ItemRarity::UNCOMMON, ItemData::ItemRarity::RARE, ItemData::ItemRarity::EPIC,
    ItemData::ItemRarity::LEGENDARY};

}  // namespace burrow::crafting
