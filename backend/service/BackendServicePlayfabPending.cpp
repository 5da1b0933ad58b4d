// Operations whose families are not built yet: each fails at once with a clear error.

#include <stdexcept>
#include <string>

#include "backend/records/BattleRecords.h"
#include "backend/records/ItemRecords.h"
#include "backend/records/MarketRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/TravelRecords.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {
namespace {

// R can't be deduced from the argument, so callers must name it, and it has to match the result
// type of the method that returns the task. The name is copied into the message during the call,
// so the pointer need not live longer. For "DropItems" the text reads "BackendServicePlayfab:
// DropItems is not built yet".
template <class R>
engine::Task<R> NotBuilt(const char* operation) {
  // The exception is stored in the task and not thrown here, so a caller meets it where the task's
  // outcome is read and not at the call itself. The first literal is wrapped in std::string
  // because two character pointers can't be joined with +.
  return engine::Task<R>::FromException(
      std::make_exception_ptr(std::logic_error(std::string("BackendServicePlayfab: ") + operation + " is not built yet")));
}

}  // namespace

// The body is a plain return and not a coroutine, so there is no suspension and the reference to
// the items is never used after the call. A version that suspends must make sure the items outlive
// it, or take a copy.
BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateItemsAsync(const PlayerItems&) {
  return NotBuilt<void>("UpdateItemsAsync");
}

// The caller gets a fault in place of the string, so no empty or made-up value can be mistaken for
// the result.
BackendServicePlayfab::Task<std::string> BackendServicePlayfab::CreateNewPlayerItemAsync(std::string, int, bool) {
  return NotBuilt<std::string>("CreateNewPlayerItemAsync");
}

// Both lists are taken by value and released on return without being read. They have the same
// type, so swapping them at a call site would compile without complaint.
BackendServicePlayfab::Task<DropDisassembleItemsResponse> BackendServicePlayfab::DropItems(std::vector<std::string>, std::vector<std::string>, bool) {
  return NotBuilt<DropDisassembleItemsResponse>("DropItems");
}

// The slot list is not looked at, so an empty one ends in the same fault as a filled one.
BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateMarketSlots(std::vector<MarketSlotData>) {
  return NotBuilt<void>("UpdateMarketSlots");
}

// The result type is a full response, but none is ever built here; code after a co_await on this
// task is not reached unless the exception is caught.
BackendServicePlayfab::Task<OpenCrateResponse> BackendServicePlayfab::OpenCrateAsync(std::string, bool, int, int) {
  return NotBuilt<OpenCrateResponse>("OpenCrateAsync");
}

BackendServicePlayfab::Task<GenerateCrateResponse> BackendServicePlayfab::GenerateCrateAsync(std::string) {
  return NotBuilt<GenerateCrateResponse>("GenerateCrateAsync");
}

BackendServicePlayfab::Task<WatchCrateAdResponse> BackendServicePlayfab::WatchCrateAd(std::string) {
  return NotBuilt<WatchCrateAdResponse>("WatchCrateAd");
}

// The two strings and two numbers are not checked: a zero or negative cost leads to the same fault
// as a valid one, and no balance is changed.
BackendServicePlayfab::Task<BuyLootboxResponse> BackendServicePlayfab::BuyLootboxAsync(std::string, std::string, int, int) {
  return NotBuilt<BuyLootboxResponse>("BuyLootboxAsync");
}

BackendServicePlayfab::Task<OpenLootboxResponse> BackendServicePlayfab::OpenLootboxAsync(std::string, std::string) {
  return NotBuilt<OpenLootboxResponse>("OpenLootboxAsync");
}

// This and the next three methods move no resources. A caller that chains them should treat a
// fault as "amounts unchanged" and not go on to adjust its own totals.
BackendServicePlayfab::Task<> BackendServicePlayfab::AddBackpackResourcesAsync(int, int, int) {
  return NotBuilt<void>("AddBackpackResourcesAsync");
}

BackendServicePlayfab::Task<> BackendServicePlayfab::SendResourcesFromBackpackToDeadBackpackAsync() {
  return NotBuilt<void>("SendResourcesFromBackpackToDeadBackpackAsync");
}

