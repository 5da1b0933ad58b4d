/*
 * Drives the crafting screen's small displays and the badge over a workshop from player data,
 * recipes and the crafting screen's state. The counters are pushed: they subscribe to game events
 * while enabled and rewrite their texts when one fires. A tab only passes its click to a callback,
 * and its owner decides what is selected. The badge is polled: each frame it asks the screen
 * whether its line crafts, then copies time left and progress. Widgets are scene references that
 * may be unset, so writes check them first.
 */
#include "workshops/crafting/CraftingDisplays.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/AssetKeys.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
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
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// ---- the counters

void CraftingBlueprintCurrencyDisplay::Start() {
  // With no asset manager the images keep the sprites they have from the scene.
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
  // This event refreshes blueprints and gunpowder together; hard currency is written only on
  // enabling and by its own event.
  GameEvents::OnInitialized.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateCurrenciesDisplay);
  GameEvents::OnBlueprintCurrencyChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateBlueprintsDisplay);
  GameEvents::OnGunpowderHasChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateGunpowderDisplay);
  GameEvents::OnHardCurrencyHasChanged.Add(this, &CraftingBlueprintCurrencyDisplay::UpdateHCDisplay);
  // Shown, the counter is current at once rather than at the next change.
  UpdateHCDisplay();
}

// Each removal must name the same method as its Add in OnEnable, so a listener added there needs
// its partner here.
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
  // Returns the address of the field, or null for a rarity that has no counter. The caller
  // therefore makes two checks: that a field exists, and that the scene filled it.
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
  // Gunpowder can hold a fraction; flooring keeps the counter from showing more than the player
  // has, so 1234.9 reads 1,234.
  if (player && gunpowderText) gunpowderText->text = Utils::FormatN0(std::floor(player->Gunpowder));
}

void CraftingBlueprintCurrencyDisplay::UpdateHCDisplay() {
  const PlayerData* player = PlayerData::Instance();
  if (player && hcText) hcText->text = Utils::FormatN0(player->HardCurrency);
}

// The two groups are opposites, so exactly one of them is on after the call.
void CraftingBlueprintCurrencyDisplay::ToggleCraftingView(bool isCrafting) {
  SetShown(startCraftingCurrencyDisplay, !isCrafting);
  SetShown(inProgressCraftingCurrencyDisplay, isCrafting);
}

// ---- the sub-type tabs

void CraftTypeTabController::Awake() {
  // The listener captures this tab, so its id is kept for removal in OnDestroy. It goes through
  // Click, which looks up OnClicked at the time of the click, so Setup may change the callback
  // later without binding again.
  if (_button) clickListener_ = _button->onClick.AddListener([this] { Click(); });
  AssetManager* assets = AssetManager::Instance();
  // The weapon type wins if both are set. With both NONE the icon and label stay as the scene has
  // them.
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
  // An id of 0 means no listener was added, as when the tab had no button in Awake.
  if (_button && clickListener_) _button->onClick.RemoveListener(clickListener_);
}

void CraftTypeTabController::Setup(Callback onClicked, bool startSelected) {
  OnClicked = std::move(onClicked);
  // Goes through the same-value check: a tab already in the wanted state leaves its animator
  // untouched.
  SetSelected(startSelected);
}

void CraftTypeTabController::SetSelected(bool value) {
  if (value == isSelected) return;
  isSelected = value;
  if (_animator) _animator->SetBool(kSelectedParameter, isSelected);
}

// Does not change the selection; whoever receives the callback must call SetSelected on the tabs
// concerned.
void CraftTypeTabController::Click() {
  if (OnClicked) OnClicked(*this);
}

// ---- the information panel's rows

void CraftCostDisplayController::Setup(const titledata::CraftingConfig& config) {
  AssetManager* assets = AssetManager::Instance();
  // Two rarities are in play: the result's colours the background and gives the label, such as
  // "EPIC ITEM", while the blueprints' own rarity picks the cost picture.
  if (rarityBackgroundImage && assets) rarityBackgroundImage->color = assets->GetRarityColor(config.resultItemRarity);
  SetText(rarityText, assetkeys::MemberName(config.resultItemRarity) + " ITEM");
  if (blueprintCostImage && assets) blueprintCostImage->sprite = assets->GetBlueprintSprite(config.blueprintsRequiredRarity);
  SetText(blueprintCostText, Utils::FormatN0(config.blueprintsRequiredAmount));
  SetText(gunpowdercostText, Utils::FormatN0(config.gunpowderRequired));
  SetText(timeCostText, Utils::FormatTime(config.timeRequiredSec));
}

