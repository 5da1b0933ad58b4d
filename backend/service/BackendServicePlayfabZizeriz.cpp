// The shelter's rooms, its builders and the assistant's time.

#include <cmath>
#include <utility>

#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServiceScene.h"
#include "core/GameEvents.h"

namespace burrow {

namespace {

// A room's stock as the server counts it: whole units, rounded down.
int Floor(float amount) { return static_cast<int>(std::floor(amount)); }

}  // namespace

// Sends the server calls for the shelter's rooms, builders and assistant. Most methods only turn
// their arguments into named parameters and return Run's task, rounding a room's stock down where
// it is sent along with an upgrade. Two raise a waiting event before the call and its counterpart
// afterwards, whether the call succeeds or throws. Buying assistant time also updates the local
// profile, balance and scene from the reply. The methods that take a list of rooms skip null
// entries.
BackendServicePlayfab::Task<BuyAssistantTimeResponse> BackendServicePlayfab::BuyAssistantTime(int buttonID) {
  GameEvents::OnStartWaiting.Invoke();
  auto op = MakeOperation<BuyAssistantTimeResponse>("buyAssistantTime", Type::BUY_ASSISTANT_TIME);
  op.refusalIsResult = true;  // the panel checked the price; a refusal changes nothing
  // The function name is copied into the lambda because op is moved into Run below, before this
  // callback can run.
  op.onSuccess = [this, function = op.function](BuyAssistantTimeResponse& r) {
    // The profile is updated first, so that the assistant spawned and the panel refreshed below
    // find the new data already in place.
    PlayerProfile::assistantData = PlayerProfile::AssistantData(r.assistantData);
    backend_detail::ClientEffect(function, [] {
      if (BackendServiceScene* scene = BackendServiceScene::Connected()) scene->SpawnAssistant();
    });
    // The balance is set from the server's figure and not worked out from the price. It is set
    // before the event, so listeners that read the player's state see the new amount. The event is
    // raised even when there is no player state.
    backend_detail::ClientEffect(function, [this, &r] {
      if (IBackendPlayerState* player = _playerState) player->SetHardCurrency(r.HCbalance);
      GameEvents::OnHardCurrencyHasChanged.Invoke();
    });
    backend_detail::ClientEffect(function, [] {
      if (BackendServiceScene* scene = BackendServiceScene::Connected()) scene->UpdateAssistantPanel();
    });
  };
  // The exception is kept here so that a single Invoke after the try block serves both outcomes.
  // The reply is declared outside the block for the same reason.
  std::exception_ptr failure;
  BuyAssistantTimeResponse reply;
  try {
    reply = co_await Run(std::move(op), Dict("buttonID", buttonID));
  } catch (...) {
    failure = std::current_exception();
  }
  // On every path, after the reports and before the caller hears: left up, the indicator
  // would block the error screen's way on.
  GameEvents::OnEndWaiting.Invoke();
  // Rethrows the very exception Run raised, so the caller sees its original type and text.
  if (failure) std::rethrow_exception(failure);
  co_return reply;
}

BackendServicePlayfab::Task<BuyConstructorResponse> BackendServicePlayfab::BuyConstructor(int hcCost) {
  return Run(MakeOperation<BuyConstructorResponse>("BuyConstructor", Type::BUY_CONSTRUCTOR), Dict("hcCost", hcCost));
}

// Pays hard currency for the upgrade. The room's stock is sent with it, rounded down, so 12.9 goes
// out as 12.
BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleInstantUpgrade(
    const ZizerizModuleData& moduleData, int costHC) {
  return Run(MakeOperation<ZizerizProgressDataResponse>("instantUpgradeZizerizModule", Type::ZIZERIZ_MODULE_INSTANT_UPGRADE),
             Dict("module_uid", moduleData.UID, "cost", costHC, "currentProduction",
                  Floor(moduleData.CurrentProductionAmount)));
}

// Takes the same parameters as the instant upgrade; only the cloud function and the error type
// differ, so a change to one request probably concerns the other.
BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleSpeedUpUpgrade(
    const ZizerizModuleData& moduleData, int costHC) {
  return Run(MakeOperation<ZizerizProgressDataResponse>("speedUpUpgradeZizerizModule", Type::ZIZERIZ_MODULE_SPEED_UP_UPGRADE),
             Dict("module_uid", moduleData.UID, "cost", costHC, "currentProduction",
                  Floor(moduleData.CurrentProductionAmount)));
}

// The cost is soft currency here but uses the same key, cost, as the hard-currency upgrades above;
// the function called is what tells them apart. No stock is sent.
BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleStartRegularUpgrade(
    const ZizerizModuleData& moduleData, int costSC, int duration) {
  return Run(MakeOperation<ZizerizProgressDataResponse>("startUpgradingZizerizModule", Type::ZIZERIZ_MODULE_START_UPGRADE),
             Dict("module_uid", moduleData.UID, "module_settings_uid", moduleData.SettingsDataUID, "cost", costSC,
                  "duration", duration));
}

// Sends no cost or duration, only the room and its stock rounded down.
BackendServicePlayfab::Task<ZizerizUpgradeModuleCompletedResponse>
BackendServicePlayfab::ZizerizModuleRegularUpgradeCompleted(const ZizerizModuleData& moduleData) {
  return Run(MakeOperation<ZizerizUpgradeModuleCompletedResponse>("regularUpUpgradeZizerizModuleCompleted",
                                                       Type::ZIZERIZ_MODULE_UPGRADE_COMPLETED),
             Dict("module_uid", moduleData.UID, "currentProduction", Floor(moduleData.CurrentProductionAmount)));
}

// Like starting a regular upgrade, with the market slot added. Cost and duration are neighbouring
// ints, so their order matters at the call.
BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleStartBuildingAsync(
    const ZizerizModuleData& moduleData, int cost, int duration, std::string slotMarketUID) {
  return Run(MakeOperation<ZizerizProgressDataResponse>("startBuildingZizerizModule", Type::ZIZERIZ_MODULE_START_BUILDING),
             Dict("module_uid", moduleData.UID, "module_settings_uid", moduleData.SettingsDataUID, "cost", cost,
                  "duration", duration, "slot_market_uid", slotMarketUID));
}

// Sends the dweller lists of both rooms as they stand, along with the dwellers to update, in one
// request. The caller has to change the rooms first if the request is to show the state after the
// move.
BackendServicePlayfab::Task<> BackendServicePlayfab::ZizerizModuleDwellersMovement(
    const ZizerizModuleData& moduleDataFrom, const ZizerizModuleData& moduleDataTo,
    std::vector<DwellerData> dwellersToUpdate) {
  // The rooms are read here, before the call: the caller's objects may change meanwhile.
  Params params = Dict("from_module_uid", moduleDataFrom.UID, "from_dwellers", moduleDataFrom.DwellersInside,
                       "to_module_uid", moduleDataTo.UID, "to_dwellers", moduleDataTo.DwellersInside,
                       "dwellersToUpdate", dwellersToUpdate);
  co_await Run(MakeOperation<ZizerizProgressDataResponse>("processDwellersMovementAtZizerizBetweenModules",
                                               Type::ZIZERIZ_MODULE_UPDATE_DWELLERS_INSIDE),
               std::move(params));
}

// Both quantities arrive as whole numbers and no rounding happens here. The collected amount comes
// first, the room's current production second.
BackendServicePlayfab::Task<ZizerizProductionRecollectionResponse>
BackendServicePlayfab::ZizerizModuleProductionRecollection(std::string moduleUID, int amount, int currentProduction,
                                                           std::string resourceType) {
  return Run(MakeOperation<ZizerizProductionRecollectionResponse>("recollectProductionFromZizerizModule",
                                                       Type::ZIZERIZ_MODULE_COLLECT_PRODUCTION),
             Dict("module_uid", moduleUID, "amount", amount, "currentProduction", currentProduction, "resourceType",
                  resourceType));
}

// Reports the stock of all rooms in one call. The amounts keep their fraction, so 12.9 is passed
// on as 12.9, whereas the upgrade calls send 12.
BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateZizerizModuleData(const Modules& modules) {
  std::vector<ZizerizModuleProductionData> production;
  production.reserve(modules.size());
  for (const auto& module : modules) {
    // Null entries are left out, so the list can be shorter than modules, and the call is made
    // even if it ends up empty.
    if (module) production.push_back(ZizerizModuleProductionData{module->UID, module->CurrentProductionAmount});
  }
  // The ids and amounts were copied into production, so the room objects are no longer needed once
  // the parameters are built.
  Params params = Dict("modules", production);
  co_await Run(MakeOperation<ZizerizProgressDataResponse>("updateZizerizModulesData", Type::ZIZERIZ_MODULE_UPDATE_DATA),
               std::move(params));
}

// Sends nothing but the ids of the rooms given. It does not check whether their upgrades are done,
// so the caller must pass only rooms it wants marked as completed.
BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModulesUpdateAfterLoadingAsync(
    const Modules& modulesData) {
  std::vector<std::string> uids;
  uids.reserve(modulesData.size());
  for (const auto& module : modulesData) {
    // Three entries with one null give two ids.
    if (module) uids.push_back(module->UID);
  }
  return Run(MakeOperation<ZizerizProgressDataResponse>("markUpgradeZizerizModulesAsCompleted",
                                             Type::ZIZERIZ_MODULE_MARK_UPGRADE_AS_COMPLETED),
             Dict("modules_uid", uids));
}

// Shows the waiting state for the length of the call, in the same way as BuyAssistantTime, but a
// success has no further local effects here.
BackendServicePlayfab::Task<SimpleResponse> BackendServicePlayfab::RemoveModulesOverCap() {
  GameEvents::OnStartWaiting.Invoke();
  auto op = MakeOperation<SimpleResponse>("RemoveModulesOverCap", Type::REMOVE_MODULES_OVER_CAP);
  // Replaces the choice MakeOperation made by default, for this one operation: its reports use the
  // reply's error text.
  op.reportText = Text::Error;
  // Holds a failure until the waiting state has ended; rethrowing inside the handler would skip
  // the Invoke below.
  std::exception_ptr failure;
  SimpleResponse reply;
  try {
    reply = co_await Run(std::move(op), std::nullopt);
  } catch (...) {
    failure = std::current_exception();
  }
  // On every path, after the reports and before the caller hears.
  GameEvents::OnEndWaiting.Invoke();
  if (failure) std::rethrow_exception(failure);
  co_return reply;
}

}  // namespace burrow
