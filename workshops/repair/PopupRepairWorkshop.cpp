/*
 * Builds one widget per configured repair slot, fills the widgets from the profile's repair
 * records and answers questions about repairs from their states. Building is lazy: the first
 * query, refresh or opening goes through InitPopup, and later refreshes go straight to
 * PlaceAndFill, which copies the records into the widgets, orders them and tells the workshop's
 * dwellers whether to work. Player actions leave as game events carrying a refresh callback, so
 * the screen changes once the profile has. The slotControllers and positions_ vectors run in
 * parallel, index by index, and must grow together.
 */
#include "workshops/repair/PopupRepairWorkshop.h"

#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "workshops/repair/PopupSelectRepairItem.h"

namespace burrow {

namespace {
using State = RepairSlotController::RepairSlotState;

// Returns a pointer into the profile's own vector, so use it at once and don't keep it across a
// request or a profile update. Null means that the profile has no record for the slot, which
// PlaceAndFill treats as a slot not owned.
const RepairWorkshopSlotData* RecordOf(const std::string& slotId) {
  for (const auto& record : PlayerProfile::repairWorkshopData.slotDatas) {
    if (record.slotId == slotId) return &record;
  }
  return nullptr;
}

// With no player loaded the balance reads as 0, so any positive price is refused.
int HardCurrency() {
  const PlayerData* player = PlayerData::Instance();
  return player ? player->HardCurrency : 0;
}
}  // namespace

// ---- rules

void PopupRepairWorkshop::GetItemRepairCosts(int rarity, int durability, int& cost, int& duration) {
  // Both outputs are cleared first, so a rarity without a row yields zero cost and zero duration.
  cost = 0;
  duration = 0;
  // Full durability counts as 5. With durability 2, three points are missing, so a row of cost 10
  // and duration 60 gives 30 and 180.
  const int missing = 5 - durability;
  for (const auto& row : TitleData::gameData.repairWorkshop.repairCosts) {
    if (row.rarity != rarity) continue;
    cost = missing * row.cost;
    duration = missing * row.duration;
    return;
  }
}

int PopupRepairWorkshop::GetSpeedUpCost(float remainingSeconds) {
  const auto& game = TitleData::gameData;
  return SpeedUpPrice(remainingSeconds, game.speedUpFreeTime, game.speedUpUnitTime, game.speedUpCostPerUnitTime);
}

// Turns an end time into elapsed time, which is what the slot's dweller calculation takes. A
// 600-second repair ending 150 seconds from now has 450 seconds elapsed, and the pair (600, 450)
// is passed on. The subtraction is done in 64-bit milliseconds and divided as double, because a
// float could not hold a full timestamp precisely.
float PopupRepairWorkshop::RemainingRepairTime(float totalSeconds, int64_t expirationMs) {
  const double untilEnd = static_cast<double>(expirationMs - MyProfile::ServerNow()) / 1000.0;
  return RepairSlotController::CalculateModdedRemainingRepairTime(totalSeconds,
                                                                  totalSeconds - static_cast<float>(untilEnd));
}

// ---- queries

bool PopupRepairWorkshop::HasSlotForRepair() {
  PopupRepairWorkshop* self = Instance();
  if (!self) return false;
  self->EnsureInit();
  for (const auto& slot : self->slotControllers) {
    if (slot && slot->State() == State::IDLE) return true;
  }
  return false;
}

bool PopupRepairWorkshop::HasItemInRepairSlot() {
  PopupRepairWorkshop* self = Instance();
  if (!self) return false;
  self->EnsureInit();
  return self->AnyRepairRunningOrReady();
}

std::string PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(const std::string& instanceId) {
  PopupRepairWorkshop* self = Instance();
  if (!self) return "";
  self->EnsureInit();
  const RepairSlotController* slot = self->SlotOf(instanceId);
  return slot ? slot->SlotId() : "";
}

// The two flags are independent: with one slot READY and another ACTIVE, both come back true. They
// are cleared before the instance check, so callers get defined values even without a workshop
// screen.
void PopupRepairWorkshop::GetWorkshopState(bool& hasItemReadyForClaim, bool& hasItemRepairInProgress) {
  hasItemReadyForClaim = false;
  hasItemRepairInProgress = false;
  PopupRepairWorkshop* self = Instance();
  if (!self) return;
  self->EnsureInit();
  for (const auto& slot : self->slotControllers) {
    if (!slot) continue;
    if (slot->State() == State::READY) hasItemReadyForClaim = true;
    if (slot->State() == State::ACTIVE) hasItemRepairInProgress = true;
  }
}

float PopupRepairWorkshop::GetRemainingRepairTime(const std::string& instanceId) {
  PopupRepairWorkshop* self = Instance();
  if (!self) return 0;
  self->EnsureInit();
  const RepairSlotController* slot = self->SlotOf(instanceId);
  if (!slot) return 0;
  const RepairWorkshopSlotData* record = RecordOf(slot->SlotId());
  // A slot without a record is taken to end now, so the whole duration counts as elapsed.
  return RemainingRepairTime(slot->TotalRepairDuration(), record ? record->expirationTimestamp : MyProfile::ServerNow());
}

PopupRepairWorkshop::RepairSlotState PopupRepairWorkshop::GetRepairSlotStateFromItemInstanceId(
    const std::string& instanceId) {
  PopupRepairWorkshop* self = Instance();
  if (!self) return State::IDLE;
  // A full refresh rather than EnsureInit, so the state follows the current record. It also
  // repositions the slots and raises the dweller events again, which makes this query heavier than
  // the others.
  self->RefreshPopup();
  const RepairSlotController* slot = self->SlotOf(instanceId);
  return slot ? slot->State() : State::IDLE;
}

RepairSlotController* PopupRepairWorkshop::SlotOf(const std::string& instanceId) const {
  // Without this check an empty id would match a slot whose own item id is empty.
  if (instanceId.empty()) return nullptr;
  for (const auto& slot : slotControllers) {
    if (slot && slot->PlayerItemInstanceId() == instanceId) return slot.get();
  }
  return nullptr;
}

bool PopupRepairWorkshop::AnyRepairRunningOrReady() const {
  for (const auto& slot : slotControllers) {
    if (slot && (slot->State() == State::ACTIVE || slot->State() == State::READY)) return true;
  }
  return false;
}

// Scans the slots once per display position, so the result follows the screen and not the
// configuration. Positions {0, 2, 1} give slots 0, 2, 1. A hidden slot has position -1, which the
// loop never reaches.
std::vector<RepairSlotController*> PopupRepairWorkshop::ShownSlots() const {
  std::vector<RepairSlotController*> shown;
  for (int position = 0; position < static_cast<int>(positions_.size()); ++position) {
    for (size_t i = 0; i < slotControllers.size(); ++i) {
      if (positions_[i] == position && slotControllers[i] && slotControllers[i]->gameObject().activeSelf()) {
        shown.push_back(slotControllers[i].get());
      }
    }
  }
  return shown;
}

bool PopupRepairWorkshop::IsOpen() const { return canvas && canvas->enabled(); }

// ---- life

void PopupRepairWorkshop::Awake() {
  // The screen starts hidden but still listens, so it follows profile updates and answers queries
  // before it is ever opened. Each subscription made here needs its matching removal in OnDestroy.
  if (canvas) canvas->set_enabled(false);
  OnOpenRepairWorkshopPopup.Add(this, &PopupRepairWorkshop::OpenPopup);
  OnCloseRepairWorkshopPopup.Add(this, &PopupRepairWorkshop::ClosePopup);
  GameEvents::OnRepairWorkshopUpdated.Add(this, &PopupRepairWorkshop::RefreshPopup);
  GameEvents::OnResumeFromBackground.Add(this, &PopupRepairWorkshop::OnResumeFromBackground);
  GameEvents::OnTryRepairSelectedItem.Add(this, &PopupRepairWorkshop::TryRepairSelectedItem);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &PopupRepairWorkshop::OnDwellerMoved);
  GameEvents::OnOpenMarket.Add(this, &PopupRepairWorkshop::OnOpenMarket);
}

