// Travel, energy, location and explorer-backpack operations.

#include <string>
#include <vector>

#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/TravelLocations.h"
#include "engine/Preferences.h"

namespace burrow {

using engine::Task;
using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;

namespace {

// Builds and sends the server calls for journeys, travel energy, map locations and the explorer's
// backpack. Each method pairs a cloud function name with an error type and a choice of refusal
// text, then hands that operation and its named parameters to Run. Methods that return a record
// pass on Run's task; the Task<> ones await it and drop the reply, so a failure still reaches
// their caller. Two methods can refuse on the client, and one writes a preference after success.
constexpr auto kError = BackendServicePlayfab::Text::Error;
// The five energy calls report the reply's errorCode, the other MakeOperation calls here its
// error. A refused speed-up holding errorCode "code" and error "too_late" is therefore reported as
// too_late.
constexpr auto kErrorCode = BackendServicePlayfab::Text::ErrorCode;

}  // namespace

// The arguments run soft, hard, food while the keys run HC, SC, Food, so (10, 20, 30) goes out as
// HC 20, SC 10, Food 30. All three are ints, and a swap would compile unnoticed.
Task<> BackendServicePlayfab::AddBackpackResourcesAsync(int softCurrencyAmount, int hardCurrencyAmount, int food) {
  co_await Run(MakeOperation<ExplorerTeamDataResponse>("addExplorerBackpackResources", Type::ADD_BACKPACK_RESOURCES, kError),
               Dict("HC", hardCurrencyAmount, "SC", softCurrencyAmount, "Food", food));
}

Task<> BackendServicePlayfab::SendResourcesFromBackpackToDeadBackpackAsync() {
  co_await Run(MakeOperation<ExplorerTeamDataResponse>("sendResourcesFromExplorerBackpackToDeadBackpack",
                                            Type::SEND_RESOURCES_FROM_BACKPACK_TO_DEAD_BACKPACK, kError),
               Dict());
}

Task<> BackendServicePlayfab::CleanDeadBackpackAsync() {
  co_await Run(MakeOperation<ExplorerTeamDataResponse>("cleanExplorerDeadBackpack", Type::CLEAN_DEAD_BACKPACK, kError), Dict());
}

Task<> BackendServicePlayfab::SendResourcesFromDeadBackpackToBackpack() {
  // Reported under the dead-backpack clean-up's type, as the server's error table has it.
  co_await Run(MakeOperation<ExplorerTeamDataResponse>("sendResourcesFromExplorerDeadBackpackToBackpack",
                                            Type::CLEAN_DEAD_BACKPACK, kError),
               Dict());
}

// The keys are lower case here, unlike the upper-case ones used when adding resources. The two
// spellings are not interchangeable, as the keys are part of each call's contract.
Task<BackpackSendResourcesToPlayerResponse> BackendServicePlayfab::SendCurrenciesFromBackpackToPlayerAsync(int sc, int hc,
                                                                                                       int food) {
  return Run(MakeOperation<BackpackSendResourcesToPlayerResponse>("sendResourcesFromExplorerBackpackToPlayer",
                                                       Type::SEND_RESOURCES_FROM_BACKPACK_TO_PLAYER, kError),
             Dict("sc", sc, "hc", hc, "food", food));
}

// Sends the new location and stores it locally on success. An id shorter than two characters, so a
// one-letter id as well as an empty one, fails the task without a cloud call and leaves the stored
// location as it was.
Task<ExplorerTeamDataResponse> BackendServicePlayfab::UpdateCurrentGlobalLocationAsync(std::string uid) {
  auto op = MakeOperation<ExplorerTeamDataResponse>("updateCurrentGlobalLocation", Type::UPDATE_GLOBAL_LOCATION, kError);
  if (uid.size() < 2) {
    // Reported with origin BACKEND_ERROR although no call is made; the goal check in
    // StartTravellingAsync uses CLIENT_LOGIC instead.
    op.clientRefusal =
        ClientRefusal{Origin::BACKEND_ERROR, "Current Global location UID can't be empty as parameter for BE"};
  }
  // Remembered only once the server has taken the new location.
  op.onSuccess = [uid](ExplorerTeamDataResponse&) {
    // The lambda holds its own copy of uid. This method is not a coroutine, so its parameter may
    // be gone by the time the reply arrives.
    engine::PlayerPrefs::SetString(travel::kCurrentGlobalLocationUIDKey, uid);
  };
  return Run(std::move(op), Dict("globalLocationUID", uid));
}

Task<> BackendServicePlayfab::UpdateDeadCurrentGlobalLocationAsync(std::string uid, std::string localPointUID) {
  co_await Run(
      MakeOperation<ExplorerTeamDataResponse>("updateDeadCurrentGlobalLocation", Type::UPDATE_DEAD_GLOBAL_LOCATION, kError),
      Dict("deadGlobalLocationUID", uid, "deadLocalPointUID", localPointUID));
}

// The operation is filled in by hand because its refusal texts are constant and not read from the
// reply. The first text goes into the first report, the second into the error the caller receives
// and the report that follows.
Task<TravelInformationResponse> BackendServicePlayfab::GetTravelInformationAsync(float distance) {
  Operation<TravelInformationResponse> op;
  op.function = "getTravelInformation";
  op.type = Type::GET_TRAVEL_INFORMATION;
  op.fixedReportText = "No error field on this response";
  op.fixedThrowText = "Response error at Get Traveel information";
  return Run(std::move(op), Dict("distanceInSeconds", distance));
}

// Needs a goal that IsValidGlobalLocationUID accepts: "zizeriz" passes, "pvp_location_1" is
// refused before any call. The boosted duration and cost are sent even when boost is false.
Task<StartTravellingResponse> BackendServicePlayfab::StartTravellingAsync(std::string goalUID, float distance,
                                                                          bool boost, int boostedTime, int boostCost) {
  auto op = MakeOperation<StartTravellingResponse>("startTravelling", Type::START_TRAVELLING, kError);
  if (!travel::IsValidGlobalLocationUID(goalUID)) {
    op.clientRefusal = ClientRefusal{Origin::CLIENT_LOGIC, "Start travelling GOAL should be a valid uid"};
  }
  return Run(std::move(op), Dict("goalGlobalLocationUID", goalUID, "distanceInSeconds", distance, "boost", boost,
                                 "boostedDurationInSeconds", boostedTime, "boostedEnergyCost", boostCost));
}

// The duration travels under the key distanceInSeconds, so (90, 6) is sent as distanceInSeconds 90
// and cost 6.
Task<StartTravellingResponse> BackendServicePlayfab::SpeedUpTravelAsync(int durationInSeconds, int energyCost) {
  return Run(MakeOperation<StartTravellingResponse>("speedUpTravel", Type::SPEED_UP_TRAVEL, kError),
             Dict("distanceInSeconds", durationInSeconds, "cost", energyCost));
}

Task<> BackendServicePlayfab::UpdateGlobalLocationsAsync(std::vector<GlobalLocationProgress> locations) {
  co_await Run(MakeOperation<GlobalLocationsProgressDataResponse>("updateGlobalLocationsData",
                                                       Type::UPDATE_GLOBAL_LOCATIONS_DATA, kError),
               Dict("locations", locations));
}

// This key is written with underscores, while the other location calls use globalLocationUID.
Task<PlayerProgressDataResponse> BackendServicePlayfab::UnlockGlobalLocation(std::string uid) {
  return Run(MakeOperation<PlayerProgressDataResponse>("unlockGlobalLocation", Type::UNLOCK_GLOBAL_LOCATION, kError),
             Dict("global_location_uid", uid));
}

Task<EnergyForTravellingResponse> BackendServicePlayfab::RegenerateEnergyForTravelling() {
  return Run(MakeOperation<EnergyForTravellingResponse>("regenerateEnergyForTravelling", Type::REGENERATE_ENERGY_FOR_TRAVELLING,
                                             kErrorCode),
             Dict());
}

// The price goes out as hc: (10, 4) asks for 10 energy at a cost of 4.
Task<BuyEnergyForTravellingResponse> BackendServicePlayfab::BuyEnergyForTravelling(int amount, int cost) {
  return Run(MakeOperation<BuyEnergyForTravellingResponse>("buyEnergyForTravelling", Type::BUY_ENERGY_FOR_TRAVELLING, kErrorCode),
             Dict("energyAmount", amount, "hc", cost));
}

Task<GetEnergyByAdResponse> BackendServicePlayfab::GetEnergyByAds(int amount) {
  return Run(MakeOperation<GetEnergyByAdResponse>("getEnergyForTravellingByAd", Type::GET_ENERGY_FOR_TRAVELLING_BY_AD, kErrorCode),
             Dict("amount", amount));
}

Task<GetEnergyByAdResponse> BackendServicePlayfab::RefillEnergyAdsAmount() {
  return Run(MakeOperation<GetEnergyByAdResponse>("refillEnergyAds", Type::REFILL_ENERGY_ADS, kErrorCode), Dict());
}

// The timestamp must stay 64 bits wide, since a value such as 1800000000123 does not fit in 32.
// The reply is typed like a purchase but is dropped.
Task<> BackendServicePlayfab::SetEnergyForTravelling(int amount, int64_t timestamp) {
  co_await Run(
      MakeOperation<BuyEnergyForTravellingResponse>("setEnergyForTravelling", Type::SET_ENERGY_FOR_TRAVELLING, kErrorCode),
      Dict("energyAmount", amount, "timestamp", timestamp));
}

}  // namespace burrow
