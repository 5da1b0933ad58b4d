#pragma once

#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ItemInfoPopup.h"
#include "workshops/repair/RepairSlotController.h"

namespace burrow {

// One item's repair progress: its countdown on game time, the two speed-ups and the claim once
// ready. The picker and the item details own it and give it their own callbacks.
class RepairStatus : public ItemRepairBlock {
 public:
  using RepairSlotState = RepairSlotController::RepairSlotState;

  // ---- set in the scene; any of the three buttons may be absent
  engine::Ref<engine::ui::Button> speedUpAdButton;
  engine::Ref<engine::ui::Text> speedUpAdTimeText;
  engine::Ref<engine::ui::Button> speedUpHCButton;
  engine::Ref<engine::ui::Text> speedUpHCCostText;
  engine::Ref<engine::GameObject> readyToClaim;
  engine::Ref<engine::ui::Button> claimRepairedItemButton;
  engine::Ref<engine::GameObject> repairInProgress;
  engine::Ref<engine::ui::Image> progressBarFillImage;
  engine::Ref<engine::ui::Text> progressBarText;
  // Shown only while the item is in a repair slot, and hidden then.
  std::vector<engine::Ref<engine::GameObject>> displayDuringRepairs;
  std::vector<engine::Ref<engine::GameObject>> hideDuringRepairs;

  void Setup(Callback speedUpAdButtonCallback, Callback speedUpHCButtonCallback, Callback claimButtonCallback) override;
  void SetItem(const ItemData& item, const std::string& instanceId, bool isRepairing) override;
  void Teardown() override;

  // ---- the buttons: one callback per press
  void SpeedUpAdPressed();
  void SpeedUpHCPressed();
  void ClaimPressed();

  RepairSlotState State() const { return state; }
  bool IsRepairing() const { return isRepairing; }
  float TotalRepairDuration() const { return totalRepairDuration; }
  float CurrentRepairElapsedTime() const { return currentRepairElapsedTime; }
  const std::string& InstanceId() const { return instanceId_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ToggleRepairDispay(bool repairing);

  Callback speedUpAdButtonCallback, speedUpHCButtonCallback, claimButtonCallback;
  bool isRepairing = false;
  float totalRepairDuration = 0;
  float currentRepairElapsedTime = 0;
  RepairSlotState state = RepairSlotState::UNAVAILABLE;
  ItemData item_;
  std::string instanceId_;
};

}  // namespace burrow