void PopupRepairWorkshop::OnDestroy() {
  OnOpenRepairWorkshopPopup.Remove(this, &PopupRepairWorkshop::OpenPopup);
  OnCloseRepairWorkshopPopup.Remove(this, &PopupRepairWorkshop::ClosePopup);
  GameEvents::OnRepairWorkshopUpdated.Remove(this, &PopupRepairWorkshop::RefreshPopup);
  GameEvents::OnResumeFromBackground.Remove(this, &PopupRepairWorkshop::OnResumeFromBackground);
  GameEvents::OnTryRepairSelectedItem.Remove(this, &PopupRepairWorkshop::TryRepairSelectedItem);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &PopupRepairWorkshop::OnDwellerMoved);
  GameEvents::OnOpenMarket.Remove(this, &PopupRepairWorkshop::OnOpenMarket);
}

// Goes through the close event instead of calling ClosePopup, so other listeners of that event
// hear it too.
void PopupRepairWorkshop::OnOpenMarket(MarketFocusType) { OnCloseRepairWorkshopPopup.Invoke(); }
void PopupRepairWorkshop::OnResumeFromBackground(int64_t) { RefreshPopup(); }

// ---- the slots

void PopupRepairWorkshop::EnsureInit() {
  if (!isInit) InitPopup();
}