BackendServicePlayfab::Task<> BackendServicePlayfab::CleanDeadBackpackAsync() {
  return NotBuilt<void>("CleanDeadBackpackAsync");
}

BackendServicePlayfab::Task<> BackendServicePlayfab::SendResourcesFromDeadBackpackToBackpack() {
  return NotBuilt<void>("SendResourcesFromDeadBackpackToBackpack");
}

// Unlike the backpack methods above, this one has a response type, so NotBuilt must be given that
// type; with void the returned task would not convert to the declared one.
BackendServicePlayfab::Task<BackpackSendResourcesToPlayerResponse> BackendServicePlayfab::SendCurrenciesFromBackpackToPlayerAsync(int, int, int) {
  return NotBuilt<BackpackSendResourcesToPlayerResponse>("SendCurrenciesFromBackpackToPlayerAsync");
}

BackendServicePlayfab::Task<ExplorerTeamDataResponse> BackendServicePlayfab::UpdateCurrentGlobalLocationAsync(std::string) {
  return NotBuilt<ExplorerTeamDataResponse>("UpdateCurrentGlobalLocationAsync");
}

// Takes two strings where UpdateCurrentGlobalLocationAsync takes one, and gives back no data, so
// success could be seen only from the absence of a fault.
BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateDeadCurrentGlobalLocationAsync(std::string, std::string) {
  return NotBuilt<void>("UpdateDeadCurrentGlobalLocationAsync");
}

BackendServicePlayfab::Task<TravelInformationResponse> BackendServicePlayfab::GetTravelInformationAsync(float) {
  return NotBuilt<TravelInformationResponse>("GetTravelInformationAsync");
}

BackendServicePlayfab::Task<StartTravellingResponse> BackendServicePlayfab::StartTravellingAsync(std::string, float, bool, int, int) {
  return NotBuilt<StartTravellingResponse>("StartTravellingAsync");
}

// Shares its result type with StartTravellingAsync. The operation name in the message is what
// tells the two faults apart, so keep that literal in step with the method name.
BackendServicePlayfab::Task<StartTravellingResponse> BackendServicePlayfab::SpeedUpTravelAsync(int, int) {
  return NotBuilt<StartTravellingResponse>("SpeedUpTravelAsync");
}

BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateGlobalLocationsAsync(std::vector<GlobalLocationProgress>) {
  return NotBuilt<void>("UpdateGlobalLocationsAsync");
}

BackendServicePlayfab::Task<PlayerProgressDataResponse> BackendServicePlayfab::UnlockGlobalLocation(std::string) {
  return NotBuilt<PlayerProgressDataResponse>("UnlockGlobalLocation");
}

// The 23 parameters have to match the class declaration in type and order. Several neighbours
// share a type, such as the four ints in a row and the two blueprint sets at the end, and
// PlayerItems and the dweller list each occur twice, so the compiler won't notice values passed in
// the wrong place.
BackendServicePlayfab::Task<BattleEndResponse> BackendServicePlayfab::ProcessEndBattle(bool, PlayerItems, std::string, std::string, std::vector<DwellerData>, std::string, std::string, std::vector<std::string>, std::vector<std::string>, std::string, int, bool, std::string, std::vector<std::string>, PlayerItems, std::string, std::vector<DwellerData>, int, int, int, int, PlayerProfile::Blueprints, PlayerProfile::Blueprints) {
  return NotBuilt<BattleEndResponse>("ProcessEndBattle");
}

BackendServicePlayfab::Task<EnergyForTravellingResponse> BackendServicePlayfab::RegenerateEnergyForTravelling() {
  return NotBuilt<EnergyForTravellingResponse>("RegenerateEnergyForTravelling");
}

BackendServicePlayfab::Task<BuyEnergyForTravellingResponse> BackendServicePlayfab::BuyEnergyForTravelling(int, int) {
  return NotBuilt<BuyEnergyForTravellingResponse>("BuyEnergyForTravelling");
}

BackendServicePlayfab::Task<GetEnergyByAdResponse> BackendServicePlayfab::GetEnergyByAds(int) {
  return NotBuilt<GetEnergyByAdResponse>("GetEnergyByAds");
}

