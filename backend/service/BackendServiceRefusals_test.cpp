// Every cloud-function operation refused by the server: which report type it raises and
// which of the reply's texts each report carries. One row per operation, in slot order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/ItemRecords.h"
#include "backend/records/MarketRecords.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/TravelRecords.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/FakeCloud.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// Both texts differ, so a report that takes the wrong field fails its row.
constexpr const char* kCode = "refused_code";
// Operations differ in which of the two reply fields they put in their reports, so each row of the
// table names one of these texts, or a fixed text where the reply's own is not used.
constexpr const char* kError = "refused_error";
// The single reply used for all the operations:
// {"success":false,"errorCode":"refused_code","error":"refused_error"}. It carries no payload, so
// each operation has to cope with its other fields being absent. The explicit std::string at the
// front is needed because two plain character pointers cannot be joined with +.
const std::string kRefusal = std::string(R"({"success":false,"errorCode":")") + kCode + R"(","error":")" + kError + "\"}";

// One row of the table: how to start an operation and what must be observable after its refusal.
// The loop reads type first; when it is empty, the two texts below are not looked at. A row
// therefore describes either a reported failure or a silent completion, and Reports and Quiet
// build these two forms.
struct RefusalCase {
  // Used only to label failures. Nothing ties it to the method that run calls, so a copied row
  // needs both changed.
  std::string operation;
  // Takes the service as a parameter instead of capturing it, so the table can be built before
  // anything runs and the loop decides when each operation starts. The result is a task of text,
  // which gives operations with different return types one common form.
  std::function<engine::Task<std::string>(BackendServicePlayfab&)> run;
  std::optional<Type> type;  // none: the refusal completes the operation without a report
  std::string reported;      // the text of the BACKEND_RESPONSE report
  std::string thrown;        // the fault's message, carried again by the BACKEND_ERROR report
};

// Builds a row for an operation that must fail with two reports. Most operations put the same text
// in both reports, so the last argument may be left out and then follows reported. It is given
// where they differ: UpdateDwellersDataAsync passes er and then ec, so the first report must say
// refused_error, while the fault and the second report say refused_code.
RefusalCase Reports(std::string operation, std::function<engine::Task<std::string>(BackendServicePlayfab&)> run,
                    Type type, std::string reported, std::optional<std::string> thrown = std::nullopt) {
  // Has to be worked out before the return statement, which moves reported away; reading it after
  // that could give an emptied string. Testing the optional, not the text, means that an
  // explicitly passed empty text would count as a real expectation.
  std::string fault = thrown ? *thrown : reported;
  return {std::move(operation), std::move(run), type, std::move(reported), std::move(fault)};
}

// Builds a row for an operation that takes a refusal in silence: its task finishes without a fault
// and no report is raised. The empty type is what selects that branch in the loop, and the two
// empty texts merely fill the remaining fields.
RefusalCase Quiet(std::string operation, std::function<engine::Task<std::string>(BackendServicePlayfab&)> run) {
  return {std::move(operation), std::move(run), std::nullopt, {}, {}};
}

// A minimal item with both a catalogue style id and an instance id, for UpdateItemsAsync. The
// request's content is not checked in this test, so the values only need to be plausible and
// distinct.
PlayerProfile::PlayerItem SomeItem() {
  PlayerProfile::PlayerItem item;
  item.id = "knife_1";
  item.instanceId = "i1";
  return item;
}

// The uid has to be set: UpdateDwellersDataAsync filters out records whose uid is empty, so a
// default record would not make it into the request. The movement and training collection rows use
// the same dweller.
DwellerData SomeDweller() {
  DwellerData d;
  d.uid = "d1";
  return d;
}

// Adds a player state to the shared service fixture, which supplies the service, the fake cloud
// and the list of captured reports. GoogleTest builds a new fixture object for each test, but the
// table below is one single test, so all of its rows run against the same service and the same
// player state.
class BackendServiceRefusals : public BackendServiceTest {
 protected:
  // Members are constructed before the constructor body runs, so player_ already exists when its
  // address is passed on, even though it is declared further down. The service receives a plain
  // pointer, and the fixture stays the owner.
  BackendServiceRefusals() { service_.SetPlayerState(&player_); }
  FakePlayerState player_;
};

