/*
 * Fills a fixed row of tiles with worn items from storage, prices the chosen one and turns button
 * presses into requests. OpenPopup loads the list and picks the initial item through SelectItem,
 * which taps on the tiles reach as well; SelectItem leaves the id, costs and duration in members
 * that the repair buttons later send. The handlers copy the chosen id first, because the choice
 * may change before a reply arrives. Replies refresh the workshop and close the picker, except the
 * advert's, which selects the item again, and the timed start's, which goes to the workshop. Tile
 * taps are listened to only between a successful load and closing.
 */
#include "workshops/repair/PopupSelectRepairItem.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/WarningEvents.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/RepairStatus.h"

namespace burrow {

namespace {
// This helper and the two below skip a reference the scene has not set, so a screen without some
// of its parts still runs the rest of the logic.
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}

// Takes the first record with this id. Without one, as with the empty id of an item in no slot,
// the answer is the present moment, so the repair counts as ending now.
int64_t ExpirationOfSlot(const std::string& slotId) {
  for (const auto& record : PlayerProfile::repairWorkshopData.slotDatas) {
    if (record.slotId == slotId) return record.expirationTimestamp;
  }
  return MyProfile::ServerNow();
}

// Where a tile starts along the content, from the content's left edge.
float LeftOf(const engine::ui::RectTransform& tile, float contentWidth) {
  // The anchor gives a share of the content's width, the position an offset from there, and
  // rect().x the step to the left edge. With the anchor at 0, a position of 150 and a rect x of
  // -50 the tile starts at 100.
  return tile.anchorMin.x * contentWidth + tile.anchoredPosition().x + tile.rect().x;
}
}  // namespace

// A canvas, when there is one, decides; open_ serves a picker without one. Opening and closing set
// both, so change them together.
bool PopupSelectRepairItem::IsOpen() const { return canvas ? canvas->enabled() : open_; }

// Asks the singleton again at the time of the call, which still finds a workshop that woke after
// this picker. The result may be null, and callers check it.
PopupRepairWorkshop* PopupSelectRepairItem::Workshop() const {
  return repairWorkshop ? repairWorkshop.get() : PopupRepairWorkshop::Instance();
}

// ---- life

void PopupSelectRepairItem::Awake() {
  // The screen starts hidden, whatever state the scene was stored in, until OpenPopup shows it.
  if (canvas) canvas->set_enabled(false);
  if (InventoryItem* display = selectedItemDisplay.get()) display->Unlocked();
  if (!repairWorkshop) {
    if (PopupRepairWorkshop* workshop = PopupRepairWorkshop::Instance()) {
      repairWorkshop = workshop->refAs<PopupRepairWorkshop>();
    }
  }
  if (auto* button = repairNowButton.get()) {
    // The id returned here is what OnDestroy needs to take this very listener off again.
    repairNowListener_ = button->onClick.AddListener([this] { HandleRepairNowButtonClicked(); });
  }
  if (auto* button = repairStartButton.get()) {
    repairStartListener_ = button->onClick.AddListener([this] { HandleRepairStartButtonClicked(); });
  }
  // Stays registered for the picker's whole life, unlike the tile taps, which Listen switches on
  // and off.
  GameEvents::OnOpenMarket.Add(this, &PopupSelectRepairItem::OnOpenMarket);
  if (RepairStatus* block = repairStatus.get()) {
    // The order of the callbacks matters: advert, hard currency, claim.
    block->Setup([this] { HandleSpeedUpAdButtonClicked(); }, [this] { HandleSpeedUpHCButtonClicked(); },
                 [this] { HandleClaimButtonClicked(); });
  }
}

// Undoes what Awake registered, since the button listeners hold a bare this. Listen(false) covers
// a picker destroyed while open and does nothing if it was already closed.
void PopupSelectRepairItem::OnDestroy() {
  if (auto* button = repairNowButton.get()) button->onClick.RemoveListener(repairNowListener_);
  if (auto* button = repairStartButton.get()) button->onClick.RemoveListener(repairStartListener_);
  GameEvents::OnOpenMarket.Remove(this, &PopupSelectRepairItem::OnOpenMarket);
  Listen(false);
}