// Returns the same response type as GetEnergyByAds although it takes no argument, so callers can
// handle both results with one piece of code.
BackendServicePlayfab::Task<GetEnergyByAdResponse> BackendServicePlayfab::RefillEnergyAdsAmount() {
  return NotBuilt<GetEnergyByAdResponse>("RefillEnergyAdsAmount");
}

// The second parameter is 64 bits wide. Changing it to int here alone would no longer match the
// declaration and would fail to compile.
BackendServicePlayfab::Task<> BackendServicePlayfab::SetEnergyForTravelling(int, int64_t) {
  return NotBuilt<void>("SetEnergyForTravelling");
}

BackendServicePlayfab::Task<PlayerEventSystemProgressResponse> BackendServicePlayfab::InvokeNewEvent(std::string) {
  return NotBuilt<PlayerEventSystemProgressResponse>("InvokeNewEvent");
}

BackendServicePlayfab::Task<PlayerEventSystemProgressResponse> BackendServicePlayfab::FinishEvent(std::string) {
  return NotBuilt<PlayerEventSystemProgressResponse>("FinishEvent");
}

// Starting and finishing an invasion share one response type, separate from the one that
// InvokeNewEvent and FinishEvent use, so results of the two pairs are not interchangeable.
BackendServicePlayfab::Task<PlayerInvasionProgressResponse> BackendServicePlayfab::StartInvasionEvent(std::string, bool) {
  return NotBuilt<PlayerInvasionProgressResponse>("StartInvasionEvent");
}

BackendServicePlayfab::Task<PlayerInvasionProgressResponse> BackendServicePlayfab::FinishInvasionEvent(std::string) {
  return NotBuilt<PlayerInvasionProgressResponse>("FinishInvasionEvent");
}

// The location comes in by reference while the string is a copy. That is fine for a body that
// returns at once; a coroutine would need the location to stay alive until its last use.
BackendServicePlayfab::Task<PlayerProgressDataResponse> BackendServicePlayfab::StartBattle(std::string, const PointLocationData&, int, int, int, int) {
  return NotBuilt<PlayerProgressDataResponse>("StartBattle");
}

// A separate operation from ProcessEndBattle, with fewer arguments and no response. The similar
// names make it easy to call the wrong one, but the argument lists don't fit each other.
BackendServicePlayfab::Task<> BackendServicePlayfab::EndBattle(bool, int, int, int, int, std::vector<std::string>, int, int) {
  return NotBuilt<void>("EndBattle");
}

// Takes a list of strings and a list of numbers; their lengths are not compared, so a mismatch
// does not show up here.
BackendServicePlayfab::Task<BattleRewardItemsResponse> BackendServicePlayfab::GetBattleRewardItemsAsync(std::vector<std::string>, std::vector<int>) {
  return NotBuilt<BattleRewardItemsResponse>("GetBattleRewardItemsAsync");
}

BackendServicePlayfab::Task<BattleRewardItemsResponse> BackendServicePlayfab::GetLootboxBattleRewardItems(std::string) {
  return NotBuilt<BattleRewardItemsResponse>("GetLootboxBattleRewardItems");
}

BackendServicePlayfab::Task<AirDropDataResponse> BackendServicePlayfab::GenerateAirDropConfiguration() {
  return NotBuilt<AirDropDataResponse>("GenerateAirDropConfiguration");
}

// Has the same signature and response type as GenerateAirDropConfiguration, so a call to the wrong
// one compiles; just the name in the message shows which ran.
BackendServicePlayfab::Task<AirDropDataResponse> BackendServicePlayfab::GenerateAirDropRewardsToBeClaimed() {
  return NotBuilt<AirDropDataResponse>("GenerateAirDropRewardsToBeClaimed");
}

BackendServicePlayfab::Task<AirDropClaimDataResponse> BackendServicePlayfab::ClaimAirDropRewards() {
  return NotBuilt<AirDropClaimDataResponse>("ClaimAirDropRewards");
}

BackendServicePlayfab::Task<PlayerMissionsDataResponse> BackendServicePlayfab::GeneratePlayerMissionsData() {
  return NotBuilt<PlayerMissionsDataResponse>("GeneratePlayerMissionsData");
}

