#pragma once

#include <array>
#include <cstdint>

#include "backend/records/CraftingTypes.h"
#include "engine/Event.h"
#include "player/WorkshopEvents.h"

namespace burrow {

// The crafting screen. So far only its kinds of workshop and tabs, the blueprint order and
// its open and close events.
class CraftingUI {
 public:
  static inline engine::Event<>& OnOpenWeaponCraftingUI = WorkshopEvents::OnOpenWeaponCraftingUI;
  static inline engine::Event<>& OnOpenArmorCraftingUI = WorkshopEvents::OnOpenArmorCraftingUI;
  static inline engine::Event<>& OnCloseCraftingUI = WorkshopEvents::OnCloseCraftingUI;

  using CraftingModuleType = crafting::CraftingModuleType;
  using WeaponCraftingType = crafting::WeaponCraftingType;
  static constexpr const std::array<ItemData::ItemRarity, 5>& blueprintRarities = crafting::blueprintRarities;

  // Whether the workshop crafts, and whether that crafting is done. Crafting can't be started
  // in this client yet.
  bool IsCrafting(CraftingModuleType /*type*/) const { return false; }
  bool IsReady(CraftingModuleType /*type*/) const { return false; }
};

}  // namespace burrow
