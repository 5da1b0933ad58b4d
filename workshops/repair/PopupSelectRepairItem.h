#pragma once

#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace burrow {

class InventoryItem;
class PopupRepairWorkshop;
class RepairStatus;

// The repair workshop's item picker: the worn items in storage, the selected one's timed and
// instant repair, and the progress block of an item already in a slot. Every change is a
// request through the game events; the player data calls back only on the server's success.
class PopupSelectRepairItem : public engine::Component {
 public:
  // ---- set in the scene
  // Unset: the workshop singleton, taken on waking.
  engine::Ref<PopupRepairWorkshop> repairWorkshop;
  engine::Ref<InventoryItem> selectedItemDisplay;
  engine::Ref<engine::ui::Text> selectedItemNameText;
  engine::Ref<engine::ui::Button> repairNowButton;
  engine::Ref<engine::ui::Text> repairNowHCCostText;
  engine::Ref<engine::ui::Button> repairStartButton;
  engine::Ref<engine::ui::Text> repairDurationText;
  engine::Ref<engine::ui::Text> repairCostText;
  engine::Ref<engine::GameObject> noAvailableSlotsWarning;
  // A fixed number of list tiles: further worn items wait for a later opening.
  std::vector<engine::Ref<InventoryItem>> itemSlots;
  engine::Ref<engine::ui::ScrollRect> inventoryScrollRect;
  engine::Ref<RepairStatus> repairStatus;
  engine::Ref<engine::ui::Canvas> canvas;

  // Enables the screen and loads the list; with no initial item the first listed is selected.
  void OpenPopup(const std::string& initialSelectedItemId = "");
  void ClosePopup();
  void SelectItem(const std::string& id);

  // ---- the buttons
  void HandleRepairNowButtonClicked();
  void HandleRepairStartButtonClicked();
  void HandleSpeedUpAdButtonClicked();
  void HandleSpeedUpHCButtonClicked();
  void HandleClaimButtonClicked();

  // Scrolls the list so the tile shows; none: to the list's start.
  void ScrollToElement(engine::GameObject* child);

  bool IsOpen() const;
  const std::string& SelectedItemId() const { return selectedItemId_; }
  int RepairNowCost() const { return repairNowCost; }
  int StartRepairCostSC() const { return startRepairCostSC; }
  int RepairDuration() const { return repairDuration; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadStorageItems(std::string initialSelectionItemId);
  void Listen(bool listen);
  void OnOpenMarket(MarketFocusType type);
  void OnInstantRepairItemCallback(const std::string& itemId);
  void AfterRequest();
  PopupRepairWorkshop* Workshop() const;

  int repairNowCost = 0;
  int startRepairCostSC = 0;
  int repairDuration = 0;
  std::string selectedItemId_;
  bool open_ = false;
  bool listening_ = false;
  uint64_t repairNowListener_ = 0, repairStartListener_ = 0;
};

}  // namespace burrow