// The response type is spelled ClaimMisionRewardResponse, and that spelling must be used for the
// name to resolve.
BackendServicePlayfab::Task<ClaimMisionRewardResponse> BackendServicePlayfab::ClaimMissionReward(std::string, int, int) {
  return NotBuilt<ClaimMisionRewardResponse>("ClaimMissionReward");
}

BackendServicePlayfab::Task<ClaimChapterRewardResponse> BackendServicePlayfab::ClaimChapterReward(std::string, int, int) {
  return NotBuilt<ClaimChapterRewardResponse>("ClaimChapterReward");
}

BackendServicePlayfab::Task<StoryProgressDataResponse> BackendServicePlayfab::GenerateStoryProgressData() {
  return NotBuilt<StoryProgressDataResponse>("GenerateStoryProgressData");
}

BackendServicePlayfab::Task<SimpleResponse> BackendServicePlayfab::MarkFragmentsAsCompleted() {
  return NotBuilt<SimpleResponse>("MarkFragmentsAsCompleted");
}

BackendServicePlayfab::Task<UpdatePackDataResponse> BackendServicePlayfab::AddPack(std::string) {
  return NotBuilt<UpdatePackDataResponse>("AddPack");
}

// Shares UpdatePackDataResponse with AddPack, whereas ConsumePacks below has a response type of
// its own.
BackendServicePlayfab::Task<UpdatePackDataResponse> BackendServicePlayfab::CheckPacksState() {
  return NotBuilt<UpdatePackDataResponse>("CheckPacksState");
}

BackendServicePlayfab::Task<ConsumePackResponse> BackendServicePlayfab::ConsumePacks() {
  return NotBuilt<ConsumePackResponse>("ConsumePacks");
}

BackendServicePlayfab::Task<StartItemRepairResponse> BackendServicePlayfab::StartItemRepair(std::string, int, int) {
  return NotBuilt<StartItemRepairResponse>("StartItemRepair");
}

// Both parameters are strings, so the compiler can't catch them being passed in the wrong order.
BackendServicePlayfab::Task<ClaimItemRepairResponse> BackendServicePlayfab::ClaimItemRepair(std::string, std::string) {
  return NotBuilt<ClaimItemRepairResponse>("ClaimItemRepair");
}

BackendServicePlayfab::Task<InstantItemRepairResponse> BackendServicePlayfab::InstantItemRepair(std::string, int) {
  return NotBuilt<InstantItemRepairResponse>("InstantItemRepair");
}

BackendServicePlayfab::Task<PurchaseRepairSlotResponse> BackendServicePlayfab::PurchaseRepairSlot(std::string, int) {
  return NotBuilt<PurchaseRepairSlotResponse>("PurchaseRepairSlot");
}

// Takes two strings and a number, while the ad variant below takes one string and has its own
// response type, so one can't simply replace the other.
BackendServicePlayfab::Task<SpeedUpRepairSlotResponse> BackendServicePlayfab::SpeedUpRepairSlot(std::string, std::string, int) {
  return NotBuilt<SpeedUpRepairSlotResponse>("SpeedUpRepairSlot");
}

BackendServicePlayfab::Task<SpeedUpRepairSlotWatchAdResponse> BackendServicePlayfab::SpeedUpRepairSlotWatchAd(std::string) {
  return NotBuilt<SpeedUpRepairSlotWatchAdResponse>("SpeedUpRepairSlotWatchAd");
}

BackendServicePlayfab::Task<GrantRepairTutorialItemResponse> BackendServicePlayfab::GrantRepairTutorialItem() {
  return NotBuilt<GrantRepairTutorialItemResponse>("GrantRepairTutorialItem");
}

BackendServicePlayfab::Task<PowerupEnqueueResponse> BackendServicePlayfab::PowerupEnqueueAsync(std::string) {
  return NotBuilt<PowerupEnqueueResponse>("PowerupEnqueueAsync");
}

BackendServicePlayfab::Task<PowerupEnqueueResponse> BackendServicePlayfab::TutorialPowerupEnqueueAsync() {
  return NotBuilt<PowerupEnqueueResponse>("TutorialPowerupEnqueueAsync");
}