void PopupSelectRepairItem::OnOpenMarket(MarketFocusType) { ClosePopup(); }

void PopupSelectRepairItem::Listen(bool listen) {
  // Opening an open picker again loads the list again and comes back here; the early return keeps
  // the handler from being added a second time.
  if (listen == listening_) return;
  listening_ = listen;
  if (listen) {
    InventoryItem::OnSelectedForRepairs.Add(this, &PopupSelectRepairItem::SelectItem);
  } else {
    InventoryItem::OnSelectedForRepairs.Remove(this, &PopupSelectRepairItem::SelectItem);
  }
}

// ---- opening

void PopupSelectRepairItem::OpenPopup(const std::string& initialSelectedItemId) {
  // Set before the list is loaded, because loading may call ClosePopup when nothing is worn. Set
  // afterwards, these lines would reopen the empty screen.
  open_ = true;
  if (canvas) canvas->set_enabled(true);
  LoadStorageItems(initialSelectedItemId);
}

// Hides the screen and stops the tile taps but keeps the chosen item and its prices, so a later
// opening whose requested item is not listed still holds the former choice.
void PopupSelectRepairItem::ClosePopup() {
  open_ = false;
  if (canvas) canvas->set_enabled(false);
  Listen(false);
}

// The id is taken by value because the loop rewrites it. Empty means that the first worn item is
// to be chosen; once that is done its id is stored here, so later items no longer match. With
// durabilities 5, 4, 3 and no id given, w0 is skipped, w1 is chosen and w2 no longer qualifies.
void PopupSelectRepairItem::LoadStorageItems(std::string initialSelectionItemId) {
  try {
    // Tiles are emptied and locked first, so a list shorter than the last one leaves no old items
    // in the tiles behind it.
    for (const auto& slot : itemSlots) {
      if (!slot) continue;
      slot->CleanSlot();
      slot->Locked();
    }
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    // Without a manager the storage is empty and the loop below does not run, which is why items
    // needs no further check inside it.
    const std::vector<std::string> storage = items ? items->StorageItems() : std::vector<std::string>{};
    size_t listed = 0;
    size_t waiting = 0;
    for (const std::string& id : storage) {
      const profile::PlayerItem record = items->GetPlayerItemByInstanceId(id);
      // Drops ids without a record and items at full durability, which is 5; SelectItem uses the
      // same limit.
      if (record.instanceId.empty() || record.durability > 4) continue;
      const bool initial = initialSelectionItemId.empty() || initialSelectionItemId == id;
      // An unset tile ends the list like its real end: listed does not advance past it, so the
      // remaining items wait too.
      if (listed >= itemSlots.size() || !itemSlots[listed]) {
        // No tile left: the item waits for a later opening, yet a requested one is still chosen.
        ++waiting;
        if (initial) {
          SelectItem(id);
          initialSelectionItemId = id;
        }
        continue;
      }
      InventoryItem& tile = *itemSlots[listed++];
      tile.LoadItemIntoItemSlot(id);
      if (!initial) continue;
      // Comes after the tile is loaded, since SelectItem finds the tile to mark by its UID.
      SelectItem(id);
      // Still empty means nobody asked for a certain item: the list goes to its start. A requested
      // item is scrolled to instead.
      if (initialSelectionItemId.empty()) {
        ScrollToElement(nullptr);
        initialSelectionItemId = id;
      } else {
        ScrollToElement(&tile.gameObject());
      }
    }
    if (waiting > 0) {
      engine::Log::Warning("Repair picker: " + std::to_string(waiting) + " worn items wait, the list holds " +
                           std::to_string(itemSlots.size()));
    }
    // Waiting items count as well, so the picker stays open even when no tile could take them.
    if (listed + waiting > 0) {
      Listen(true);
    } else {
      ClosePopup();
      WarningEvents::ShowGenericWarningMessage.Invoke("All Items Repaired");
    }
    engine::Log::Info("<i>LoadStorageItems</i> amount: [" + std::to_string(storage.size()) + "]");
  } catch (const std::exception& e) {
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::OPEN_INVENTORY_LOAD_STORAGE_ITEMS,
        std::string("Error at LoadPlayerItems: ") + e.what()});
  }
}