void PopupRepairWorkshop::InitPopup() {
  // Set before building, so a refresh arriving while the slots are being made cannot start a
  // second build. It also stays set when the settings are empty, so the warning is logged once and
  // later calls work with no slots.
  isInit = true;
  const auto& settings = TitleData::gameData.repairWorkshop.slots;
  if (settings.empty()) {
    engine::Log::Warning("Cannot find Repair Workshop Settings in Game Data");
    return;
  }
  for (const auto& setting : settings) {
    RepairSlotController* slot = nullptr;
    // Without a template or a container, a bare object with the controller component is made
    // instead, parented to the container if there is one and to this popup otherwise.
    if (slotTemplate && slotContainer) {
      slot = &slotTemplate(*slotContainer);
    } else {
      engine::GameObject& object = engine().CreateObject("Repair Slot " + setting.slotId);
      object.SetParent(slotContainer ? slotContainer.get() : &gameObject());
      slot = &object.AddComponent<RepairSlotController>();
    }
    slot->Init(setting);
    // The callbacks hold a Ref and test it before use, instead of capturing a raw this pointer.
    const engine::Ref<PopupRepairWorkshop> self = refAs<PopupRepairWorkshop>();
    slot->SubscribeToSlotEvents(
        [self](RepairSlotController& s) { if (self) self->OpenSelectRepairItemPopup(s); },
        [self](RepairSlotController& s) { if (self) self->PurchasePremiumSlot(s); },
        [self](RepairSlotController& s) { if (self) self->SpeedUpRepairWatchAd(s); },
        [self](RepairSlotController& s) { if (self) self->SpeedUpRepairsWithHC(s); },
        [self] { if (self) self->RefreshPopup(); });
    slotControllers.push_back(slot->refAs<RepairSlotController>());
    // Adds the matching entry for the slot just stored. The configuration index is a starting
    // value that PlaceAndFill replaces.
    positions_.push_back(static_cast<int>(positions_.size()));
  }
  PlaceAndFill();
}

// InitPopup ends with PlaceAndFill itself, so the first call returns early instead of filling the
// slots twice.
void PopupRepairWorkshop::RefreshPopup() {
  if (!isInit) {
    InitPopup();
    return;
  }
  PlaceAndFill();
}

