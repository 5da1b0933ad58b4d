#pragma once

#include <array>
#include <cstdint>

#include "engine/Event.h"
#include "items/ItemData.h"

namespace burrow {

// The crafting screen. So far only its kinds of workshop and tabs, the blueprint order and
// its open and close events.
class CraftingUI {
 public:
  static inline engine::Event<> OnOpenWeaponCraftingUI;
  static inline engine::Event<> OnOpenArmorCraftingUI;
  static inline engine::Event<> OnCloseCraftingUI;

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
  // Whether the workshop crafts, and whether that crafting is done. Crafting can't be started
  // in this client yet.
  bool IsCrafting(CraftingModuleType /*type*/) const { return false; }
  bool IsReady(CraftingModuleType /*type*/) const { return false; }

  static constexpr std::array<ItemData::ItemRarity, 5> blueprintRarities{
      ItemData::ItemRarity::COMMON, ItemData::ItemRarity::UNCOMMON, ItemData::ItemRarity::RARE,
      ItemData::ItemRarity::EPIC, ItemData::ItemRarity::LEGENDARY};
};

}  // namespace burrow