// Sends every row's operation to a cloud that refuses everything, then checks the fault and the
// reports. Request contents are left out of it: arguments only need to be good enough for the
// operation to reach the server. Any new operation needs a row here, as nothing in the loop would
// notice one that is missing.
TEST_F(BackendServiceRefusals, EachOperationReportsItsTypeAndText) {
  // Short local names keep each row to a line or two. As std::string objects they can be passed
  // straight to both text parameters of Reports.
  const std::string ec = kCode;
  const std::string er = kError;
  // Held through a shared pointer because two operations take a list of rooms by pointer. Those
  // rows capture the pointer by copy and so share ownership of the record.
  const auto room = std::make_shared<ZizerizModuleData>();
  // The room gets an id and nothing else, so its settings id, stock and dweller list stay at their
  // defaults.
  room->UID = "zizeriz_module_0_1";
  // For the operations that take the record itself. Rows capture this by reference, which works
  // because the table is both built and run inside this function, while room is still in scope.
  // Moving the table out of the test would leave those captures dangling.
  const ZizerizModuleData& r = *room;
  // Captured by reference in the StartBattle row, so it must outlive the loop as well. The two
  // const objects that follow are copied into their lambdas instead.
  const PointLocationData point;
  const PlayerPowerupData powerup;
  const TitleData::CraftingConfig recipe;
  // A default entry is enough here; the lambda copies it and wraps it in a one-element list.
  GlobalLocationProgress location;

  // The report type does not always identify the operation: BuySCPackWithHCAsync is expected to
  // use the same type as BuySCWithHCAsync, and the food and gunpowder packs follow the same
  // pattern. The operation name in each row is what tells them apart in a failure message. Whether
  // a row names ec or er has to be taken from the operation's behaviour, since neighbours differ:
  // DropItems uses the code, while AddFoodAsync uses the error text.
  const std::vector<RefusalCase> cases = {
      Reports("UpdateItemsAsync", Calls([](auto& s) { return s.UpdateItemsAsync({SomeItem()}); }),
              Type::UPDATE_PLAYER_ITEMS, ec),
      Reports("CreateNewPlayerItemAsync", Calls([](auto& s) { return s.CreateNewPlayerItemAsync("knife_1", 3, true); }),
              Type::CREATE_PLAYER_ITEM, er),
      Reports("ResetPlayerProfile", Calls([](auto& s) { return s.ResetPlayerProfile(); }), Type::RESET_PLAYER, er),
      Reports("ResetProfile", Calls([](auto& s) { return s.ResetProfile(); }), Type::RESET_PROFILE, er),
      Reports("AddPlayerCurrenciesAsync", Calls([](auto& s) { return s.AddPlayerCurrenciesAsync(1, 2); }),
              Type::ADD_PLAYER_CURRENCIES, er),
      Reports("RemovePlayerCurrenciesAsync", Calls([](auto& s) { return s.RemovePlayerCurrenciesAsync(1, 2); }),
              Type::REMOVE_PLAYER_CURRENCIES, er),
      Quiet("SaveAppPauseData", Calls([](auto& s) { return s.SaveAppPauseData(); })),
      Quiet("ReachMaxSoftCurrency", Calls([](auto& s) { return s.ReachMaxSoftCurrency(10); })),
      Quiet("ReachMaxFood", Calls([](auto& s) { return s.ReachMaxFood(10); })),
      Quiet("ReachMaxGunpowder", Calls([](auto& s) { return s.ReachMaxGunpowder(10); })),
      Reports("DropItems", Calls([](auto& s) { return s.DropItems({"i1"}, {"knife_1"}, true); }), Type::DROP_ITEM, ec),
      // The assistant's purchase applies its reply only on success and reports failed calls only.
      Quiet("BuyAssistantTime", Calls([](auto& s) { return s.BuyAssistantTime(1); })),
      Reports("BuySCWithHCAsync", Calls([](auto& s) { return s.BuySCWithHCAsync(100, 5); }), Type::BUY_SC_WITH_HC, ec),
      Reports("BuyFoodWithHCAsync", Calls([](auto& s) { return s.BuyFoodWithHCAsync(100, 5); }),
              Type::BUY_FOOD_WITH_HC, ec),
      Reports("BuySCPackWithHCAsync", Calls([](auto& s) { return s.BuySCPackWithHCAsync(100, 5, "sc_pack"); }),
              Type::BUY_SC_WITH_HC, ec),
      Reports("BuyFoodPackWithHCAsync", Calls([](auto& s) { return s.BuyFoodPackWithHCAsync(100, 5, "food_pack"); }),
              Type::BUY_FOOD_WITH_HC, ec),
      Reports("BuyGunpowderWithHCAsync", Calls([](auto& s) { return s.BuyGunpowderWithHCAsync(100, 5); }),
              Type::BUY_GUNPOWDER_WITH_HC, ec),
      Reports("BuyGunpowderPackWithHCAsync",
              Calls([](auto& s) { return s.BuyGunpowderPackWithHCAsync(100, 5, "gunpowder_pack"); }),
              Type::BUY_GUNPOWDER_WITH_HC, ec),
      Reports("UpdateMarketSlots", Calls([](auto& s) { return s.UpdateMarketSlots({MarketSlotData{}}); }),
              Type::UPDATE_MARKET_SLOTS_DATA, er),
      Reports("OpenCrateAsync", Calls([](auto& s) { return s.OpenCrateAsync("regular", true, 1000, 500); }),
              Type::OPEN_CRATE, ec),
      Reports("GenerateCrateAsync", Calls([](auto& s) { return s.GenerateCrateAsync("regular"); }),
              Type::GENERATE_CRATE, ec),
      Reports("WatchCrateAd", Calls([](auto& s) { return s.WatchCrateAd("ads"); }), Type::WATCH_CRATE_AD, ec),
      Reports("BuyHardCurrencyByPurchase", Calls([](auto& s) { return s.BuyHardCurrencyByPurchase(500); }),
              Type::BUY_HC_BY_IAP, ec),
      Reports("BuyLootboxAsync", Calls([](auto& s) { return s.BuyLootboxAsync("box", "HC", 40, 3); }),
              Type::BUY_LOOTBOX, ec),
      Reports("OpenLootboxAsync", Calls([](auto& s) { return s.OpenLootboxAsync("C1", "reward_1"); }),
              Type::OPEN_LOOTBOX, ec),
      Reports("BuyConstructor", Calls([](auto& s) { return s.BuyConstructor(50); }), Type::BUY_CONSTRUCTOR, ec),
      Reports("AddBackpackResourcesAsync", Calls([](auto& s) { return s.AddBackpackResourcesAsync(1, 2, 3); }),
              Type::ADD_BACKPACK_RESOURCES, er),
      Reports("SendResourcesFromBackpackToDeadBackpackAsync",
              Calls([](auto& s) { return s.SendResourcesFromBackpackToDeadBackpackAsync(); }),
              Type::SEND_RESOURCES_FROM_BACKPACK_TO_DEAD_BACKPACK, er),
      Reports("CleanDeadBackpackAsync", Calls([](auto& s) { return s.CleanDeadBackpackAsync(); }),
              Type::CLEAN_DEAD_BACKPACK, er),
      Reports("SendResourcesFromDeadBackpackToBackpack",
              Calls([](auto& s) { return s.SendResourcesFromDeadBackpackToBackpack(); }), Type::CLEAN_DEAD_BACKPACK,
              er),
      Reports("SendCurrenciesFromBackpackToPlayerAsync",
              Calls([](auto& s) { return s.SendCurrenciesFromBackpackToPlayerAsync(1, 2, 3); }),
              Type::SEND_RESOURCES_FROM_BACKPACK_TO_PLAYER, er),
      Reports("UpdateCurrentGlobalLocationAsync",
              Calls([](auto& s) { return s.UpdateCurrentGlobalLocationAsync("global_location_2"); }),
              Type::UPDATE_GLOBAL_LOCATION, er),
      Reports("UpdateDeadCurrentGlobalLocationAsync",
              Calls([](auto& s) { return s.UpdateDeadCurrentGlobalLocationAsync("global_location_1", "point_4"); }),
              Type::UPDATE_DEAD_GLOBAL_LOCATION, er),
      // Its reply has no error text: fixed texts instead.
      Reports("GetTravelInformationAsync", Calls([](auto& s) { return s.GetTravelInformationAsync(12.5f); }),
              Type::GET_TRAVEL_INFORMATION, "No error field on this response",
              "Response error at Get Traveel information"),
      Reports("StartTravellingAsync", Calls([](auto& s) { return s.StartTravellingAsync("zizeriz", 12.f, true, 30, 4); }),
              Type::START_TRAVELLING, er),
      Reports("SpeedUpTravelAsync", Calls([](auto& s) { return s.SpeedUpTravelAsync(90, 6); }), Type::SPEED_UP_TRAVEL,
              er),
      Reports("UpdateGlobalLocationsAsync",
              Calls([location](auto& s) { return s.UpdateGlobalLocationsAsync({location}); }),
              Type::UPDATE_GLOBAL_LOCATIONS_DATA, er),
      Reports("AddFoodAsync", Calls([](auto& s) { return s.AddFoodAsync(2.5f); }), Type::ADD_FOOD, er),
      Reports("RemoveFoodAsync", Calls([](auto& s) { return s.RemoveFoodAsync(2.5f); }), Type::REMOVE_FOOD, er),
      Reports("AddGunpowderAsync", Calls([](auto& s) { return s.AddGunpowderAsync(2.5f); }), Type::ADD_GUNPOWDER, er),
      Reports("UnlockGlobalLocation", Calls([](auto& s) { return s.UnlockGlobalLocation("global_location_4"); }),
              Type::UNLOCK_GLOBAL_LOCATION, er),
      Reports("ProcessEndBattle", Calls([](auto& s) {
                // Arguments are matched by position, and many are empty lists or empty strings, so
                // count carefully when the signature changes: a {} can fit several parameter types
                // and still compile in the wrong place. The values do not affect this row's
                // outcome, which rests on the refusal alone.
                return s.ProcessEndBattle(true, {}, "", "", {}, "zizeriz_module_0_1", "cc", {"d1"}, {},
                                          "global_location_1", 2, false, "", {}, {}, "point_3", {}, 5, 6, 7, 8, {},
                                          {});
              }),
              Type::PROCESS_END_BATTLE, ec),
      Reports("ZizerizModuleInstantUpgrade", Calls([&r](auto& s) { return s.ZizerizModuleInstantUpgrade(r, 30); }),
              Type::ZIZERIZ_MODULE_INSTANT_UPGRADE, er),
      Reports("ZizerizModuleSpeedUpUpgrade", Calls([&r](auto& s) { return s.ZizerizModuleSpeedUpUpgrade(r, 8); }),
              Type::ZIZERIZ_MODULE_SPEED_UP_UPGRADE, er),
      Reports("ZizerizModuleStartRegularUpgrade",
              Calls([&r](auto& s) { return s.ZizerizModuleStartRegularUpgrade(r, 400, 600); }),
              Type::ZIZERIZ_MODULE_START_UPGRADE, er),
      Reports("ZizerizModuleRegularUpgradeCompleted",
              Calls([&r](auto& s) { return s.ZizerizModuleRegularUpgradeCompleted(r); }),
              Type::ZIZERIZ_MODULE_UPGRADE_COMPLETED, er),
      Reports("ZizerizModuleStartBuildingAsync",
              Calls([&r](auto& s) { return s.ZizerizModuleStartBuildingAsync(r, 250, 60, "slot_3"); }),
              Type::ZIZERIZ_MODULE_START_BUILDING, er),
      Reports("ZizerizModuleDwellersMovement",
              Calls([&r](auto& s) { return s.ZizerizModuleDwellersMovement(r, r, {SomeDweller()}); }),
              Type::ZIZERIZ_MODULE_UPDATE_DWELLERS_INSIDE, er),
      Reports("ZizerizModuleProductionRecollection",
              Calls([](auto& s) { return s.ZizerizModuleProductionRecollection("zizeriz_module_0_1", 10, 12, "MONEY"); }),
              Type::ZIZERIZ_MODULE_COLLECT_PRODUCTION, er),
      Reports("UpdateZizerizModuleData", Calls([room](auto& s) { return s.UpdateZizerizModuleData({room}); }),
              Type::ZIZERIZ_MODULE_UPDATE_DATA, er),
      Reports("ZizerizModulesUpdateAfterLoadingAsync",
              Calls([room](auto& s) { return s.ZizerizModulesUpdateAfterLoadingAsync({room}); }),
              Type::ZIZERIZ_MODULE_MARK_UPGRADE_AS_COMPLETED, er),
      Reports("RemoveModulesOverCap", Calls([](auto& s) { return s.RemoveModulesOverCap(); }),
              Type::REMOVE_MODULES_OVER_CAP, er),
      Reports("RegenerateEnergyForTravelling", Calls([](auto& s) { return s.RegenerateEnergyForTravelling(); }),
              Type::REGENERATE_ENERGY_FOR_TRAVELLING, ec),
      Reports("BuyEnergyForTravelling", Calls([](auto& s) { return s.BuyEnergyForTravelling(10, 4); }),
              Type::BUY_ENERGY_FOR_TRAVELLING, ec),
      Reports("GetEnergyByAds", Calls([](auto& s) { return s.GetEnergyByAds(5); }),
              Type::GET_ENERGY_FOR_TRAVELLING_BY_AD, ec),
      Reports("RefillEnergyAdsAmount", Calls([](auto& s) { return s.RefillEnergyAdsAmount(); }),
              Type::REFILL_ENERGY_ADS, ec),
      Reports("SetEnergyForTravelling", Calls([](auto& s) { return s.SetEnergyForTravelling(15, 1'800'000'000'123); }),
              Type::SET_ENERGY_FOR_TRAVELLING, ec),
      // Six dweller operations report `error` and fail with `errorCode`.
      Reports("UpdateDwellersDataAsync", Calls([](auto& s) { return s.UpdateDwellersDataAsync({SomeDweller()}); }),
              Type::UPDATE_DWELLERS_DATA, er, ec),
      Reports("UpdateDwellerModuleAsync",
              Calls([](auto& s) { return s.UpdateDwellerModuleAsync("d1", "zizeriz_module_0_1", "gym"); }),
              Type::UPDATE_DWELLER_MODULE_DATA, er, ec),
      Reports("StartTrainingDwellerAsync",
              Calls([](auto& s) { return s.StartTrainingDwellerAsync("d1", 300, 2, "gym_1"); }),
              Type::START_TRAINING_DWELLER, ec),
      Reports("FinishTrainingDwellerAsync", Calls([](auto& s) { return s.FinishTrainingDwellerAsync("d1"); }),
              Type::FINISH_TRAINING_DWELLER, ec),
      Reports("RecollectTrainingDwellerAsync",
              Calls([](auto& s) { return s.RecollectTrainingDwellerAsync(SomeDweller()); }),
              Type::COLLECT_TRAINING_DWELLER, ec),
      Reports("ReviveDweller", Calls([](auto& s) { return s.ReviveDweller("d1"); }), Type::REVIVE_DWELLER, er, ec),
      Reports("SpeedUpDwellerTrainingAsync", Calls([](auto& s) { return s.SpeedUpDwellerTrainingAsync("d1"); }),
              Type::SPEED_UP_TRAINING_DWELLER, ec),
      Reports("StartAccountTrainingDwellerAsync",
              Calls([](auto& s) { return s.StartAccountTrainingDwellerAsync("d2"); }),
              Type::START_ACCOUNT_TRAINING_DWELLER, er, ec),
      Reports("FinishAccountTrainingDwellerAsync",
              Calls([](auto& s) { return s.FinishAccountTrainingDwellerAsync("d2"); }),
              Type::FINISH_ACCOUNT_TRAINING_DWELLER, er),
      Reports("SpeedUpDwellerAccountTrainingAsync",
              Calls([](auto& s) { return s.SpeedUpDwellerAccountTrainingAsync("d2"); }),
              Type::SPEED_UP_ACCOUNT_TRAINING_DWELLER, er),
      Reports("CollectAccountTrainingCompletedAsync",
              Calls([](auto& s) { return s.CollectAccountTrainingCompletedAsync("d2"); }),
              Type::COLLECT_ACCOUNT_TRAINING_DWELLER, er),
      Reports("CancelAccountTrainingAsync", Calls([](auto& s) { return s.CancelAccountTrainingAsync("d2"); }),
              Type::CANCEL_ACCOUNT_TRAINING_DWELLER, er),
      Reports("StartFoodTrainingDwellerAsync", Calls([](auto& s) { return s.StartFoodTrainingDwellerAsync("d3"); }),
              Type::START_FOOD_TRAINING_DWELLER, er, ec),
      Reports("FinishFoodTrainingDwellerAsync", Calls([](auto& s) { return s.FinishFoodTrainingDwellerAsync("d3"); }),
              Type::FINISH_FOOD_TRAINING_DWELLER, er),
      Reports("SpeedUpDwellerFoodTrainingAsync",
              Calls([](auto& s) { return s.SpeedUpDwellerFoodTrainingAsync("d3"); }),
              Type::SPEED_UP_FOOD_TRAINING_DWELLER, er),
      Reports("CollectFoodTrainingCompletedAsync",
              Calls([](auto& s) { return s.CollectFoodTrainingCompletedAsync("d3"); }),
              Type::COLLECT_FOOD_TRAINING_DWELLER, er),
      Reports("CancelFoodTrainingAsync", Calls([](auto& s) { return s.CancelFoodTrainingAsync("d3"); }),
              Type::CANCEL_FOOD_TRAINING_DWELLER, er),
      Reports("StartGunpowderTrainingDwellerAsync",
              Calls([](auto& s) { return s.StartGunpowderTrainingDwellerAsync("d4"); }),
              Type::START_GUNPOWDER_TRAINING_DWELLER, er, ec),
      Reports("FinishGunpowderTrainingDwellerAsync",
              Calls([](auto& s) { return s.FinishGunpowderTrainingDwellerAsync("d4"); }),
              Type::FINISH_GUNPOWDER_TRAINING_DWELLER, er),
      Reports("SpeedUpDwellerGunpowderTrainingAsync",
              Calls([](auto& s) { return s.SpeedUpDwellerGunpowderTrainingAsync("d4"); }),
              Type::SPEED_UP_GUNPOWDER_TRAINING_DWELLER, er),
      Reports("CollectGunpowderTrainingCompletedAsync",
              Calls([](auto& s) { return s.CollectGunpowderTrainingCompletedAsync("d4"); }),
              Type::COLLECT_GUNPOWDER_TRAINING_DWELLER, er),
      Reports("CancelGunpowderTrainingAsync", Calls([](auto& s) { return s.CancelGunpowderTrainingAsync("d4"); }),
              Type::CANCEL_GUNPOWDER_TRAINING_DWELLER, er),
      Reports("InvokeNewEvent", Calls([](auto& s) { return s.InvokeNewEvent("tank"); }),
              Type::EVENT_SYSTEM_INVOKE_NEW_EVENT, ec),
      Reports("FinishEvent", Calls([](auto& s) { return s.FinishEvent("tank"); }), Type::EVENT_SYSTEM_FINISH_EVENT,
              ec),
      Reports("StartInvasionEvent", Calls([](auto& s) { return s.StartInvasionEvent("inv_1", false); }),
              Type::INVOKE_NEW_INVASION, ec),
      Reports("FinishInvasionEvent", Calls([](auto& s) { return s.FinishInvasionEvent("inv_1"); }),
              Type::FINISH_INVASION, ec),
      Reports("FTUEStepCompleted", Calls([](auto& s) { return s.FTUEStepCompleted(7, "x"); }),
              Type::FTUE_STEP_COMPLETED, ec),
      Reports("StartBattle", Calls([&point](auto& s) { return s.StartBattle("global_location_1", point, 3, 40, 5, 50); }),
              Type::START_BATTLE, er),
      Reports("EndBattle", Calls([](auto& s) { return s.EndBattle(false, 1, 2, 3, 4, {"knife_1"}, 5, 6); }),
              Type::END_BATTLE, ec),
      Reports("GetBattleRewardItemsAsync", Calls([](auto& s) { return s.GetBattleRewardItemsAsync({"knife_1"}, {30}); }),
              Type::GRANT_BATTLE_REWARD_ITEMS, er),
      Reports("GetLootboxBattleRewardItems", Calls([](auto& s) { return s.GetLootboxBattleRewardItems("reward_3"); }),
              Type::GRANT_LOOTBOX_BATTLE_REWARD_ITEMS, er),
      Quiet("GenerateAirDropConfiguration", Calls([](auto& s) { return s.GenerateAirDropConfiguration(); })),
      Quiet("GenerateAirDropRewardsToBeClaimed", Calls([](auto& s) { return s.GenerateAirDropRewardsToBeClaimed(); })),
      Quiet("ClaimAirDropRewards", Calls([](auto& s) { return s.ClaimAirDropRewards(); })),
      Reports("GeneratePlayerMissionsData", Calls([](auto& s) { return s.GeneratePlayerMissionsData(); }),
              Type::MISSIONS_INITIALIZATION, ec),
      Reports("ClaimMissionReward", Calls([](auto& s) { return s.ClaimMissionReward("m1", 1000, 500); }),
              Type::CLAIM_MISSION_REWARD, er),
      Reports("ClaimChapterReward", Calls([](auto& s) { return s.ClaimChapterReward("ch1", 1000, 500); }),
              Type::CLAIM_CHAPTER_REWARD, er),
      Quiet("GenerateStoryProgressData", Calls([](auto& s) { return s.GenerateStoryProgressData(); })),
      Quiet("MarkFragmentsAsCompleted", Calls([](auto& s) { return s.MarkFragmentsAsCompleted(); })),
      // The pack records carry no error text.
      Reports("AddPack", Calls([](auto& s) { return s.AddPack("pack.starter"); }), Type::ADD_PACK, "Error at response"),
      Reports("CheckPacksState", Calls([](auto& s) { return s.CheckPacksState(); }), Type::CHECK_PACKS_STATE,
              "Error at response"),
      Reports("ConsumePacks", Calls([](auto& s) { return s.ConsumePacks(); }), Type::CONSUME_PACKS,
              "Error at response"),
      Reports("StartItemRepair", Calls([](auto& s) { return s.StartItemRepair("i1", 150, 600); }),
              Type::START_ITEM_REPAIR, ec),
      Reports("ClaimItemRepair", Calls([](auto& s) { return s.ClaimItemRepair("i1", "s1"); }),
              Type::CLAIM_ITEM_REPAIR, ec),
      Reports("InstantItemRepair", Calls([](auto& s) { return s.InstantItemRepair("i1", 12); }),
              Type::INSTANT_ITEM_REPAIR, ec),
      Reports("PurchaseRepairSlot", Calls([](auto& s) { return s.PurchaseRepairSlot("s2", 50); }),
              Type::PURCHASE_REPAIR_SLOT, ec),
      Reports("SpeedUpRepairSlot", Calls([](auto& s) { return s.SpeedUpRepairSlot("s1", "i1", 5); }),
              Type::SPEED_UP_REPAIR_SLOT, ec),
      Reports("SpeedUpRepairSlotWatchAd", Calls([](auto& s) { return s.SpeedUpRepairSlotWatchAd("s1"); }),
              Type::SPEED_UP_REPAIR_SLOT_WATCH_AD, ec),
      Reports("GrantRepairTutorialItem", Calls([](auto& s) { return s.GrantRepairTutorialItem(); }),
              Type::GRANT_REPAIR_TUTORIAL_ITEM, ec),
      Reports("UpdatePvpInfo", Calls([](auto& s) { return s.UpdatePvpInfo(pvp::PvpPlayerData{}); }),
              Type::UPDATE_PVP_INFO, ec),
      Reports("SetDailyPvpTargets", Calls([](auto& s) { return s.SetDailyPvpTargets({pvp::PvpPlayerData{}}); }),
              Type::SET_DAILY_PVP_TARGETS, ec),
      Reports("ProcessPvpBattle",
              Calls([](auto& s) { return s.ProcessPvpBattle("p1", true, pvp::EloInfo{0.5f, 1.f, 1200, 1100}); }),
              Type::PROCESS_PVP_BATTLE, ec),
      Reports("GetPvpLeaderboard", Calls([](auto& s) { return s.GetPvpLeaderboard(5, 10); }),
              Type::GET_PVP_LEADERBOARD, ec),
      Reports("ProcessOfflinePvpBattles",
              Calls([](auto& s) { return s.ProcessOfflinePvpBattles({pvp::PvpPillagerData{}}); }),
              Type::PROCESS_OFFLINE_PVP_BATTLES, ec),
      Reports("PowerupEnqueueAsync", Calls([](auto& s) { return s.PowerupEnqueueAsync("grenade"); }),
              Type::POWERUP_ENQUEUE, ec),
      Reports("TutorialPowerupEnqueueAsync", Calls([](auto& s) { return s.TutorialPowerupEnqueueAsync(); }),
              Type::TUTORIAL_POWERUP_ENQUEUE, ec),
      Reports("PowerupUpdateLoadout", Calls([powerup](auto& s) { return s.PowerupUpdateLoadout({powerup}, {}); }),
              Type::POWERUP_UPDATE_LOADOUT, ec),
      Reports("PowerupCancel", Calls([powerup](auto& s) { return s.PowerupCancel(powerup); }), Type::POWERUP_CANCEL,
              ec),
      Reports("PowerupSpeedupCraft", Calls([](auto& s) { return s.PowerupSpeedupCraft(7); }),
              Type::POWERUP_CRAFT_SPEEDUP, ec),
      Reports("TutorialPowerupSpeedupCraft", Calls([](auto& s) { return s.TutorialPowerupSpeedupCraft(); }),
              Type::TUTORIAL_POWERUP_SPEED_UP, ec),
      Reports("PowerupUpgradeStartAsync", Calls([](auto& s) { return s.PowerupUpgradeStartAsync("mine"); }),
              Type::POWERUP_UPGRADE_START, ec),
      Reports("PowerupUpgradeFinishedAsync", Calls([](auto& s) { return s.PowerupUpgradeFinishedAsync(); }),
              Type::POWERUP_UPGRADE_FINISHED, ec),
      Reports("PowerupSpeedupUpgrade", Calls([](auto& s) { return s.PowerupSpeedupUpgrade("mine", 9); }),
              Type::POWERUP_UPGRADE_SPEEDUP, ec),
      Reports("PowerupSpent", Calls([powerup](auto& s) { return s.PowerupSpent(powerup); }), Type::POWERUP_SPENT, ec),
      Reports("PowerupTutorialFinished", Calls([](auto& s) { return s.PowerupTutorialFinished(); }),
              Type::TUTORIAL_POWERUP_FINISHED, ec),
      Reports("CraftingStart", Calls([recipe](auto& s) { return s.CraftingStart(1, recipe, 2); }),
              Type::CRAFTING_START, ec),
      Reports("CraftingClaim", Calls([](auto& s) { return s.CraftingClaim(0, "rifle_3"); }), Type::CRAFTING_CLAIM, ec),
      Reports("CraftingSpeedupHC", Calls([](auto& s) { return s.CraftingSpeedupHC(0, 15); }),
              Type::CRAFTING_SPEEDUP_HC, ec),
      Reports("CraftingSpeedupAd", Calls([](auto& s) { return s.CraftingSpeedupAd(1); }), Type::CRAFTING_SPEEDUP_AD,
              ec),
      Reports("CraftingUpdateAdCharges", Calls([](auto& s) { return s.CraftingUpdateAdCharges(); }),
              Type::CRAFTING_UPDATE_AD_CHARGES, ec),
  };

  // Set once, ahead of the loop, and left in place for all rows, so no operation needs a reply
  // registered under its own cloud function name. The refusal arrives as a normal reply with
  // success false, not as a failed call; that difference matters for BuyAssistantTime, which stays
  // quiet here.
  cloud_->fallback = FakeCloud::Reply{engine::json::Value::parse(kRefusal), std::nullopt, std::nullopt};
  // Rows run one after another on the same service, so whatever an operation leaves behind in it
  // is still there for the next one. Only the call log and the reports are reset in between.
  for (const RefusalCase& c : cases) {
    // Adds the operation name to any failure raised until the end of this pass, including those
    // raised inside helpers. Without it, a failing check would give the same line for every row.
    SCOPED_TRACE(c.operation);
    // Must come before the operation starts; otherwise calls from earlier rows would be counted
    // and the check for exactly one call would fail from the second row on.
    cloud_->calls.clear();
    // Cleared for the same reason: the checks below read reports by fixed index, and leftovers
    // would shift them.
    reports_.clear();
    // Kept in a variable because the checks further down examine how the task ended, not just that
    // it ended.
    auto task = c.run(service_);
    // Everything below depends on the task being finished: the reports and the fault are complete
    // only then.
    Await(task);
    // Zero would mean that the operation gave up before contacting the server, and two or more
    // that it tried again or called something else after the refusal. A mismatch does not stop the
    // row, so the report checks still run and add detail.
    EXPECT_EQ(cloud_->calls.size(), 1u);  // the server refused it, not the client
    // Handles the rows made by Quiet, such as ReachMaxFood: one call went out, the server said no,
    // and the caller sees an ordinary completion.
    if (!c.type) {
      // Prints the fault's message on failure, which shows what an operation threw when it should
      // have stayed quiet.
      EXPECT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
      EXPECT_TRUE(reports_.empty());
      // Needed because the checks below dereference type, which is empty for these rows.
      continue;
    }
    // The caller of the operation sees this text. For most rows it equals the text of the first
    // report; for GetTravelInformationAsync it is the second fixed text of the row.
    EXPECT_EQ(FaultOf(task), c.thrown);
    // A refusal is reported twice, once for the reply and once for the fault that follows from it.
    // This one has to be an ASSERT because the lines below index both entries. It leaves the whole
    // test function, so when the count is wrong in one row, the rows after it do not run.
    ASSERT_EQ(reports_.size(), 2u);
    // Order matters as well as content: the report about the reply comes first, since it is raised
    // before the operation fails.
    EXPECT_EQ(reports_[0].origin, Origin::BACKEND_RESPONSE);
    EXPECT_EQ(reports_[0].type, *c.type);
    // Here a wrong choice of reply field shows up. For ReviveDweller the text must be
    // refused_error, although the fault compared above says refused_code.
    EXPECT_EQ(reports_[0].extraMessage, c.reported);
    // The second report describes the fault itself and has the same type as the first, so only the
    // origin separates the two.
    EXPECT_EQ(reports_[1].origin, Origin::BACKEND_ERROR);
    EXPECT_EQ(reports_[1].type, *c.type);
    // Must equal the message of the fault. In the ReviveDweller row this is refused_code, so the
    // two reports of one refusal can carry different texts.
    EXPECT_EQ(reports_[1].extraMessage, c.thrown);
  }
}

}  // namespace
}  // namespace burrow::testing
