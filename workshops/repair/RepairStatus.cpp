/*
 * Shows the repair progress of a single item outside the slot widgets. SetItem stores the item and
 * calls ToggleRepairDispay, which asks PopupRepairWorkshop for the item's state and slot and works
 * out the elapsed time from the slot's record. Update then counts on frame time and calls
 * ToggleRepairDispay again when the time is up. Button presses go to the callbacks given in Setup.
 */
#include "workshops/repair/RepairStatus.h"

#include <cstdint>

#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "items/PlayerItemsManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

// Points into the shared slot list, so the result must not be kept once that list may change. Null
// means the item is in no known slot.
RepairWorkshopSlotData* RecordOfSlot(const std::string& slotId) {
  if (slotId.empty()) return nullptr;
  for (auto& record : PlayerProfile::repairWorkshopData.slotDatas) {
    if (record.slotId == slotId) return &record;
  }
  return nullptr;
}
}  // namespace

void RepairStatus::Awake() {
  // Each press asks the owner's callback at the time of the press.
  if (auto* button = speedUpAdButton.get()) button->onClick.AddListener([this] { SpeedUpAdPressed(); });
  if (auto* button = speedUpHCButton.get()) button->onClick.AddListener([this] { SpeedUpHCPressed(); });
  if (auto* button = claimRepairedItemButton.get()) button->onClick.AddListener([this] { ClaimPressed(); });
  if (auto* text = speedUpAdTimeText.get()) text->text = RepairAdReductionText();
}

void RepairStatus::Setup(Callback ad, Callback hc, Callback claim) {
  speedUpAdButtonCallback = std::move(ad);
  speedUpHCButtonCallback = std::move(hc);
  claimButtonCallback = std::move(claim);
  // Awake writes this text too; doing it here as well picks up the game data's current reduction
  // whenever an owner sets the block up.
  if (auto* text = speedUpAdTimeText.get()) text->text = RepairAdReductionText();
}

void RepairStatus::SpeedUpAdPressed() {
  if (speedUpAdButtonCallback) speedUpAdButtonCallback();
}
void RepairStatus::SpeedUpHCPressed() {
  if (speedUpHCButtonCallback) speedUpHCButtonCallback();
}
void RepairStatus::ClaimPressed() {
  if (claimButtonCallback) claimButtonCallback();
}

// The item and its id must be stored first, because the toggle looks up state, slot and duration
// from them.
void RepairStatus::SetItem(const ItemData& item, const std::string& instanceId, bool repairing) {
  item_ = item;
  instanceId_ = instanceId;
  ToggleRepairDispay(repairing);
}

// Leaving the active state is enough to stop the countdown, as Update returns at once. The item
// and the callbacks stay until they are replaced.
void RepairStatus::Teardown() { state = RepairSlotState::UNAVAILABLE; }

void RepairStatus::ToggleRepairDispay(bool repairing) {
  isRepairing = repairing;
  for (const auto& part : displayDuringRepairs) SetShown(part, repairing);
  for (const auto& part : hideDuringRepairs) SetShown(part, !repairing);

  // The caller's flag picks the two part lists above, but the state comes from the workshop and
  // decides between the progress and claim parts.
  state = PopupRepairWorkshop::GetRepairSlotStateFromItemInstanceId(instanceId_);
  SetShown(repairInProgress, state == RepairSlotState::ACTIVE);
  SetShown(readyToClaim, state == RepairSlotState::READY);

  const std::string slotId = PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(instanceId_);
  RepairWorkshopSlotData* record = RecordOfSlot(slotId);
  const int64_t now = MyProfile::ServerNow();
  // Held ready from now on, as the workshop's slot holds it.
  if (state == RepairSlotState::READY && record) record->expirationTimestamp = now;
  // The ready stamp above comes before this return, so it is written whatever the caller's flag
  // says.
  if (!isRepairing) return;

  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const int durability = items ? items->GetPlayerItemByInstanceId(instanceId_).durability : 0;
  int cost = 0;
  int duration = 0;
  PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(item_.Rarity), durability, cost, duration);
  totalRepairDuration = static_cast<float>(duration);
  // Counted to the millisecond, as the server prices the rest of the wait.
  const int64_t untilEndMs = (record ? record->expirationTimestamp : now) - now;
  // With no record the time to the end is 0 ms, so the repair counts as fully elapsed. With 15000
  // ms left of a 60 s repair, elapsed is 45 s.
  currentRepairElapsedTime = totalRepairDuration - static_cast<float>(static_cast<double>(untilEndMs) / 1000.0);
}

void RepairStatus::Update() {
  if (state != RepairSlotState::ACTIVE) return;
  currentRepairElapsedTime += engine().deltaTime();
  // The same formula as the workshop slot's, so both displays agree on the dwellers' reduction.
  const float remaining = RepairSlotController::CalculateModdedRemainingRepairTime(totalRepairDuration,
                                                                                  currentRepairElapsedTime);
  if (auto* text = speedUpHCCostText.get()) {
    text->text = Utils::GetFormattedNumber(PopupRepairWorkshop::GetSpeedUpCost(remaining));
  }
  if (remaining > 0) {
    if (auto* fill = progressBarFillImage.get(); fill && totalRepairDuration > 0) {
      fill->set_fillAmount((totalRepairDuration - remaining) / totalRepairDuration);
    }
    if (auto* text = progressBarText.get()) text->text = Utils::FormatTime(remaining);
  } else {
    // The state is asked for again rather than set to ready here. If the workshop still answers
    // active, the elapsed time is worked out afresh and the next frame tries again.
    ToggleRepairDispay(isRepairing);
  }
}

}  // namespace burrow