// Example with four slots in configured order: owned, level-locked, premium, premium, the last
// three without records. The owned slot gets 0, the first premium 1 and the second premium -1,
// then the locked one gets 2. The dwellers are refreshed last because their events depend on the
// slot states set here.
void PopupRepairWorkshop::PlaceAndFill() {
  // Owned slots and the premium slot on sale first, in game-data order; locked level slots after.
  int position = 0;
  bool premiumOnSale = false;
  std::vector<size_t> locked;
  const auto place = [&](size_t i) {
    positions_[i] = position++;
    if (placeSlot) placeSlot(*slotControllers[i], positions_[i]);
  };
  for (size_t i = 0; i < slotControllers.size(); ++i) {
    RepairSlotController* slot = slotControllers[i].get();
    if (!slot) continue;
    if (const RepairWorkshopSlotData* record = RecordOf(slot->SlotId())) {
      slot->SetupRepairInfo(record->playerItemInstanceId, record->expirationTimestamp);
      slot->gameObject().SetActive(true);
      place(i);
    } else if (slot->IsPremiumSlot() && !premiumOnSale) {
      premiumOnSale = true;
      slot->ChangeState(State::UNAVAILABLE);
      slot->gameObject().SetActive(true);
      place(i);
    } else if (slot->IsPremiumSlot()) {
      slot->ChangeState(State::UNAVAILABLE);
      slot->gameObject().SetActive(false);
      positions_[i] = -1;
    } else {
      slot->ChangeState(State::UNAVAILABLE);
      slot->gameObject().SetActive(true);
      locked.push_back(i);
    }
  }
  for (size_t i : locked) place(i);
  RefreshDwellersRepairing();
}

// ---- the dwellers' repair action

void PopupRepairWorkshop::RefreshDwellersRepairing() {
  const ZizerizModuleData* room = WorkshopModuleData();
  if (!room) return;
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  const bool working = AnyRepairRunningOrReady();
  for (const std::string& uid : room->DwellersInside) {
    const std::shared_ptr<UnitInfoData> dweller = roster->GetDwellerDataByUID(uid);
    if (!dweller) continue;
    (working ? OnCharacterStartRepairing : OnCharacterStopRepairing).Invoke(*dweller);
  }
}

void PopupRepairWorkshop::OnDwellerMoved(std::string dwellerUID, std::string originModuleUID,
                                         std::string destinationModuleUID) {
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (!dweller) return;
  const ZizerizModuleData* room = WorkshopModuleData();
  // Rejects empty ids, so a dweller coming from or going to no room never matches the workshop.
  const auto isWorkshop = [&](const std::string& uid) { return room && !uid.empty() && room->UID == uid; };
  // The destination is tested first, so a move with the workshop at both ends counts as an
  // arrival. Leaving sends the stop event whether or not a repair is running.
  if (isWorkshop(destinationModuleUID)) {
    EnsureInit();
    if (AnyRepairRunningOrReady()) OnCharacterStartRepairing.Invoke(*dweller);
  } else if (isWorkshop(originModuleUID)) {
    OnCharacterStopRepairing.Invoke(*dweller);
  }
}

// ---- commands

void PopupRepairWorkshop::OpenPopup() {
  RefreshPopup();
  const ZizerizModuleData* room = WorkshopModuleData();
  if (titleText) titleText->text = "Repair Workshop (Level " + std::to_string(room ? room->CurrentLevel : 0) + ")";
  if (!canvas) return;
  if (RepairScreenHooks::openAnimated && content) {
    RepairScreenHooks::openAnimated(*canvas, content->transform());
  } else {
    canvas->set_enabled(true);
  }
}

// Only hides the canvas; the slots stay built and keep refreshing.
void PopupRepairWorkshop::ClosePopup() {
  if (canvas) canvas->set_enabled(false);
}

