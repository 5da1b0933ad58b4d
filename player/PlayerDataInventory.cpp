// The inventory's moves, saved when the screen closes, and the repair workshop's requests.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <exception>
#include <string>

#include "backend/records/DwellerRecords.h"
#include "backend/records/ItemRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using Callback = PlayerData::Callback;

// What RunRequest tests of the inventory's sending, which has no reply of its own.
struct Sent {
  // Stays true whenever the sending runs to its end; a failure shows as an exception from one of
  // the calls, in which case no Sent is returned.
  bool success = true;
};

// The items are requested only after the dwellers call has finished, so an exception there means
// that no items are sent. Both lists are taken by value, because they must last across the awaits.
engine::Task<Sent> SendDwellersThenItems(std::shared_ptr<IBackendService> service, std::vector<DwellerData> dwellers,
                                         IBackendService::PlayerItems items) {
  // Each call made first and awaited after: no temporaries in a co_await expression (GCC 12).
  engine::Task<PlayerDwellersDataResponse> dwellersSaved = service->UpdateDwellersDataAsync(std::move(dwellers));
  co_await dwellersSaved;
  // With no items the second call is skipped, yet the dwellers have been sent all the same.
  if (!items.empty()) {
    engine::Task<void> itemsSaved = service->UpdateItemsAsync(items);
    co_await itemsSaved;
  }
  co_return Sent{};
}

void AppendOnce(std::vector<std::string>& list, const std::string& id) {
  // An id that is already present keeps its first place. The search is linear, which suits the
  // short lists of one inventory visit.
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// The repair requests word their failures in three ways.
RequestOptions RepairOptions(Type type, const std::string& logPrefix, const std::string& reportPrefix) {
  // The lambdas copy the prefixes, because they are called after this function and its reference
  // parameters are gone. The log prefix also serves as the request's text.
  return {.text = logPrefix,
          .type = type,
          .logLine = [logPrefix](const std::string& m) { return logPrefix + m; },
          .reportText = [reportPrefix](const std::string& m) { return reportPrefix + m; }};
}
// For requests whose log line and report start with the same words.
RequestOptions RepairOptions(Type type, const std::string& prefix) { return RepairOptions(type, prefix, prefix); }
}  // namespace

// ---- the inventory's moves

void PlayerData::InventoryOpened() { _updatedItems.clear(); }

// Recording an item twice has no effect, so one that is moved back and forth during a visit is
// sent once, in its final state.
void PlayerData::AddItemToUpdatedItems(const std::string& itemInstanceId) { AppendOnce(_updatedItems, itemInstanceId); }

