// The dwellers: saves, room moves, revival and the four trainings (fighter, account, food,
// gunpowder).

#include <utility>

#include "backend/records/DwellerRecords.h"
#include "backend/records/SimpleResponse.h"
#include "backend/service/BackendOperation.h"
#include "engine/Log.h"

namespace burrow {

namespace {

using Service = BackendServicePlayfab;
using Type = ErrorManager::GameExceptionType;

// The first report carries `error`, the exception (and the second report) `errorCode`.
template <class R>
Service::Operation<R> ErrorThenCode(std::string function, Type type) {
  // The function name, taken by value, is moved on into the operation; only the two text choices
  // are changed here, so everything else keeps what MakeOperation sets.
  auto op = MakeOperation<R>(std::move(function), type);
  op.reportText = Service::Text::Error;
  op.throwText = Service::Text::ErrorCode;
  return op;
}

// A production training's speed-up that came too late or for nothing: logged, answered.
template <class R>
Service::Operation<R> ProductionSpeedUp(std::string function, Type type, const char* logName) {
  auto op = MakeOperation<R>(std::move(function), type);
  // Refusals are matched by their exact text, case included. A match completes the task with the
  // refused reply instead of faulting it, so a caller has to look at the reply and can't count on
  // an exception when the speed-up did nothing.
  op.tolerated = {"NOT_FOUND", "TRAINING_COMPLETED", "NOT_TRAINING"};
  // The lambda keeps the pointer, not a copy of the characters, and runs after this function has
  // returned. logName must therefore outlive the call; the callers below pass string literals,
  // which live as long as the program.
  op.onTolerated = [logName](const R&, const std::string& text) {
    // With the name SpeedUpDwellerFoodTraining and the text NOT_TRAINING the line reads "Error at
    // SpeedUpDwellerFoodTraining: NOT_TRAINING", wrapped in colour and bold tags. It is logged at
    // info level.
    engine::Log::Info(std::string("<color=red>Error at <b>") + logName + "</b>: " + text + "</color>");
  };
  return op;
}

// Parameters for calls that need nothing but the dweller. The key is spelled "dwellerUID";
// UpdateDwellerModuleAsync and ReviveDweller send "dweller_uid" instead, so this helper doesn't
// fit them.
Service::Params Dweller(const std::string& dwellerUID) { return Service::Dict("dwellerUID", dwellerUID); }

}  // namespace

// The whole list goes in a single call, after passing through CheckRepeatedDwellers. This is a
// plain function, not a coroutine: that check runs before a task exists, so an exception from it
// would reach the caller directly and not through the task.
BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::UpdateDwellersDataAsync(
    std::vector<DwellerData> dwellersData) {
  return Run(ErrorThenCode<PlayerDwellersDataResponse>("updateDwellersData", Type::UPDATE_DWELLERS_DATA),
             Dict("dwellers", CheckRepeatedDwellers(dwellersData)));
}

// Sends the dweller with two module ids under snake_case keys. The three arguments are all
// strings, so the compiler won't notice if a caller swaps them.
BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::UpdateDwellerModuleAsync(
    std::string dwellerUID, std::string moduleUID, std::string settingsModuleUID) {
  return Run(ErrorThenCode<PlayerDwellersDataResponse>("updateDwellerModuleData", Type::UPDATE_DWELLER_MODULE_DATA),
             Dict("dweller_uid", dwellerUID, "module_uid", moduleUID, "settings_module_uid", settingsModuleUID));
}

// Duration and current level are the caller's figures and go up as given, with no range check
// here. The module travels under "currentModuleUID", not under the parameter's own name.
BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartTrainingDwellerAsync(
    std::string dwellerUID, int trainingDuration, int currentTrainingLevel, std::string moduleUID) {
  return Run(MakeOperation<PlayerDwellersDataResponse>("startTrainingDweller", Type::START_TRAINING_DWELLER),
             Dict("dwellerUID", dwellerUID, "trainingDuration", trainingDuration, "currentTrainingLevel",
                  currentTrainingLevel, "currentModuleUID", moduleUID));
}

// A coroutine, since the reply must be awaited and then dropped to give a task without a value. A
// refusal still reaches the caller, as the exception leaves through the co_await. The UID is taken
// by value so that the coroutine frame owns it.
BackendServicePlayfab::Task<> BackendServicePlayfab::FinishTrainingDwellerAsync(std::string dwellerUID) {
  co_await Run(MakeOperation<SimpleResponse>("finishTrainingDweller", Type::FINISH_TRAINING_DWELLER), Dweller(dwellerUID));
}

// Unlike the collect calls of the other trainings, which send a UID, this one sends the full
// dweller record under "dwellerToUpdate". The caller must have the record up to date before
// calling.
BackendServicePlayfab::Task<DwellerTrainingResponse> BackendServicePlayfab::RecollectTrainingDwellerAsync(
    DwellerData dwellerData) {
  return Run(MakeOperation<DwellerTrainingResponse>("recollectTrainingDweller", Type::COLLECT_TRAINING_DWELLER),
             Dict("dwellerToUpdate", dwellerData));
}

// Reports and throws by the same text rule as the two dweller updates above, and shares their
// snake_case key style.
BackendServicePlayfab::Task<DwellerReviveResponse> BackendServicePlayfab::ReviveDweller(std::string dwellerUID) {
  return Run(ErrorThenCode<DwellerReviveResponse>("reviveDweller", Type::REVIVE_DWELLER),
             Dict("dweller_uid", dwellerUID));
}

BackendServicePlayfab::Task<DwellerTrainingResponse> BackendServicePlayfab::SpeedUpDwellerTrainingAsync(
    std::string dwellerUID) {
  auto op = MakeOperation<DwellerTrainingResponse>("speedUpTrainingDweller", Type::SPEED_UP_TRAINING_DWELLER);
  // These are whole sentences, punctuation included, and not the codes that ProductionSpeedUp
  // lists; the two sets can't be swapped. No onTolerated handler is set here, so this method adds
  // no log line for a tolerated refusal.
  op.tolerated = {"Dweller not found!", "Training was already completed"};
  return Run(std::move(op), Dweller(dwellerUID));
}

// ---- account training

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartAccountTrainingDwellerAsync(
    std::string dwellerUID) {
  // The start calls of the account, food and gunpowder trainings answer with the same record type
  // as a dweller save, while speed-up, collect and cancel each use the training's own response
  // type.
  return Run(ErrorThenCode<PlayerDwellersDataResponse>("startAccountTrainingDweller",
                                                       Type::START_ACCOUNT_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishAccountTrainingDwellerAsync(std::string dwellerUID) {
  auto op = MakeOperation<SimpleResponse>("finishAccountTrainingDweller", Type::FINISH_ACCOUNT_TRAINING_DWELLER);
  // Only the report's text is switched to `error`; the exception's text stays as MakeOperation
  // chose it. ErrorThenCode would change both, so it is no drop-in replacement here.
  op.reportText = Text::Error;
  co_await Run(std::move(op), Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerAccountTrainingResponse> BackendServicePlayfab::SpeedUpDwellerAccountTrainingAsync(
    std::string dwellerUID) {
  return Run(ProductionSpeedUp<DwellerAccountTrainingResponse>("speedUpAccountTrainingDweller",
                                                               Type::SPEED_UP_ACCOUNT_TRAINING_DWELLER,
                                                               "SpeedUpDwellerAccountTraining"),
             Dweller(dwellerUID));
}

// No tolerated texts are added, in contrast to the speed-up: a refused collect is meant to surface
// as a fault and not as an ordinary reply.
BackendServicePlayfab::Task<DwellerAccountTrainingResponse>
BackendServicePlayfab::CollectAccountTrainingCompletedAsync(std::string dwellerUID) {
  return Run(MakeOperation<DwellerAccountTrainingResponse>("collectAccountTrainingDweller", Type::COLLECT_ACCOUNT_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

// Differs from collecting in just the cloud function and the exception type, and both share one
// response type. The type is what tells the two apart in a report.
BackendServicePlayfab::Task<DwellerAccountTrainingResponse> BackendServicePlayfab::CancelAccountTrainingAsync(
    std::string dwellerUID) {
  return Run(MakeOperation<DwellerAccountTrainingResponse>("cancelAccountTrainingDweller", Type::CANCEL_ACCOUNT_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

// ---- food training

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartFoodTrainingDwellerAsync(
    std::string dwellerUID) {
  return Run(ErrorThenCode<PlayerDwellersDataResponse>("startFoodTrainingDweller", Type::START_FOOD_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishFoodTrainingDwellerAsync(std::string dwellerUID) {
  auto op = MakeOperation<SimpleResponse>("finishFoodTrainingDweller", Type::FINISH_FOOD_TRAINING_DWELLER);
  op.reportText = Text::Error;
  co_await Run(std::move(op), Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::SpeedUpDwellerFoodTrainingAsync(
    std::string dwellerUID) {
  // The third argument appears only in the log. It follows the method's name, not the cloud
  // function's, so a search of the logs needs "SpeedUpDwellerFoodTraining".
  return Run(ProductionSpeedUp<DwellerFoodTrainingResponse>("speedUpFoodTrainingDweller",
                                                            Type::SPEED_UP_FOOD_TRAINING_DWELLER,
                                                            "SpeedUpDwellerFoodTraining"),
             Dweller(dwellerUID));
}

// The UID is all that goes up: no amount reckoned on the client is sent, and what was gained has
// to be read from the reply.
BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::CollectFoodTrainingCompletedAsync(
    std::string dwellerUID) {
  return Run(MakeOperation<DwellerFoodTrainingResponse>("collectFoodTrainingDweller", Type::COLLECT_FOOD_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::CancelFoodTrainingAsync(
    std::string dwellerUID) {
  return Run(MakeOperation<DwellerFoodTrainingResponse>("cancelFoodTrainingDweller", Type::CANCEL_FOOD_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

// ---- gunpowder training

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartGunpowderTrainingDwellerAsync(
    std::string dwellerUID) {
  return Run(ErrorThenCode<PlayerDwellersDataResponse>("startGunpowderTrainingDweller",
                                                       Type::START_GUNPOWDER_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishGunpowderTrainingDwellerAsync(std::string dwellerUID) {
  // SimpleResponse is enough because the reply's content is thrown away; a caller that needs fresh
  // dweller data must get it from another call.
  auto op = MakeOperation<SimpleResponse>("finishGunpowderTrainingDweller", Type::FINISH_GUNPOWDER_TRAINING_DWELLER);
  op.reportText = Text::Error;
  co_await Run(std::move(op), Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse>
BackendServicePlayfab::SpeedUpDwellerGunpowderTrainingAsync(std::string dwellerUID) {
  // The response type is given explicitly because it can't be deduced from the arguments. It has
  // to match the method's return type, as Run's task is returned directly.
  return Run(ProductionSpeedUp<DwellerGunpowderTrainingResponse>("speedUpGunpowderTrainingDweller",
                                                                 Type::SPEED_UP_GUNPOWDER_TRAINING_DWELLER,
                                                                 "SpeedUpDwellerGunpowderTraining"),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse>
BackendServicePlayfab::CollectGunpowderTrainingCompletedAsync(std::string dwellerUID) {
  return Run(MakeOperation<DwellerGunpowderTrainingResponse>("collectGunpowderTrainingDweller",
                                                  Type::COLLECT_GUNPOWDER_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse> BackendServicePlayfab::CancelGunpowderTrainingAsync(
    std::string dwellerUID) {
  return Run(MakeOperation<DwellerGunpowderTrainingResponse>("cancelGunpowderTrainingDweller",
                                                  Type::CANCEL_GUNPOWDER_TRAINING_DWELLER),
             Dweller(dwellerUID));
}

}  // namespace burrow
