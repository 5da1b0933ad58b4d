#include "workshops/crafting/CraftingDisplays.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/AssetKeys.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "workshops/crafting/CraftingUI.h"

namespace burrow {

namespace {
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// ---- the counters

void CraftingBlueprintCurrencyDisplay::Start() {
  AssetManager* assets = AssetManager::Instance();
  if (!assets) return;
  const std::pair<const engine::Ref<engine::ui::Image>*, ItemData::ItemRarity> images[] = {
      {&commonBlueprintImage, ItemData::ItemRarity::COMMON}, {&uncommonBlueprintImage, ItemData::ItemRarity::UNCOMMON},
      {&rareBlueprintImage, ItemData::ItemRarity::RARE},     {&epicBlueprintImage, ItemData::ItemRarity::EPIC},
      {&legendaryBlueprintImage, ItemData::ItemRarity::LEGENDARY}};
  for (const auto& [image, rarity] : images) {
    if (*image) (*image)->sprite = assets->GetBlueprintSprite(rarity);
  }
}

void CraftingBlueprintCurrencyDisplay::OnEnable() {
  GameEvents::OnInitialized.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateCurrenciesDisplay);
  GameEvents::OnBlueprintCurrencyChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateBlueprintsDisplay);
  GameEvents::OnGunpowderHasChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateGunpowderDisplay);
  GameEvents::OnHardCurrencyHasChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateHCDisplay);
}

void CraftingBlueprintCurrencyDisplay::OnDisable() {
  GameEvents::OnInitialized.Remove(this, &CraftingBlueprintCurrencyDisplay::UpdateCurrenciesDisplay);
  GameEvents::OnBlueprintCurrencyChanged.Remove(this, &CraftingBlueprintCurrencyDisplay::UpdateBlueprintsDisplay);
  GameEvents::OnGunpowderHasChanged.Remove(this, &CraftingBlueprintCurrencyDisplay::UpdateGunpowderDisplay);
  GameEvents::OnHardCurrencyHasChanged.Remove(this, &CraftingBlueprintCurrencyDisplay::UpdateHCDisplay);
}

void CraftingBlueprintCurrencyDisplay::UpdateCurrenciesDisplay() {
  UpdateBlueprintsDisplay();
  UpdateGunpowderDisplay();
}

void CraftingBlueprintCurrencyDisplay::UpdateBlueprintsDisplay() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  const auto textOf = [this](ItemData::ItemRarity rarity) -> const engine::Ref<engine::ui::Text>* {
    switch (rarity) {
      case ItemData::ItemRarity::COMMON: return &commonBlueprintText;
      case ItemData::ItemRarity::UNCOMMON: return &uncommonBlueprintText;
      case ItemData::ItemRarity::RARE: return &rareBlueprintText;
      case ItemData::ItemRarity::EPIC: return &epicBlueprintText;
      case ItemData::ItemRarity::LEGENDARY: return &legendaryBlueprintText;
      default: return nullptr;
    }
  };
  for (ItemData::ItemRarity rarity : CraftingUI::blueprintRarities) {
    const engine::Ref<engine::ui::Text>* text = textOf(rarity);
    if (text && *text) (*text)->text = Utils::FormatN0(player->GetBlueprintCurrencyByType(rarity));
  }
}

void CraftingBlueprintCurrencyDisplay::UpdateGunpowderDisplay() {
  const PlayerData* player = PlayerData::Instance();
  if (player && gunpowderText) gunpowderText->text = Utils::FormatN0(std::floor(player->Gunpowder));
}

void CraftingBlueprintCurrencyDisplay::UpdateHCDisplay() {
  const PlayerData* player = PlayerData::Instance();
  if (player && hcText) hcText->text = Utils::FormatN0(player->HardCurrency);
}

void CraftingBlueprintCurrencyDisplay::ToggleCraftingView(bool isCrafting) {
  Show(startCraftingCurrencyDisplay, !isCrafting);
  Show(inProgressCraftingCurrencyDisplay, isCrafting);
}

// ---- the sub-type tabs

void CraftTypeTabController::Awake() {
  if (_button) clickListener_ = _button->onClick.AddListener([this] { Click(); });
  AssetManager* assets = AssetManager::Instance();
  if (weaponCraftType != crafting::WeaponCraftingType::NONE) {
    if (_iconImage && assets) _iconImage->sprite = assets->GetCraftingSprite(weaponCraftType);
    SetText(_typeText, assetkeys::MemberName(weaponCraftType));
  } else if (outfitCraftType != ItemData::ClothType::NONE) {
    if (_iconImage && assets) _iconImage->sprite = assets->GetCraftingSprite(outfitCraftType);
    SetText(_typeText, assetkeys::MemberName(outfitCraftType));
  }
}

void CraftTypeTabController::OnEnable() {
  // A tab shown again shows its state.
  if (_animator) _animator->SetBool(kSelectedParameter, isSelected);
}

void CraftTypeTabController::OnDestroy() {
  if (_button && clickListener_) _button->onClick.RemoveListener(clickListener_);
}

void CraftTypeTabController::Setup(Callback onClicked, bool startSelected) {
  OnClicked = std::move(onClicked);
  SetSelected(startSelected);
}

void CraftTypeTabController::SetSelected(bool value) {
  if (value == isSelected) return;
  isSelected = value;
  if (_animator) _animator->SetBool(kSelectedParameter, isSelected);
}

void CraftTypeTabController::Click() {
  if (OnClicked) OnClicked(*this);
}

// ---- the information panel's rows

void CraftCostDisplayController::Setup(const titledata::CraftingConfig& config) {
  AssetManager* assets = AssetManager::Instance();
  if (rarityBackgroundImage && assets) rarityBackgroundImage->color = assets->GetRarityColor(config.resultItemRarity);
  SetText(rarityText, assetkeys::MemberName(config.resultItemRarity) + " ITEM");
  if (blueprintCostImage && assets) blueprintCostImage->sprite = assets->GetBlueprintSprite(config.blueprintsRequiredRarity);
  SetText(blueprintCostText, Utils::FormatN0(config.blueprintsRequiredAmount));
  SetText(gunpowdercostText, Utils::FormatN0(config.gunpowderRequired));
  SetText(timeCostText, Utils::FormatTime(config.timeRequiredSec));
}

}  // namespace burrow
