#include "workshops/crafting/CraftingUI.h"

#include <stdexcept>

#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"

namespace burrow {

namespace {
// The recipe of a level and rarity without the lookup's error line: the badges ask every frame.
const titledata::CraftingConfig* RecipeOf(crafting::CraftingModuleType type, int level, ItemData::ItemRarity rarity) {
  const auto& data = TitleData::craftingData;
  const auto& recipes = type == crafting::CraftingModuleType::WEAPONS_CRAFTING ? data.weaponConfigs : data.outfitConfigs;
  for (const auto& recipe : recipes) {
    if (recipe.workshopLevel == level && recipe.resultItemRarity == rarity) return &recipe;
  }
  return nullptr;
}
}  // namespace

CraftingUI::PlayerCurrentCraftingProgress CraftingUI::GetCraftingProgress(CraftingModuleType type) const {
  switch (type) {
    case CraftingModuleType::WEAPONS_CRAFTING:
      return PlayerProfile::playerCraftingData.weaponCraftingProgress;
    case CraftingModuleType::OUTFIT_CRAFTING:
      return PlayerProfile::playerCraftingData.outfitCraftingProgress;
  }
  throw std::logic_error("CraftingUI: no crafting line of kind " + std::to_string(static_cast<int>(type)));
}

float CraftingUI::NormalizedProgress(const PlayerCurrentCraftingProgress& line, CraftingModuleType type) {
  if (!line.IsCrafting()) return 0;
  const titledata::CraftingConfig* recipe = RecipeOf(type, line.workshopLevel, line.rarity);
  const float left = line.TimeLeft();
  if (!recipe || recipe->timeRequiredSec <= 0) return left <= 0 ? 1.0f : 0.0f;
  return (recipe->timeRequiredSec - left) / recipe->timeRequiredSec;
}

std::string CraftingUI::TimeLeftText(const PlayerCurrentCraftingProgress& line) {
  if (!line.IsCrafting()) return "";
  const float left = line.TimeLeft();
  return left > 0 ? Utils::FormatTime(left) : "READY";
}

float CraftingUI::GetCraftingCurrentProgressPercentaje(CraftingModuleType type) const {
  return NormalizedProgress(GetCraftingProgress(type), type);
}
float CraftingUI::GetNormalizedWeaponCraftProgress() const {
  return GetCraftingCurrentProgressPercentaje(CraftingModuleType::WEAPONS_CRAFTING);
}
float CraftingUI::GetNormalizedOutfitCraftProgress() const {
  return GetCraftingCurrentProgressPercentaje(CraftingModuleType::OUTFIT_CRAFTING);
}
std::string CraftingUI::GetWeaponCraftingTimeLeftText() const {
  return TimeLeftText(GetCraftingProgress(CraftingModuleType::WEAPONS_CRAFTING));
}
std::string CraftingUI::GetOutfitCraftingTimeLeftText() const {
  return TimeLeftText(GetCraftingProgress(CraftingModuleType::OUTFIT_CRAFTING));
}

}  // namespace burrow
