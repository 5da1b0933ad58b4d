/*
 * Drives one repair slot's widget as a small state machine. Init leaves the slot unavailable,
 * SetupRepairInfo then makes it idle or hands the item to SetRepairItem, and Update counts an
 * active repair down until it turns ready. ChangeState does the switching of visible parts, while
 * ShowProgress fills in the price, bar and time. The countdown starts from the slot's server
 * timestamp and then runs on frame time. A slot that turns ready also writes to the shared slot
 * records in PlayerProfile, so code that reads them sees the change.
 */
#include "workshops/repair/RepairSlotController.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {

namespace {
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}
// For components such as buttons, the whole owning object is switched. As with plain objects, a
// part left unset in the scene is skipped.
template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

std::string RepairAdReductionText() {
  // Whole seconds first, then minutes as a float: 90000 ms reads "-1.5 min".
  const int64_t seconds = TitleData::gameData.repairSpeedUpWatchAdReductionMs / 1000;
  char minutes[32];
  // %g writes no trailing zeros, so 300000 ms gives "-5 min" rather than "-5.000000 min".
  std::snprintf(minutes, sizeof minutes, "%g", static_cast<float>(seconds) / 60.0f);
  return std::string("-") + minutes + " min";
}

// The reduction is a share of the full duration, not of the time left. With a total of 100 s, 30 s
// elapsed and a reduction of 0.2, the result is 80 - 30 = 50 s. The result can be negative;
// callers take zero or less as finished.
float RepairSlotController::CalculateModdedRemainingRepairTime(float totalRepairDuration,
                                                               float currentRepairElapsedTime) {
  const std::vector<float>& table = TitleData::gameData.repairWorkshop.reductionPerDweller;
  float reduction = 0;
  // An empty table means no reduction. The check also protects size() - 1 below, which would wrap
  // round to a huge index.
  if (!table.empty()) {
    const ZizerizModuleData* room = PopupRepairWorkshop::WorkshopModuleData();
    const size_t dwellers = room ? room->DwellersInside.size() : 0;
    // The table is indexed by head count, and its last entry serves any larger count: with three
    // entries, five dwellers use entry 2. The clamp keeps the reduced duration between zero and
    // the full one.
    reduction = std::clamp(table[std::min(dwellers, table.size() - 1)], 0.0f, 1.0f);
  }
  return (1 - reduction) * totalRepairDuration - currentRepairElapsedTime;
}

void RepairSlotController::Awake() {
  if (InventoryItem* item = itemWidget.get()) item->Unlocked();
  SetText(speedUpAdText, RepairAdReductionText());
}

// The settings must be stored before ChangeState, which reads the price, the level and the premium
// flag for the locked texts. A price above zero is what makes a slot premium.
void RepairSlotController::Init(const titledata::RepairWorkshop_SlotSetting& setting) {
  slotId = setting.slotId;
  unlockLevelReq = setting.unlockLevel;
  isPremiumSlot = setting.unlockCost > 0;
  unlockPrice = setting.unlockCost;
  ChangeState(RepairSlotState::UNAVAILABLE);
}

// Replaces all five handlers at once. Any of them may be empty, since each is tested before it is
// called.
void RepairSlotController::SubscribeToSlotEvents(HandleButtonPressed onIdleSlotSelected,
                                                 HandleButtonPressed onPremiumSlotPurchaseButtonPressed,
                                                 HandleButtonPressed onSpeedUpAdButtonPressed,
                                                 HandleButtonPressed onSpeedUpGoldButtonPressed,
                                                 HandleCallbackSuccess claimItemCallback) {
  OnIdleSlotSelected = std::move(onIdleSlotSelected);
  OnPremiumSlotPurchaseButtonPressed = std::move(onPremiumSlotPurchaseButtonPressed);
  OnSpeedUpAdButtonPressed = std::move(onSpeedUpAdButtonPressed);
  OnSpeedUpGoldButtonPressed = std::move(onSpeedUpGoldButtonPressed);
  ClaimItemCallback = std::move(claimItemCallback);
}

