/*
 * Fills one store entry from a lootbox record and, when the view button is clicked, sends that
 * record out through GameEvents::OnViewLootboxInfo. Setup stores a copy in data, and the click
 * handler passes on that copy, so a click reports whatever Setup stored last.
 */
#include "market/SlotMarketLootbox.h"

#include <string>

#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void SlotMarketLootbox::Awake() {
  if (auto* button = _btnView.get()) {
    _viewListener = button->onClick.AddListener([this] { HandleViewButtonClicked(); });
  }
}

void SlotMarketLootbox::OnDestroy() {
  // _viewListener stays 0 if Awake found no button, and then there is nothing to remove.
  if (auto* button = _btnView.get(); button && _viewListener) button->onClick.RemoveListener(_viewListener);
}

void SlotMarketLootbox::Setup(const titledata::LootboxData& entry) {
  data = entry;
  if (auto* name = _txtName.get()) name->text = data.name;
  const titledata::MultiCurrencyCost::Price cost = data.cost.GetCost();
  if (!cost.success) engine::Log::Error("Cannot get cost of lootbox");
  AssetManager* assets = AssetManager::Instance();
  const bool hc = cost.currency == "HC";
  // Only these two codes get an icon and a number; any other code hides the icon and shows
  // freeCost. The icon is switched on again here because an earlier Setup may have hidden it.
  if (hc || cost.currency == "SC") {
    const CConstants::IconsType type = hc ? CConstants::IconsType::HC : CConstants::IconsType::SC;
    if (auto* icon = _imgCostCurrency.get()) {
      icon->gameObject().SetActive(true);
      if (assets) icon->sprite = assets->GetIconByType(type);
    }
    if (auto* text = _txtCost.get()) text->text = std::to_string(cost.cost);
  } else {
    engine::Log::Warning("Unhandeled Currency Code: " + cost.currency);
    if (auto* icon = _imgCostCurrency.get()) icon->gameObject().SetActive(false);
    if (auto* text = _txtCost.get()) text->text = freeCost;
  }
  if (auto* image = _imgLootbox.get(); image && assets) image->sprite = assets->GetLootboxSprite(data.image);
}

void SlotMarketLootbox::HandleViewButtonClicked() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnViewLootboxInfo.Invoke(data);
}

}  // namespace burrow