// This and the handlers below ignore where the item goes and record only its id. SendInventory
// asks the managers for the item and its place at closing time, so a new kind of move needs
// nothing more than the same call.
void PlayerData::EquipItemFromStorage(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::EquipItemFromBackpack(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::UnequipItemToStorage(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::UnequipItemToBackpack(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::SendItemFromStorageToBackpack(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::SendItemFromBackpackToStorage(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::SendItemFromLootableToBackpack(std::string id, std::string, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::BackItemToStorage(std::string id, std::string) { AddItemToUpdatedItems(id); }
void PlayerData::BackItemToBackpack(std::string id, std::string) { AddItemToUpdatedItems(id); }

void PlayerData::InventoryClosed() {
  // The waiting indicator is shown only when closing during a battle or the tutorial; elsewhere
  // the save runs unseen. The task is forgotten, so the closing itself does not wait for the
  // server.
  SendInventory(_currentScreen == ScreenType::BATTLE || FTUEInProgress()).Forget();
}

engine::Task<void> PlayerData::SendInventory(bool waiting) {
  if (waiting) GameEvents::OnStartWaiting.Invoke();
  // Moves whose save failed go first, then this opening's; each item once, at its place now.
  std::vector<std::string> ids = _unsavedItems;
  for (const std::string& id : _updatedItems) AppendOnce(ids, id);
  if (!ids.empty() && managers_) {
    // This object may be destroyed while the save is awaited. The managers and the service are
    // therefore held by shared pointers in the coroutine, and the player is reached again only
    // through `self`.
    const engine::Ref<PlayerData> self = refAs<PlayerData>();
    const std::shared_ptr<GameSceneManagers> managers = managers_;
    const std::shared_ptr<IBackendService> service = backendService_;
    std::vector<std::string> sent;
    IBackendService::PlayerItems items;
    // Tells a finished lookup from one that an exception cut short. In the second case nothing is
    // sent, since the item list would be incomplete.
    bool looked = false;
    try {
      for (const std::string& id : ids) {
        profile::PlayerItem item = managers->GetPlayerItemByInstanceId(id);
        // An empty instance id is how the managers answer for an unknown item. Such an id enters
        // neither list, so it is not carried over as unsaved either.
        if (item.instanceId.empty()) {
          engine::Log::Info("<color=red><b>InventoryClosed</b> Couldn't find instance id '" + id +
                            "' at player items</color>");
          continue;
        }
        // Moves leave the record's flag as loaded: the place it is saved at is where it is now.
        item.isAtBackpack = managers->ItemIsAtBackpack(id);
        sent.push_back(id);
        items.push_back(std::move(item));
      }
      looked = true;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Inventory closed. Error: ") + e.what());
      GameEvents::OnThrowException.Invoke(
          ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, Type::CLOSE_INVENTORY, e.what()});
    }
    if (looked) {
      // Set by the success handler through a reference. That is sound only because this coroutine
      // waits for the request before the variable goes out of scope; forgetting the task here
      // would leave the reference dangling.
      bool saved = false;
      // Made first and awaited after: GCC 12 destroys the temporaries of a co_await
      // expression that calls a coroutine twice.
      engine::Task<void> sending = RunRequest(
          {.text = "Inventory closed",
           .type = Type::CLOSE_INVENTORY,
           .showWaiting = false,
           .reportText = [](const std::string& m) { return m; }},
          [service, managers, items] {
            // The dwellers are read when the request starts, while the items were gathered above.
            // They are sent even if none of the ids could be found.
            return SendDwellersThenItems(service, managers->GetDwellersDataFromCarousel(), items);
          },
          [&saved](const Sent&) { saved = true; });
      co_await sending;
      if (PlayerData* player = self.get()) {
        // A failed save keeps the moves: the local model already shows them, so the next
        // closing sends them again instead of leaving the server behind.
        if (saved) {
          player->_unsavedItems.clear();
        } else {
          // The list is replaced, not extended: `sent` already includes the earlier unsaved ids
          // that were found again, so nothing is listed twice.
          player->_unsavedItems = sent;
        }
      }
    }
  }
  if (waiting) GameEvents::OnEndWaiting.Invoke();  // the indicator counts: end only our own
}

std::string PlayerData::Exist(const std::string& uid, const std::vector<std::string>& list) {
  // Returns the uid itself when it is in the list and an empty string otherwise, so callers test
  // the result for emptiness.
  return std::find(list.begin(), list.end(), uid) != list.end() ? uid : std::string();
}

std::vector<std::string> PlayerData::GetItemDataUIDs(const std::vector<std::string>& instanceIds) const {
  std::vector<std::string> ids;
  ids.reserve(instanceIds.size());
  for (const std::string& instanceId : instanceIds) {
    // Adds one entry for each instance id, in the same order, so positions in both lists match.
    // Without managers the entry is an empty string instead of being left out.
    ids.push_back(managers_ ? managers_->GetPlayerItemByInstanceId(instanceId).id : std::string());
  }
  return ids;
}

// ---- repairs

namespace {
// Works on a copy of the item and hands it back through UpdatePlayerItemData; changing the copy
// alone would have no effect. It does nothing without managers, and an unknown item only gives a
// warning, so the callers' callbacks still run.
void MarkRepaired(GameSceneManagers* managers, const std::string& instanceId) {
  if (!managers) return;
  profile::PlayerItem item = managers->GetPlayerItemByInstanceId(instanceId);
  if (item.instanceId.empty()) {
    engine::Log::Warning("Repaired item '" + instanceId + "' is not among the player's items");
    return;
  }
  item.durability = PlayerData::RepairedDurability;
  managers->UpdatePlayerItemData(item, true);
}
}  // namespace

// The item is not marked as repaired here. The callback receives a slot built from the server's
// slot id and expiration, and the durability changes only in the claim, instant and speed-up
// requests.
void PlayerData::StartItemRepairs(std::string playerItemInstanceId, int scCost, int duration,
                                  std::function<void(RepairWorkshopSlotData)> callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.text = "StartItemRepairs", .type = Type::START_ITEM_REPAIR},
      [service, playerItemInstanceId, scCost, duration] {
        return service->StartItemRepair(playerItemInstanceId, scCost, duration);
      },
      [self, playerItemInstanceId, callback](const StartItemRepairResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // Money and the workshop data are both set before the event, so a listener that redraws on
        // the currency change already finds the new slot.
        player->Money = reply.sc;
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        GameEvents::OnSoftCurrencyHasChanged.Invoke();
        if (callback) callback(RepairWorkshopSlotData{reply.slotId, playerItemInstanceId, reply.expiration});
      },
      [](const StartItemRepairResponse& reply) {
        // A refusal is only logged, and the callback is not called, so a caller cannot take its
        // silence for a started repair.
        engine::Log::Warning("StartItemRepairs Unsuccessful. Error Code: " + reply.errorCode);
      })
      .Forget();
}

void PlayerData::ClaimItemRepairs(std::string playerItemInstanceId, std::string repairSlotId, Callback onSuccessCallback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::CLAIM_ITEM_REPAIR, "ClaimItemRepairs Error: ", "ClaimItemsRepairss Error: "),
      [service, playerItemInstanceId, repairSlotId] { return service->ClaimItemRepair(playerItemInstanceId, repairSlotId); },
      [self, playerItemInstanceId, onSuccessCallback](const ClaimItemRepairResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // The workshop data replaces the local copy as a whole. It is stored before the callback,
        // together with the repaired durability, so a screen refreshed from there shows both.
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        MarkRepaired(player->managers_.get(), playerItemInstanceId);
        if (onSuccessCallback) onSuccessCallback();
      })
      .Forget();
}

void PlayerData::InstantItemRepairs(std::string playerItemInstanceId, int hcCost,
                                    std::function<void(std::string)> onSuccessCallback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::INSTANT_ITEM_REPAIR, "InstantItemRepairs Error: ", "InstantItemRepairs "),
      [service, playerItemInstanceId, hcCost] { return service->InstantItemRepair(playerItemInstanceId, hcCost); },
      [self, onSuccessCallback](const InstantItemRepairResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        StoreThenRaise(player->HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
        // The id of the repaired item comes from the reply, not from the argument, and the
        // callback receives that same id. No workshop data is touched, since this repair changes
        // only the item and the hard currency.
        MarkRepaired(player->managers_.get(), reply.repairItemId);
        if (onSuccessCallback) onSuccessCallback(reply.repairItemId);
      })
      .Forget();
}

void PlayerData::PurchaseRepairSlot(std::string repairSlotId, int hcCost, Callback callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::PURCHASE_REPAIR_SLOT, "PurchaseRepairSlot Error: ", "PurchaseRepairSlot "),
      [service, repairSlotId, hcCost] { return service->PurchaseRepairSlot(repairSlotId, hcCost); },
      [self, callback](const PurchaseRepairSlotResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // The price is not subtracted locally; the balance in the reply is stored. The event for
        // it goes out before the workshop data is replaced, so listeners that need the new slot
        // should rely on the callback instead.
        StoreThenRaise(player->HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        if (callback) callback();
      })
      .Forget();
}

