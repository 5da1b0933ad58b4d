#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backend/records/CraftingTypes.h"
#include "backend/records/ProfileRecords.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "player/WorkshopEvents.h"

namespace burrow {

// The crafting screen. So far its kinds of workshop and tabs, the blueprint order, its open
// and close events, and what the rooms' badges ask of the two crafting lines, which it reads
// from the player's profile and the recipes.
class CraftingUI : public Singleton<CraftingUI> {
 public:
  static inline engine::Event<>& OnOpenWeaponCraftingUI = WorkshopEvents::OnOpenWeaponCraftingUI;
  static inline engine::Event<>& OnOpenArmorCraftingUI = WorkshopEvents::OnOpenArmorCraftingUI;
  static inline engine::Event<>& OnCloseCraftingUI = WorkshopEvents::OnCloseCraftingUI;

  using CraftingModuleType = crafting::CraftingModuleType;
  using WeaponCraftingType = crafting::WeaponCraftingType;
  using PlayerCurrentCraftingProgress = profile::PlayerCurrentCraftingProgress;
  static constexpr const std::array<ItemData::ItemRarity, 5>& blueprintRarities = crafting::blueprintRarities;

  // A copy of the line of that workshop kind; throws std::logic_error for any other value.
  PlayerCurrentCraftingProgress GetCraftingProgress(CraftingModuleType type) const;
  bool IsCrafting(CraftingModuleType type) const { return GetCraftingProgress(type).IsCrafting(); }
  // An idle line is ready too: ask IsCrafting first.
  bool IsReady(CraftingModuleType type) const { return GetCraftingProgress(type).IsReady(); }
  float GetTimeLeft(CraftingModuleType type) const { return GetCraftingProgress(type).TimeLeft(); }
  float GetCraftingCurrentProgressPercentaje(CraftingModuleType type) const;
  float GetNormalizedWeaponCraftProgress() const;
  float GetNormalizedOutfitCraftProgress() const;
  std::string GetWeaponCraftingTimeLeftText() const;
  std::string GetOutfitCraftingTimeLeftText() const;

  // 0 while idle; else the share of its own recipe's time (the level and rarity it was started
  // at) that has passed. Without that recipe: 1 once no time is left, 0 before.
  static float NormalizedProgress(const PlayerCurrentCraftingProgress& line, CraftingModuleType type);
  // "" while idle, the time left while some is, "READY" then.
  static std::string TimeLeftText(const PlayerCurrentCraftingProgress& line);
};

}  // namespace burrow