void PopupRepairWorkshop::TryRepairSelectedItem(std::string playerItemInstanceId) {
  // Rereads the records first, so the idle check below doesn't rely on old slot states.
  RefreshPopup();
  if (HasSlotForRepair()) {
    if (PopupSelectRepairItem* picker = selectRepairItemPopup.get()) picker->OpenPopup(playerItemInstanceId);
  } else {
    OnRepairWorkshopFull.Invoke();
  }
}

void PopupRepairWorkshop::StartItemRepairs(RepairWorkshopSlotData repairWorkshopSlotData) {
  if (PopupSelectRepairItem* picker = selectRepairItemPopup.get()) picker->ClosePopup();
  EnsureInit();
  // Updates the matching widget directly from the given data, without waiting for a refresh. The
  // start event follows even when no widget matches the slot id.
  for (const auto& slot : slotControllers) {
    if (!slot || slot->SlotId() != repairWorkshopSlotData.slotId) continue;
    slot->SetRepairItem(repairWorkshopSlotData.playerItemInstanceId, repairWorkshopSlotData.expirationTimestamp);
    break;
  }
  OnStartRepairingItem.Invoke(repairWorkshopSlotData.playerItemInstanceId);
}

void PopupRepairWorkshop::OpenSelectRepairItemPopup(RepairSlotController&) {
  if (PopupSelectRepairItem* picker = selectRepairItemPopup.get()) picker->OpenPopup("");
}

void PopupRepairWorkshop::PurchasePremiumSlot(RepairSlotController& slot) {
  const int price = slot.PremiumSlotUnlockPrice();
  // A balance equal to the price is enough. Nothing is deducted here: the price travels with the
  // event, and the slot changes when the callback refreshes the popup.
  if (HardCurrency() < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  engine::Log::Info("Purchase Premium Slot. ID[" + slot.SlotId() + "], price [" + std::to_string(price) + "]");
  const engine::Ref<PopupRepairWorkshop> self = refAs<PopupRepairWorkshop>();
  GameEvents::OnPurchaseRepairSlot.Invoke(slot.SlotId(), price, [self] {
    if (self) self->RefreshPopup();
  });
}

void PopupRepairWorkshop::SpeedUpRepairWatchAd(RepairSlotController& slot) {
  if (!RepairScreenHooks::showRewardedAd) {
    engine::Log::Info("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  const engine::Ref<PopupRepairWorkshop> self = refAs<PopupRepairWorkshop>();
  // Copied because the callback runs after the advert, when the slot reference may no longer be
  // valid.
  const std::string slotId = slot.SlotId();
  RepairScreenHooks::showRewardedAd([self, slotId](platform::ShowResult result) {
    // An advert that ends with any other result gives no speed-up and is not tracked.
    if (!self || result != platform::ShowResult::Finished) return;
    MyAnalytics::TrackRewardedVideo("repair_speedup_ad");
    GameEvents::OnStartSpeedUpRepairSlotWatchAd.Invoke(slotId, [self] {
      if (self) self->RefreshPopup();
    });
  });
}

void PopupRepairWorkshop::SpeedUpRepairsWithHC(RepairSlotController& slot) {
  const RepairWorkshopSlotData* record = RecordOf(slot.SlotId());
  const int64_t expiration = record ? record->expirationTimestamp : MyProfile::ServerNow();
  // Priced at the moment of the press from the profile's end time, with the dwellers' effect
  // included, so the price falls as the repair runs on.
  const int price = GetSpeedUpCost(RemainingRepairTime(slot.TotalRepairDuration(), expiration));
  if (HardCurrency() < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  engine::Log::Info("Speed up repairs on item " + slot.PlayerItemInstanceId() + " in slot " + slot.SlotId() +
                    " for $" + std::to_string(price));
  const engine::Ref<PopupRepairWorkshop> self = refAs<PopupRepairWorkshop>();
  GameEvents::OnSpeedUpRepairSlot.Invoke(slot.SlotId(), slot.PlayerItemInstanceId(), price, [self] {
    if (self) self->RefreshPopup();
  });
}

}  // namespace burrow
