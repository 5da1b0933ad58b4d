#pragma once

#include <memory>
#include <string>

#include "backend/records/DestroyedItemsData.h"
#include "backend/records/ItemData.h"
#include "core/CConstants.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class IconsManagerData;

// One destroyed item's tile: its icon, rarity colours, level and the broken mark of its kind.
class DestroyedItemDisplayer : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _background;  // may be absent
  engine::Ref<engine::ui::Image> _border;      // may be absent
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Image> _brokenIcon;
  engine::Ref<engine::ui::Text> _levelText;
  std::shared_ptr<IconsManagerData> _iconsManagerData;  // none: the asset manager's

  void Setup(const ItemData& itemData);
  void UpdateRarityColor(ItemData::ItemRarity rarity);
  void SetLevel(int level);
  void SetBrokenIcon(ItemData::ItemType type);
  void SetIcon(engine::ui::SpriteRef sprite);

  // The mark of a destroyed item of that type: a weapon's, else an outfit's.
  static CConstants::IconsType BrokenIconType(ItemData::ItemType type) {
    return type == ItemData::ItemType::WEAPON ? CConstants::IconsType::ICON_BROKEN_WEAPON
                                              : CConstants::IconsType::ICON_BROKEN_OUTFIT;
  }
};

// The items a battle wore out and the blueprints they gave back, on the result screens. Init
// only adds tiles; the screen shows the panel when the player asks for it.
class DestroyedItemsPanel : public engine::Component {
 public:
  std::string _destroyedItemTemplate;  // object template carrying a DestroyedItemDisplayer
  std::string _blueprintTemplate;      // object template carrying an InventoryBlueprintItemBase
  engine::Ref<engine::Transform> _destroyedItemsContainer;
  engine::Ref<engine::Transform> _blueprintsContainer;

  void Init(const DestroyedItemsData& data);
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }

 private:
  engine::GameObject* Create(const std::string& objectTemplate, const engine::Ref<engine::Transform>& parent);
};

}  // namespace burrow