// An empty item id stands for a slot with no repair in it.
void RepairSlotController::SetupRepairInfo(const std::string& itemId, int64_t expiration) {
  if (itemId.empty()) {
    ChangeState(RepairSlotState::IDLE);
    return;
  }
  SetRepairItem(itemId, expiration);
}

void RepairSlotController::SetRepairItem(const std::string& itemId, int64_t expiration) {
  playerItemInstanceId = itemId;
  expirationTime = expiration;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(itemId) : std::nullopt;
  const profile::PlayerItem record = items ? items->GetPlayerItemByInstanceId(itemId) : profile::PlayerItem{};
  // Both the item's data and the player's own record are needed: the first gives name and rarity,
  // the second the durability that the duration is worked out from.
  if (!data || record.instanceId.empty()) {
    // The item left the player (sold, lost): nothing to show; the server empties the slot.
    engine::Log::Error("RepairSlotController: slot " + slotId + " holds item " + itemId +
                       ", which the player does not own; shown as empty");
    ChangeState(RepairSlotState::IDLE);
    return;
  }
  if (InventoryItem* widget = itemWidget.get()) {
    widget->LoadData(itemId, data, true, 0);
    widget->Show(data, false);
  }
  SetText(titleText, data->Name);
  int cost = 0;
  int duration = 0;
  // Only the duration, in seconds, is used here; the cost is filled in because the call returns
  // both.
  PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(data->Rarity), record.durability, cost, duration);
  totalRepairDuration = static_cast<float>(duration);
  // Counted to the millisecond, as the server prices the rest of the wait.
  currentRepairElapsedTime =
      totalRepairDuration - static_cast<float>(static_cast<double>(expiration - MyProfile::ServerNow()) / 1000.0);
  // Elapsed time is the total less the time to expiration, so the reduction comes off on top. For
  // a 3600 s repair expiring in 1800 s with a reduction of 0.25, remaining is 2700 - 1800 = 900 s
  // and the slot is active. With only 600 s to expiration it would be -300, and the slot is ready
  // at once.
  ChangeState(RemainingTime() > 0 ? RepairSlotState::ACTIVE : RepairSlotState::READY);
  // Drawn here as well as in Update, because ChangeState does nothing when the slot was already
  // active, and the new item's figures would otherwise wait for the next frame.
  if (state == RepairSlotState::ACTIVE) ShowProgress(RemainingTime());
}

void RepairSlotController::ChangeState(RepairSlotState target) {
  // Asking for the current state does nothing, so the texts are not redrawn and the slot record is
  // not stamped again.
  if (state == target) return;
  state = target;
  // Active and ready share one group of parts, idle and unavailable the other; the cases below
  // only set what differs within a group.
  const bool running = target == RepairSlotState::ACTIVE || target == RepairSlotState::READY;
  Show(activeGroup, running);
  Show(inactiveGroup, !running);
  switch (target) {
    case RepairSlotState::ACTIVE:
      Show(speedUpAdButton, true);
      Show(speedUpGoldButton, true);
      Show(progressBar, true);
      Show(readyMarker, false);
      Show(claimButton, false);
      break;
    case RepairSlotState::READY:
      Show(speedUpAdButton, false);
      Show(speedUpGoldButton, false);
      Show(claimButton, true);
      Show(readyMarker, true);
      Show(progressBar, false);
      // Held ready from now on, whatever the dwellers do.
      for (auto& record : PlayerProfile::repairWorkshopData.slotDatas) {
        if (record.slotId != slotId) continue;
        // From this timestamp the elapsed time comes out as the full total, so remaining is zero
        // or less at any reduction. Without it, a 100 s repair with 20 s to expiration, ready at a
        // reduction of 0.2, would go back to 20 s once the reduction fell to 0.
        record.expirationTimestamp = MyProfile::ServerNow();
        break;
      }
      break;
    case RepairSlotState::IDLE:
      if (addItemButton) addItemButton->interactable = true;
      SetText(titleText, "Empty Slot");
      SetText(detailsText, "\nADD ITEM TO REPAIR");
      Show(buyButton, false);
      Show(lockedBackground, false);
      Show(premiumBackground, false);
      Show(unlockedBackground, true);
      totalRepairDuration = 0;
      currentRepairElapsedTime = 0;
      playerItemInstanceId.clear();
      break;
    case RepairSlotState::UNAVAILABLE:
      if (addItemButton) addItemButton->interactable = false;
      SetText(titleText, isPremiumSlot ? "PREMIUM SLOT" : "LOCKED SLOT");
      SetText(detailsText, isPremiumSlot ? "UNLOCK PREMIUM SLOT"
                                         : "UNLOCK AT REPAIR WORKSHOP\n<color=#D4B91D>LEVEL " +
                                               std::to_string(unlockLevelReq) + "</color>");
      Show(buyButton, isPremiumSlot);
      SetText(buyPriceText, Utils::GetFormattedNumber(unlockPrice));
      Show(unlockedBackground, false);
      Show(lockedBackground, !isPremiumSlot);
      Show(premiumBackground, isPremiumSlot);
      totalRepairDuration = 0;
      currentRepairElapsedTime = 0;
      playerItemInstanceId.clear();
      break;
  }
}