BackendServicePlayfab::Task<PowerupUpdateLoadoutResponse> BackendServicePlayfab::PowerupUpdateLoadout(std::vector<PlayerPowerupData>, std::vector<PlayerPowerupData>) {
  return NotBuilt<PowerupUpdateLoadoutResponse>("PowerupUpdateLoadout");
}

// Cancelling is declared with the same response type as enqueueing, so a caller can take in both
// results in the same way.
BackendServicePlayfab::Task<PowerupEnqueueResponse> BackendServicePlayfab::PowerupCancel(PlayerPowerupData) {
  return NotBuilt<PowerupEnqueueResponse>("PowerupCancel");
}

BackendServicePlayfab::Task<PowerupSpeedupCraftResponse> BackendServicePlayfab::PowerupSpeedupCraft(int) {
  return NotBuilt<PowerupSpeedupCraftResponse>("PowerupSpeedupCraft");
}

// The tutorial variant drops the number that PowerupSpeedupCraft takes but keeps its response
// type.
BackendServicePlayfab::Task<PowerupSpeedupCraftResponse> BackendServicePlayfab::TutorialPowerupSpeedupCraft() {
  return NotBuilt<PowerupSpeedupCraftResponse>("TutorialPowerupSpeedupCraft");
}

BackendServicePlayfab::Task<PowerupUpgradeResponse> BackendServicePlayfab::PowerupUpgradeStartAsync(std::string) {
  return NotBuilt<PowerupUpgradeResponse>("PowerupUpgradeStartAsync");
}

BackendServicePlayfab::Task<PowerupUpgradeFinishedResponse> BackendServicePlayfab::PowerupUpgradeFinishedAsync() {
  return NotBuilt<PowerupUpgradeFinishedResponse>("PowerupUpgradeFinishedAsync");
}

// Speeding up an upgrade has a different response type from speeding up a craft, despite the
// matching names, so the template argument must not be copied from PowerupSpeedupCraft.
BackendServicePlayfab::Task<PowerupSpeedupUpgradeResponse> BackendServicePlayfab::PowerupSpeedupUpgrade(std::string, int) {
  return NotBuilt<PowerupSpeedupUpgradeResponse>("PowerupSpeedupUpgrade");
}

BackendServicePlayfab::Task<PowerupSpentResponse> BackendServicePlayfab::PowerupSpent(PlayerPowerupData) {
  return NotBuilt<PowerupSpentResponse>("PowerupSpent");
}

BackendServicePlayfab::Task<SimpleResponse> BackendServicePlayfab::PowerupTutorialFinished() {
  return NotBuilt<SimpleResponse>("PowerupTutorialFinished");
}

// The configuration is passed by value, so a later change to the caller's copy can't affect a call
// already made. The ints on either side of it are easy to swap.
BackendServicePlayfab::Task<CraftingStartResponse> BackendServicePlayfab::CraftingStart(int, TitleData::CraftingConfig, int) {
  return NotBuilt<CraftingStartResponse>("CraftingStart");
}

BackendServicePlayfab::Task<CraftingClaimResponse> BackendServicePlayfab::CraftingClaim(int, std::string) {
  return NotBuilt<CraftingClaimResponse>("CraftingClaim");
}

BackendServicePlayfab::Task<CraftingSpeedupHCResponse> BackendServicePlayfab::CraftingSpeedupHC(int, int) {
  return NotBuilt<CraftingSpeedupHCResponse>("CraftingSpeedupHC");
}

BackendServicePlayfab::Task<CraftingSpeedupAdResponse> BackendServicePlayfab::CraftingSpeedupAd(int) {
  return NotBuilt<CraftingSpeedupAdResponse>("CraftingSpeedupAd");
}

// Reuses the response type of CraftingSpeedupAd, though it takes no argument and so names no
// particular craft.
BackendServicePlayfab::Task<CraftingSpeedupAdResponse> BackendServicePlayfab::CraftingUpdateAdCharges() {
  return NotBuilt<CraftingSpeedupAdResponse>("CraftingUpdateAdCharges");
}

}  // namespace burrow