// Combines a payment with a claim: the reply brings the new balance and the workshop data, and the
// item is marked as repaired at once, without a separate ClaimItemRepairs.
void PlayerData::SpeedUpRepairSlot(std::string repairSlotId, std::string playerItemInstanceId, int hcCost,
                                   Callback callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::SPEED_UP_REPAIR_SLOT, "SpeedUpRepairSlot Error: "),
      [service, repairSlotId, playerItemInstanceId, hcCost] {
        return service->SpeedUpRepairSlot(repairSlotId, playerItemInstanceId, hcCost);
      },
      [self, playerItemInstanceId, callback](const SpeedUpRepairSlotResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        StoreThenRaise(player->HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        MarkRepaired(player->managers_.get(), playerItemInstanceId);
        if (callback) callback();
      })
      .Forget();
}

void PlayerData::SpeedUpRepairSlotWatchAd(std::string repairSlotId, Callback callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::SPEED_UP_REPAIR_SLOT_WATCH_AD, "SpeedUpRepairSlotWatchAd Error: "),
      [service, repairSlotId] { return service->SpeedUpRepairSlotWatchAd(repairSlotId); },
      [self, callback](const SpeedUpRepairSlotWatchAdResponse& reply) {
        // Nothing of the player is changed here, so it is enough to know that it still exists. The
        // workshop data is stored before the event and the callback, and no item is marked as
        // repaired.
        if (!self) return;
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        GameEvents::OnFinishSpeedUpRepairSlotWatchAd.Invoke();
        if (callback) callback();
      })
      .Forget();
}

void PlayerData::GrantRepairTutorialItem(std::function<void(std::string)> callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      RepairOptions(Type::GRANT_REPAIR_TUTORIAL_ITEM, "GrantRepairTutorialItem Error: "),
      [service] { return service->GrantRepairTutorialItem(); },
      [self, callback](const GrantRepairTutorialItemResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        PlayerProfile::repairWorkshopData = reply.repairWorkshopData;
        // The reply gives only the instance id, so the rest of the record is filled in here to let
        // the item appear without reloading the inventory.
        profile::PlayerItem item;
        item.type = EquipType::Weapon;
        item.id = "weapon_US_gun02_A";
        item.instanceId = reply.itemInstanceId;
        item.characterEquipped = "-";
        item.durability = 1;
        item.isNew = true;
        // The item is added to the list first, because the two calls after it refer to it by its
        // instance id. Without managers it is not added locally, but the callback still receives
        // the id.
        if (GameSceneManagers* managers = player->managers_.get()) {
          managers->AddToPlayerItemsList(item);
          managers->MarkAsStorage(item.instanceId);
          managers->UpdatePlayerItemData(item, true);
        }
        if (callback) callback(reply.itemInstanceId);
      })
      .Forget();
}

}  // namespace burrow