void RepairSlotController::Update() {
  if (state != RepairSlotState::ACTIVE) return;
  // Only the elapsed time is kept between frames. The reduction is looked up again on each one, so
  // a dweller entering or leaving the workshop moves the countdown straight away.
  currentRepairElapsedTime += engine().deltaTime();
  const float remaining = RemainingTime();
  if (remaining > 0) {
    ShowProgress(remaining);
  } else {
    ChangeState(RepairSlotState::READY);
  }
}

void RepairSlotController::ShowProgress(float remaining) {
  SetText(speedUpGoldText, Utils::GetFormattedNumber(PopupRepairWorkshop::GetSpeedUpCost(remaining)));
  // The check avoids dividing by a zero duration. The reduction counts as progress: with 50 s
  // remaining of 100 s the bar is half full, even if only 30 s have elapsed.
  if (progressFill && totalRepairDuration > 0) {
    progressFill->set_fillAmount((totalRepairDuration - remaining) / totalRepairDuration);
  }
  SetText(progressText, Utils::FormatTime(remaining));
}

void RepairSlotController::AddItemPressed() {
  if (OnIdleSlotSelected) OnIdleSlotSelected(*this);
}
void RepairSlotController::BuyPressed() {
  if (OnPremiumSlotPurchaseButtonPressed) OnPremiumSlotPurchaseButtonPressed(*this);
}
void RepairSlotController::SpeedUpAdPressed() {
  if (OnSpeedUpAdButtonPressed) OnSpeedUpAdButtonPressed(*this);
}
void RepairSlotController::SpeedUpGoldPressed() {
  if (OnSpeedUpGoldButtonPressed) OnSpeedUpGoldButtonPressed(*this);
}

// Requests the claim but leaves the slot ready; it is emptied only when the success callback runs.
// That may be after this widget is gone, so the callback holds a Ref and tests it instead of
// capturing this.
void RepairSlotController::ClaimPressed() {
  if (state != RepairSlotState::READY) return;
  const engine::Ref<RepairSlotController> self = refAs<RepairSlotController>();
  GameEvents::OnClaimRepairedItem.Invoke(playerItemInstanceId, slotId, [self] {
    if (self) self->OnClaimRepairedItemSuccess();
  });
}

void RepairSlotController::OnClaimRepairedItemSuccess() {
  // A copy, so the id stays the same for every listener even if one of them changes this slot. The
  // owner's callback comes last and finds the slot already idle.
  const std::string itemId = playerItemInstanceId;
  GameEvents::OnItemRepairCompleted.Invoke(itemId);
  playerItemInstanceId.clear();
  ChangeState(RepairSlotState::IDLE);
  if (ClaimItemCallback) ClaimItemCallback();
}

}  // namespace burrow
