// Market, crate, lootbox and offer-pack operations.

#include <string>
#include <vector>

#include "backend/records/MarketRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {

using engine::Task;
using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;

namespace {

// The pack replies carry no reason of their own.
constexpr const char* kPackRefusal = "Error at response";

}  // namespace

Task<> BackendServicePlayfab::UpdateMarketSlots(std::vector<MarketSlotData> slotsData) {
  Operation<MarketProgressDataResponse> op;
  op.function = "updateMarketSlotsData";
  op.type = Type::UPDATE_MARKET_SLOTS_DATA;
  // The reply is awaited for its failure alone and then dropped; callers get no updated market
  // data from this task.
  co_await Run(std::move(op), Dict("slots", slotsData));
}

Task<OpenCrateResponse> BackendServicePlayfab::OpenCrateAsync(std::string type, bool checkTime, int maxMoneyCapacity,
                                                               int maxFoodCapacity) {
  // The capacities are the server's to know; only the level goes, as it is now.
  (void)maxMoneyCapacity;
  (void)maxFoodCapacity;
  Operation<OpenCrateResponse> op;
  op.function = "openCrate_loot";
  op.type = Type::OPEN_CRATE;
  // Read once into a local, so the check and the level below use the same pointer.
  const IBackendPlayerState* player = _playerState;
  // With no player the operation carries a client refusal of origin CLIENT_LOGIC. The 0 below
  // merely fills the level's place so that the parameters can be built without touching a null
  // pointer; it is not a real level.
  if (!player) op.clientRefusal = ClientRefusal{Origin::CLIENT_LOGIC, "Open crate: no player data for the player's level"};
  return Run(std::move(op), Dict("checkTimeToOpenCrate", checkTime, "crateType", type, "playerLevel",
                                 player ? player->CurrentPlayerLevel() : 0));
}

Task<GenerateCrateResponse> BackendServicePlayfab::GenerateCrateAsync(std::string type) {
  Operation<GenerateCrateResponse> op;
  op.function = "generateCrate";
  op.type = Type::GENERATE_CRATE;
  return Run(std::move(op), Dict("crateType", type));
}

// The crate is named by its type, under the same "crateType" key that opening and generating use.
Task<WatchCrateAdResponse> BackendServicePlayfab::WatchCrateAd(std::string type) {
  Operation<WatchCrateAdResponse> op;
  op.function = "markAdCrateAsWatched";
  op.type = Type::WATCH_CRATE_AD;
  return Run(std::move(op), Dict("crateType", type));
}

Task<BuyLootboxResponse> BackendServicePlayfab::BuyLootboxAsync(std::string lootboxId, std::string currencyCode,
                                                                 int currencyCost, int playerLevel) {
  Operation<BuyLootboxResponse> op;
  // This name and "OpenLootbox" begin with a capital, unlike the other functions called here; keep
  // the spelling, as the name goes out as written.
  op.function = "BuyLootbox";
  op.type = Type::BUY_LOOTBOX;
  // The level comes from the caller here, whereas OpenCrateAsync reads it from the player state
  // itself. Cost and currency are likewise sent as given.
  return Run(std::move(op), Dict("lootBoxId", lootboxId, "currencyCode", currencyCode, "currencyCost", currencyCost,
                                 "playerLevel", playerLevel));
}

Task<OpenLootboxResponse> BackendServicePlayfab::OpenLootboxAsync(std::string containerIID, std::string rewardId) {
  Operation<OpenLootboxResponse> op;
  op.function = "OpenLootbox";
  op.type = Type::OPEN_LOOTBOX;
  // Both ids are strings, so swapped arguments would compile and go up under the wrong keys.
  return Run(std::move(op), Dict("containerIID", containerIID, "rewardId", rewardId));
}

Task<UpdatePackDataResponse> BackendServicePlayfab::AddPack(std::string packID) {
  Operation<UpdatePackDataResponse> op;
  op.function = "addPack";
  op.type = Type::ADD_PACK;
  // A fixed text replaces one read from the reply, so reports from the three pack calls differ by
  // their type and not by their message.
  op.fixedReportText = kPackRefusal;
  return Run(std::move(op), Dict("smartPackID", packID));
}

Task<UpdatePackDataResponse> BackendServicePlayfab::CheckPacksState() {
  Operation<UpdatePackDataResponse> op;
  op.function = "checkPackStates";
  op.type = Type::CHECK_PACKS_STATE;
  op.fixedReportText = kPackRefusal;
  // An empty parameter set, since the call names no pack and applies to the player as a whole.
  return Run(std::move(op), Dict());
}

Task<ConsumePackResponse> BackendServicePlayfab::ConsumePacks() {
  Operation<ConsumePackResponse> op;
  op.function = "consumePacks";
  op.type = Type::CONSUME_PACKS;
  // Needed here as well, because the setting belongs to a single operation and isn't shared
  // between the pack calls.
  op.fixedReportText = kPackRefusal;
  return Run(std::move(op), Dict());
}

}  // namespace burrow
