// Item and repair operations.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/ItemRecords.h"
#include "backend/records/SimpleResponse.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServicePlayfab.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace burrow {

using engine::Task;
using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;

namespace {

// Most ids sent in one removal call. A list of 51 goes as 25, 25 and 1.
constexpr size_t kDropBatch = 25;

// Turns items [begin, end) into their wire form, end excluded. It needs begin <= end <=
// items.size(): the difference is unsigned and would wrap to a huge reserve otherwise. An empty
// range gives an empty list, which a save of no items relies on.
std::vector<BackendServicePlayfab::PlayerItemUpdate> ItemUpdates(const std::vector<PlayerProfile::PlayerItem>& items,
                                                                 size_t begin, size_t end) {
  std::vector<BackendServicePlayfab::PlayerItemUpdate> updates;
  updates.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) updates.emplace_back(items[i]);
  return updates;
}

std::vector<std::string> Slice(const std::vector<std::string>& list, size_t begin, size_t end) {
  // Iterator arithmetic takes a signed offset, hence the casts. The braces pick the iterator-range
  // constructor, because iterators don't convert to strings; the range must lie within the list.
  return {list.begin() + static_cast<std::ptrdiff_t>(begin), list.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The profile's blueprint amounts in the wire form, rarities by name.
Blueprints WireBlueprints(const PlayerProfile::Blueprints& amounts) {
  Blueprints wire;
  for (const auto& entry : amounts.blueprintCurrencies) {
    // Entries keep their order, and zero amounts are kept too, so a caller copying the result back
    // also overwrites the counters that are at zero.
    wire.blueprintCurrencies.push_back({engine::json::EnumToString(entry.rarity), entry.amount});
  }
  return wire;
}

// Built afresh for each call, so no block depends on an operation an earlier block has already
// handed over. Reports carry `errorCode`.
BackendServicePlayfab::Operation<SimpleResponse> SaveItemsOperation() {
  BackendServicePlayfab::Operation<SimpleResponse> op;
  op.function = "updateIndividualPlayerItems";
  op.type = Type::UPDATE_PLAYER_ITEMS;
  op.reportText = BackendServicePlayfab::Text::ErrorCode;
  return op;
}

}  // namespace

Task<> BackendServicePlayfab::UpdateItemsAsync(const PlayerItems& itemsToSave) {
  // This must stay ahead of the first co_await: the coroutine frame holds just a reference, and a
  // temporary list dies at the end of the caller's statement.
  const PlayerItems items = itemsToSave;  // the caller's list may change while blocks are in flight
  const size_t n = items.size();
  // Up to five items go in one call, and an empty list still makes that call. A failure here
  // leaves through the co_await without the extra report that the block path adds below.
  if (n < 6) {
    co_await Run(SaveItemsOperation(), Dict("collectedItems", ItemUpdates(items, 0, n)));
    co_return;
  }
  // Larger saves go in blocks, each awaited before the next: four items, then five at a
  // time. A failed block ends the save; the blocks before it stay saved.
  std::exception_ptr failure;
  std::string message;
  try {
    size_t start = 0;
    while (start < n) {
      // With n = 14 the ranges are [0, 4), [4, 9) and [9, 14); with n = 6 they are [0, 4) and [4,
      // 6). The first end needs no min, since n is at least 6 here.
      const size_t end = start == 0 ? 4 : std::min(start + 5, n);
      if (_canDebug) {
        engine::Log::Info("Update total " + std::to_string(n) + " items block: [" + std::to_string(start) + ", " +
                          std::to_string(end) + "]");
        for (size_t i = start; i < end; ++i) {
          engine::Log::Info("Update items block, player item instance id: " + items[i].instanceId);
        }
      }
      co_await Run(SaveItemsOperation(), Dict("collectedItems", ItemUpdates(items, start, end)));
      // Moved on only after the await has succeeded, so start always marks the first item not yet
      // saved.
      start = end;
    }
  } catch (const std::exception& e) {
    // Keeps the original exception object, so the rethrow below gives the caller the same type and
    // text. Exceptions not derived from std::exception pass by this handler and get no extra
    // report.
    failure = std::current_exception();
    message = e.what();
  }
  if (failure) {
    // Comes on top of the reports Run already made for the refused block: a refused block yields
    // three reports in total, where a refused small save skips this one.
    GenerateGameException(Type::UPDATE_PLAYER_ITEMS, Origin::BACKEND_ERROR, message);
    std::rethrow_exception(failure);
  }
}

// Awaits the reply to unwrap the new instance id. On a refusal the co_await throws, so no empty id
// is returned in its place.
Task<std::string> BackendServicePlayfab::CreateNewPlayerItemAsync(std::string itemCatalogId, int durability,
                                                                  bool isAtBackpack) {
  Operation<NewItemResponse> op;
  op.function = "createNewPlayerItem";
  op.type = Type::CREATE_PLAYER_ITEM;
  const NewItemResponse reply = co_await Run(
      std::move(op), Dict("itemCatalogId", itemCatalogId, "itemDurability", durability, "itemAtBackpack", isAtBackpack));
  co_return reply.newItemInstanceId;
}

Task<DropDisassembleItemsResponse> BackendServicePlayfab::DropItems(std::vector<std::string> instanceIds,
                                                                     std::vector<std::string> catalogIds,
                                                                     bool grantBlueprints) {
  if (instanceIds.empty()) {
    // Nothing to remove: the amounts stay what the player holds now, so a caller that copies
    // them back loses nothing. The sign-in snapshot's are stale after any craft or battle.
    DropDisassembleItemsResponse done;
    // No server reply stands behind this result, so success has to be set by hand.
    done.success = true;
    done.blueprints = WireBlueprints(_playerState ? _playerState->CurrentBlueprints()
                                                  : PlayerProfile::playerProgressData.playerBlueprints);
    // The task is complete on return; this path makes no cloud call and no report.
    return Task<DropDisassembleItemsResponse>::FromResult(std::move(done));
  }
  Operation<DropDisassembleItemsResponse> op;
  op.function = "removePlayerItems";
  op.type = Type::DROP_ITEM;
  // The server takes each item's rarity from its own store and never pairs "catalogIds" with
  // "items": every batch carries the caller's whole list, unsliced.
  return RunInBatches(std::move(op), instanceIds.size(), kDropBatch,
                      [instanceIds, catalogIds, grantBlueprints](size_t begin, size_t end) {
                        // The lists are captured by copy because later batches are built once this
                        // function's parameters are gone. begin and end cut the item ids alone.
                        return Dict("items", Slice(instanceIds, begin, end), "catalogIds", catalogIds,
                                    "grantBlueprints", grantBlueprints);
                      });
}

Task<StartItemRepairResponse> BackendServicePlayfab::StartItemRepair(std::string playerItemInstanceId, int scCost,
                                                                     int duration) {
  Operation<StartItemRepairResponse> op;
  op.function = "startItemRepairs";
  op.type = Type::START_ITEM_REPAIR;
  // Matched exactly: "Cannot_afford" would be reported and thrown. On a match the task completes
  // normally with success false, so callers must check it before using the slot or balance.
  op.tolerated = {"cannot_afford"};
  op.onTolerated = [](const StartItemRepairResponse&, const std::string&) {
    GameEvents::OnErrorSoftCurrencyNotEnough.Invoke();
  };
  return Run(std::move(op),
             Dict("playerItemInstanceId", playerItemInstanceId, "scCost", scCost, "duration", duration));
}

Task<ClaimItemRepairResponse> BackendServicePlayfab::ClaimItemRepair(std::string playerItemInstanceId,
                                                                     std::string repairSlotId) {
  Operation<ClaimItemRepairResponse> op;
  op.function = "claimRepairItem";
  op.type = Type::CLAIM_ITEM_REPAIR;
  return Run(std::move(op), Dict("playerItemInstanceId", playerItemInstanceId, "repairSlotId", repairSlotId));
}

Task<InstantItemRepairResponse> BackendServicePlayfab::InstantItemRepair(std::string playerItemInstanceId,
                                                                         int hcCost) {
  Operation<InstantItemRepairResponse> op;
  op.function = "instantItemRepair";
  op.type = Type::INSTANT_ITEM_REPAIR;
  // The cost goes under "repairCost" here, while the two slot purchases below use "hcCost".
  return Run(std::move(op), Dict("playerItemInstanceId", playerItemInstanceId, "repairCost", hcCost));
}

Task<PurchaseRepairSlotResponse> BackendServicePlayfab::PurchaseRepairSlot(std::string slotId, int hcCost) {
  Operation<PurchaseRepairSlotResponse> op;
  op.function = "purchaseRepairSlot";
  op.type = Type::PURCHASE_REPAIR_SLOT;
  return Run(std::move(op), Dict("slotId", slotId, "hcCost", hcCost));
}

// Takes both the slot and the item in it. No refusal is tolerated, so a lack of funds faults the
// task, unlike in StartItemRepair.
Task<SpeedUpRepairSlotResponse> BackendServicePlayfab::SpeedUpRepairSlot(std::string slotId,
                                                                         std::string playerItemInstanceId,
                                                                         int hcCost) {
  Operation<SpeedUpRepairSlotResponse> op;
  op.function = "speedUpRepairSlot";
  op.type = Type::SPEED_UP_REPAIR_SLOT;
  return Run(std::move(op),
             Dict("slotId", slotId, "playerItemInstanceId", playerItemInstanceId, "hcCost", hcCost));
}

// Neither a cost nor a time goes up; the slot's new expiry comes from the reply.
Task<SpeedUpRepairSlotWatchAdResponse> BackendServicePlayfab::SpeedUpRepairSlotWatchAd(std::string slotId) {
  Operation<SpeedUpRepairSlotWatchAdResponse> op;
  op.function = "speedUpRepairSlotWatchAd";
  op.type = Type::SPEED_UP_REPAIR_SLOT_WATCH_AD;
  return Run(std::move(op), Dict("slotId", slotId));
}

Task<GrantRepairTutorialItemResponse> BackendServicePlayfab::GrantRepairTutorialItem() {
  Operation<GrantRepairTutorialItemResponse> op;
  op.function = "grantRepairTutorialItem";
  op.type = Type::GRANT_REPAIR_TUTORIAL_ITEM;
  // No parameter set at all is passed, and the cloud then gets an empty object.
  return Run(std::move(op), std::nullopt);
}

}  // namespace burrow
