#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class InventoryBlueprintItemBase;
class InventoryItem;

// The one confirmation every request to throw items away passes through: the items as
// tiles, their number, and with crafting on the blueprints they give.
class PopupConfirmDropMultipleItems : public engine::Component {
 public:
  static constexpr const char* dropTitle = "DROP ITEMS";
  static constexpr const char* disassembleTitle = "DISASSEMBLING ITEMS";
  static constexpr const char* confirmDropItemsFormat =
      "Do you want to DROP <color=#D4B91D>{0}</color> items?\nThis <color=#D4B91D>CAN'T BE UNDONE!</color>";
  static constexpr const char* confirmDisassembleItemsFormat =
      "Do you want to DISASSEMBLE <color=#D4B91D>{0}</color> item(s)?";
  // The ids and whether blueprints are granted.
  using ConfirmAction = std::function<void(std::vector<std::string>&, bool)>;

  // ---- set in the scene; every part may be missing
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnDropAll;
  std::vector<engine::Ref<engine::ui::Button>> cancelButtons;
  engine::Ref<engine::ui::ScrollRect> _scroll;
  // The tiles are made under it.
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _blueprintPanel;
  // At least one per rarity COMMON to LEGENDARY.
  std::vector<engine::Ref<InventoryBlueprintItemBase>> blueprintDisplays;
  std::string itemSlotPrefab = "inventory/slot";
  // Places the tile shown `index`-th in the list (the scene's layout); unset, tiles stay
  // where made.
  std::function<void(InventoryItem& tile, int index)> _placeTile;

  void Setup(const std::vector<std::string>& dropItemIds, ConfirmAction onConfirmDropAll, std::function<void()> onCancel);
  void ConfirmDropAll();
  void CancelDrop();
  void ClosePopup();
  void OpenPopup();
  void ResetView();

  bool IsOpen() const { return _canvas && _canvas->enabled(); }
  const std::vector<std::string>& DropItemIds() const { return dropItemIds; }
  // The pool, in display order; hidden tiles wait to be reused.
  const std::vector<engine::Ref<InventoryItem>>& InventoryItems() const { return inventoryItems; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void TryingDropItem(std::vector<std::string>& ids, ConfirmAction onConfirm, std::function<void()> onCancel);
  InventoryItem* TakeTile();

  std::vector<std::string> dropItemIds;
  ConfirmAction onConfirmDropAll;
  std::function<void()> onCancel;
  std::vector<engine::Ref<InventoryItem>> inventoryItems;
  uint64_t _dropAllListener = 0;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> _cancelListeners;
};

}  // namespace burrow
