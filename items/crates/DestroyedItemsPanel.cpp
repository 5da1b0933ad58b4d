/*
 * Fills the result panel with one tile per destroyed item and one per blueprint entry that gave
 * something. Init instantiates a template for each record, parents it to the matching container
 * and passes the record to the widget on the tile. The item tile then sets its icon, colours,
 * level and broken mark independently, so an unset widget reference skips only its own part.
 */
#include "items/crates/DestroyedItemsPanel.h"

#include "core/AssetManager.h"
#include "core/IconsManagerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/inventory/InventoryWidgets.h"

namespace burrow {

void DestroyedItemDisplayer::Setup(const ItemData& itemData) {
  SetIcon(std::make_shared<const engine::Sprite>(engine::Sprite{itemData.IconName()}));
  UpdateRarityColor(itemData.Rarity);
  SetLevel(itemData.LevelTrainingRequired);
  SetBrokenIcon(itemData.Type);
}

void DestroyedItemDisplayer::UpdateRarityColor(ItemData::ItemRarity rarity) {
  // Without an asset manager both colours stay as the template set them.
  AssetManager* assets = AssetManager::Instance();
  if (!assets) return;
  if (engine::ui::Image* background = _background.get()) background->color = assets->GetRarityColor(rarity);
  if (engine::ui::Image* border = _border.get()) border->color = assets->GetRarityBorderColor(rarity);
}

void DestroyedItemDisplayer::SetLevel(int level) {
  if (engine::ui::Text* text = _levelText.get()) text->text = "Lvl " + std::to_string(level);
}

void DestroyedItemDisplayer::SetBrokenIcon(ItemData::ItemType type) {
  engine::ui::Image* mark = _brokenIcon.get();
  if (!mark) return;
  const CConstants::IconsType kind = BrokenIconType(type);
  // The tile's own icon data wins; the asset manager is asked only when there is none. With
  // neither, the mark keeps its sprite.
  if (_iconsManagerData) {
    mark->sprite = _iconsManagerData->GetIconByType(kind);
  } else if (AssetManager* assets = AssetManager::Instance()) {
    mark->sprite = assets->GetIconByType(kind);
  }
}

void DestroyedItemDisplayer::SetIcon(engine::ui::SpriteRef sprite) {
  if (engine::ui::Image* icon = _icon.get()) icon->sprite = std::move(sprite);
}

engine::GameObject* DestroyedItemsPanel::Create(const std::string& objectTemplate,
                                                const engine::Ref<engine::Transform>& parent) {
  engine::GameObject* tile = engine().Instantiate(objectTemplate);
  if (!tile) {
    engine::Log::Error("Destroyed items panel: no template '" + objectTemplate + "'");
    return nullptr;
  }
  // An unset container puts the tile directly under the panel's own object.
  tile->SetParent(parent ? &parent->gameObject() : &gameObject());
  return tile;
}

void DestroyedItemsPanel::Init(const DestroyedItemsData& data) {
  for (const ItemData& item : data.DestroyedItems) {
    engine::GameObject* tile = Create(_destroyedItemTemplate, _destroyedItemsContainer);
    // A missing template or widget costs only this tile's contents; the loop goes on with the next
    // item.
    if (auto* displayer = tile ? tile->GetComponent<DestroyedItemDisplayer>() : nullptr) displayer->Setup(item);
  }
  for (const profile::BlueprintCurrency& entry : data.BlueprintsGained.blueprintCurrencies) {
    if (entry.amount < 1) continue;
    engine::GameObject* tile = Create(_blueprintTemplate, _blueprintsContainer);
    if (auto* blueprint = tile ? tile->GetComponent<InventoryBlueprintItemBase>() : nullptr) {
      blueprint->Setup(entry.rarity, entry.amount);
    }
  }
}

}  // namespace burrow