// ---- selecting

void PopupSelectRepairItem::SelectItem(const std::string& id) {
  engine::Log::Info("Item Selected in Popup. ID " + id);
  // The empty id is excluded because an empty tile has an empty UID and would be marked with it.
  // An item beyond the tiles leaves all of them unmarked.
  for (const auto& slot : itemSlots) {
    if (slot) slot->set_IsCurrentlySelected(!id.empty() && slot->UID() == id);
  }
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const profile::PlayerItem record = items ? items->GetPlayerItemByInstanceId(id) : profile::PlayerItem{};
  const std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(id) : std::nullopt;
  if (record.instanceId.empty() || !data) {
    // Sold or lost meanwhile, or a template the catalogue lacks: nothing to show or repair.
    engine::Log::Error("Repair picker: item " + id + " is not owned or has no template");
    return;
  }
  // Reached only by an owned item with a template. The return above leaves the former id and
  // prices in place, so the members keep describing one and the same item.
  selectedItemId_ = id;
  const bool inRepair = PlayerProfile::IsItemInRepairWorkshop(id);
  if (RepairStatus* block = repairStatus.get()) block->SetItem(*data, id, inRepair);

  if (InventoryItem* display = selectedItemDisplay.get()) {
    display->LoadData(id, data, true, record.durability);
    display->Show(data, false);
    display->set_IsAvailable(true);
  }
  SetText(selectedItemNameText, "REPAIR " + data->Name);

  // Nothing to repair: the prices are blanked and both buttons go off. The cost members still hold
  // the former item's values, and the disabled buttons keep them from being sent.
  if (record.durability >= 5) {
    SetText(repairCostText, "");
    SetText(repairDurationText, "");
    SetText(repairNowHCCostText, "");
    SetInteractable(repairNowButton, false);
    SetInteractable(repairStartButton, false);
    SetShown(noAvailableSlotsWarning, false);
    return;
  }
  int cost = 0;
  int duration = 0;
  // Both results grow with the missing points: durability 1 lacks four, so a row of 100 and 60 per
  // point gives 400 soft currency and 240 s.
  PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(data->Rarity), record.durability, cost, duration);
  // The whole duration, never shortened by the dwellers, plus the soft currency in hard.
  const int equivalence = TitleData::gameData.equivalenceHCtoSC;
  // For 400 soft currency and 240 s at 2 hard currency a started minute, a rate of 10 gives 8 + 40
  // = 48. The division drops the remainder, so a rate of 7 adds 57. A rate of 0 would divide by
  // zero and adds nothing instead.
  const int instant = PopupRepairWorkshop::GetSpeedUpCost(static_cast<float>(duration)) +
                      (equivalence != 0 ? cost / equivalence : 0);
  SetText(repairCostText, Utils::GetFormattedNumber(cost));
  SetText(repairNowHCCostText, Utils::GetFormattedNumber(instant));
  SetText(repairDurationText, Utils::FormatTime(static_cast<float>(duration)));
  // The buttons send these members and do not compute again, so the request carries the very price
  // that was shown.
  repairNowCost = instant;
  startRepairCostSC = cost;
  repairDuration = duration;
  const bool hasIdleSlot = PopupRepairWorkshop::HasSlotForRepair();
  // An instant repair needs no slot and stays possible when all are taken; the timed one also
  // needs an idle slot. An item already in repair can have neither.
  SetInteractable(repairNowButton, !inRepair);
  SetInteractable(repairStartButton, !inRepair && hasIdleSlot);
  SetShown(noAvailableSlotsWarning, !hasIdleSlot);
}