// ---- the room's badge

void CraftingModuleDisplayer::Awake() { Screen(); }

// Looks the screen up until it is found, then keeps the reference. A badge that wakes before the
// screen exists thus picks it up in a later frame, so callers must accept null.
CraftingUI* CraftingModuleDisplayer::Screen() {
  if (!_craftingUI) {
    if (CraftingUI* screen = CraftingUI::Instance()) _craftingUI = screen->refAs<CraftingUI>();
  }
  return _craftingUI.get();
}

void CraftingModuleDisplayer::Show(ModuleTypes type, bool isReady) {
  // Set up before activation, so the badge appears with the right icon and group.
  Init(type, isReady);
  gameObject().SetActive(true);
}

void CraftingModuleDisplayer::Hide() { gameObject().SetActive(false); }

void CraftingModuleDisplayer::Init(ModuleTypes type, bool isReady) {
  // Any type other than the weapon workshop is treated as outfits; callers must pass only the two
  // crafting workshops.
  _craftingType = type == ModuleTypes::WEAPON_WORKSHOP ? crafting::CraftingModuleType::WEAPONS_CRAFTING
                                                       : crafting::CraftingModuleType::OUTFIT_CRAFTING;
  // Reads _craftingType, so it has to follow the assignment above.
  UpdateIcon();
  UpdateReadyState(isReady);
}

void CraftingModuleDisplayer::UpdateIcon() {
  const CConstants::IconsType kind = _craftingType == crafting::CraftingModuleType::WEAPONS_CRAFTING
                                         ? CConstants::IconsType::ICON_WEAPON
                                         : CConstants::IconsType::ICON_OUTFIT;
  engine::ui::SpriteRef icon;
  // The badge's own icon data goes first and the asset manager is the fallback. If neither is
  // there, the empty sprite is still assigned and clears both images.
  if (_iconsData) {
    icon = _iconsData->GetIconByType(kind);
  } else if (AssetManager* assets = AssetManager::Instance()) {
    icon = assets->GetIconByType(kind);
  }
  if (_craftingIcon) _craftingIcon->sprite = icon;
  if (_craftingCompletedIcon) _craftingCompletedIcon->sprite = icon;
}

void CraftingModuleDisplayer::UpdateReadyState(bool isReady) {
  _isReady = isReady;
  SetShown(_craftingProgress, !isReady);
  SetShown(_craftingCompleted, isReady);
}

void CraftingModuleDisplayer::UpdateTimeLeft(float timeleft) {
  SetText(_timeLeftText, Utils::FormatTime(timeleft));
  // Turns the badge ready in the frame the time runs out, without waiting for another Show.
  // Nothing here turns it back: that takes a new Init or UpdateReadyState(false).
  if (timeleft <= 0) UpdateReadyState(true);
}

void CraftingModuleDisplayer::UpdateSlider(float percentaje) {
  // The fill is a share from 0 to 1, not a percentage: a quarter of the time left gives 0.75.
  if (_slider) _slider->set_fillAmount(percentaje);
}

void CraftingModuleDisplayer::Update() {
  const CraftingUI* screen = Screen();
  // When the line isn't crafting, the texts, fill and ready state stay as last written.
  if (screen && screen->IsCrafting(_craftingType)) OnCraftingUpdated();
}

void CraftingModuleDisplayer::OnCraftingUpdated() {
  const CraftingUI* screen = Screen();
  // Checked again because this method is public and can be called without going through Update.
  if (!screen) return;
  UpdateTimeLeft(screen->GetTimeLeft(_craftingType));
  UpdateSlider(_craftingType == crafting::CraftingModuleType::WEAPONS_CRAFTING ? screen->GetNormalizedWeaponCraftProgress()
                                                                               : screen->GetNormalizedOutfitCraftProgress());
}

}  // namespace burrow