// ---- the repair buttons

void PopupSelectRepairItem::AfterRequest() {
  // Rereads the workshop after the change a reply brought; it may be missing, and the picker still
  // closes.
  if (PopupRepairWorkshop* workshop = Workshop()) workshop->RefreshPopup();
  ClosePopup();
}

void PopupSelectRepairItem::HandleRepairNowButtonClicked() {
  const std::string id = selectedItemId_;
  engine::Log::Info("Repair Now. ItemIID [" + id + "] Will cost [" + std::to_string(repairNowCost) + "] HC");
  const PlayerData* player = PlayerData::Instance();
  // Missing player data counts as an empty purse, so no request goes out without a known balance.
  if (!player || player->HardCurrency < repairNowCost) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  // The reply may come after the screen is gone. The reference then tests false and the callback
  // does nothing, where a captured this would dangle.
  const engine::Ref<PopupSelectRepairItem> self = refAs<PopupSelectRepairItem>();
  GameEvents::OnStartInstantItemRepair.Invoke(id, repairNowCost, [self](std::string itemId) {
    if (self) self->OnInstantRepairItemCallback(itemId);
  });
}

void PopupSelectRepairItem::OnInstantRepairItemCallback(const std::string& itemId) {
  GameEvents::OnItemRepairCompleted.Invoke(itemId);
  AfterRequest();
}

void PopupSelectRepairItem::HandleRepairStartButtonClicked() {
  const std::string id = selectedItemId_;
  // Copied with the id, because the purchase of missing currency may come in between and a new
  // selection would change the members.
  const int cost = startRepairCostSC;
  const int duration = repairDuration;
  engine::Log::Info("Repair Start. ItemIID [" + id + "] Will cost [" + std::to_string(cost) + "] SC, and take [" +
                    std::to_string(duration) + "]");
  // The reply needs the workshop and not this picker, so the workshop is what the callback holds,
  // again by a reference that can be tested.
  const engine::Ref<PopupRepairWorkshop> workshop =
      Workshop() ? Workshop()->refAs<PopupRepairWorkshop>() : engine::Ref<PopupRepairWorkshop>{};
  // One closure for both ways: called at once when the money suffices, or handed to the purchase
  // pop-up as its retry. It does not check the money again.
  const auto start = [id, cost, duration, workshop] {
    GameEvents::OnStartItemRepair.Invoke(id, cost, duration, [workshop](RepairWorkshopSlotData slot) {
      if (workshop) workshop->StartItemRepairs(std::move(slot));
    });
  };
  PlayerData* player = PlayerData::Instance();
  const int money = player ? player->Money : 0;
  if (player && money < cost) {
    // With 150 in the purse and a cost of 400, only the missing 250 are converted, not the whole
    // cost.
    const int missing = cost - money;
    int totalSC = 0;
    int price = 0;
    player->GetConversionBetweenHCAndSC(missing, totalSC, price);
    // The pop-up buys the missing soft currency first; the retry asks no more questions.
    GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Invoke(missing, price, start);
    return;
  }
  start();
}

// ---- the progress block's buttons

void PopupSelectRepairItem::HandleSpeedUpHCButtonClicked() {
  const std::string id = selectedItemId_;
  // Looked up from the profile at the moment of the press; the price below is computed anew too,
  // since the time left has shrunk since the selection.
  const std::string slotId = PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(id);
  const int64_t expiration = ExpirationOfSlot(slotId);
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const int durability = items ? items->GetPlayerItemByInstanceId(id).durability : 0;
  const InventoryItem* display = selectedItemDisplay.get();
  // The template shown on the large tile is preferred, with the catalogue as the fallback when
  // that tile is unset or empty.
  const std::optional<ItemData> data =
      display && display->Data() ? display->Data() : (items ? items->GetItemDataByInstanceId(id) : std::nullopt);
  if (!data) {
    engine::Log::Error("Repair picker: no template for item " + id + ", no speed-up");
    return;
  }
  int cost = 0;
  int duration = 0;
  // Only the full duration is needed here; cost is a required output. A 240 s repair with 120.5 s
  // left and no dwellers then comes to three started minutes, 6 at 2 each.
  PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(data->Rarity), durability, cost, duration);
  // To the millisecond, as the server prices it.
  const int price =
      PopupRepairWorkshop::GetSpeedUpCost(PopupRepairWorkshop::RemainingRepairTime(static_cast<float>(duration), expiration));
  const PlayerData* player = PlayerData::Instance();
  if (!player || player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  engine::Log::Info("Speed up repairs on item " + id + " in slot " + slotId + " for $" + std::to_string(price));
  const engine::Ref<PopupSelectRepairItem> self = refAs<PopupSelectRepairItem>();
  GameEvents::OnSpeedUpRepairSlot.Invoke(slotId, id, price, [self] {
    if (self) self->AfterRequest();
  });
}

void PopupSelectRepairItem::HandleSpeedUpAdButtonClicked() {
  // With no advert provider set the press ends in a log line and no request.
  if (!RepairScreenHooks::showRewardedAd) {
    engine::Log::Info("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  const engine::Ref<PopupSelectRepairItem> self = refAs<PopupSelectRepairItem>();
  const std::string id = selectedItemId_;
  RepairScreenHooks::showRewardedAd([self, id](platform::ShowResult result) {
    // A skipped or failed advert earns nothing, and a reply for a destroyed picker is dropped as
    // well.
    if (!self || result != platform::ShowResult::Finished) return;
    MyAnalytics::TrackRewardedVideo("repair_speedup_ad");
    // The slot is looked up when the advert ends, not when it starts. The reply selects the same
    // item again instead of closing, so the progress block takes up the shortened time.
    GameEvents::OnStartSpeedUpRepairSlotWatchAd.Invoke(PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(id), [self, id] {
      if (self) self->SelectItem(id);
    });
  });
}

void PopupSelectRepairItem::HandleClaimButtonClicked() {
  const std::string id = selectedItemId_;
  const engine::Ref<PopupSelectRepairItem> self = refAs<PopupSelectRepairItem>();
  // The completion is announced even if the picker is gone by then, because other listeners need
  // it; only the refresh and the closing depend on the picker.
  GameEvents::OnClaimRepairedItem.Invoke(id, PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(id), [self, id] {
    GameEvents::OnItemRepairCompleted.Invoke(id);
    if (self) self->AfterRequest();
  });
}

// ---- the list's scrolling

void PopupSelectRepairItem::ScrollToElement(engine::GameObject* child) {
  engine::ui::ScrollRect* view = inventoryScrollRect.get();
  if (!view) return;
  const engine::ui::RectTransform* content = view->content.get();
  const auto* tile = child ? child->GetComponent<engine::ui::RectTransform>() : nullptr;
  // Without a tile to aim at, or a content to measure, the list goes to its start and keeps its
  // vertical position.
  if (!tile || !content) {
    view->set_normalizedPosition({0, view->normalizedPosition().y});
    return;
  }
  const auto* viewport = view->gameObject().GetComponent<engine::ui::RectTransform>();
  const engine::Vector2 at = view->normalizedPosition();
  engine::Vector2 wanted = at;
  if (view->horizontal) {
    // How far the content can move: its width less the visible part. A view without its own rect
    // counts as 0 wide.
    const float range = content->rect().width - (viewport ? viewport->rect().width : 0.0f);
    // The tile is brought to the left edge as far as the list can scroll. With 1000 of content and
    // 400 visible the range is 600: a tile at 300 gives 0.5, one at 900 is held to 600 and gives
    // 1. The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow.
    const float offset = std::clamp(LeftOf(*tile, content->rect().width), 0.0f, std::max(0.0f, range));
    // A list that fits entirely has no range; 0 avoids the division.
    wanted.x = range > 0 ? offset / range : 0;
  }
  view->set_normalizedPosition(wanted);
}

}  // namespace burrow
