/*
 * Declares the abstract service through which the game reaches its server, leaving the work to the
 * class that overrides it. A call carries its values out and returns a task, and the outcome, a
 * record, bare completion or a thrown failure, appears when that task is awaited or read. The
 * getters skip this path and hand out held state as a live reference or as a copy, which decides
 * whether a caller's edit sticks. Player values travel through the raw pointer given to
 * SetPlayerState, which must be cleared before the object behind it goes.
 */
#pragma once

// Every server operation of the game, in one fixed order. Asynchronous operations complete
// on the main thread with their result record (or without a value) or end faulted; the
// synchronous reads answer at once from the profile snapshot and the title data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/EloInfo.h"
#include "backend/records/PvpPlayerRecords.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Task.h"

namespace burrow {

// Room and battle-point objects of the game; operations send chosen values of them.
struct ZizerizModuleData;
// Taken by const reference in StartBattle, so the name is enough here; the caller and the
// implementation need the full definition to build or read one.
struct PointLocationData;
// The player data's values that operations read and set.
class IBackendPlayerState;

// Result records of the cloud functions.
struct SimpleResponse;
// These records stay incomplete in this header, which is legal because naming Task<Record> as a
// return type does not need the record's layout. Code that defines an operation, awaits it or
// reads a field must include the record's definition. Several records serve more than one
// operation: this one answers AddFoodAsync, RemoveFoodAsync, AddGunpowderAsync,
// UnlockGlobalLocation and StartBattle, so changing its fields touches all five.
struct PlayerProgressDataResponse;
struct WatchCrateAdResponse;
struct VirtualCurrencyResponse;
struct BuySCWithHCResponse;
struct FoodWithHCResponse;
struct BuySCPackWithHCResponse;
struct BuyFoodPackWithHCResponse;
struct GunpowderWithHCResponse;
struct BuyGunpowderPackWithHCResponse;
struct FTUEStepsDataResponse;
struct DropDisassembleItemsResponse;
struct BuyAssistantTimeResponse;
struct BuyConstructorResponse;
// Shared by the instant, speed-up, regular-start and building-start operations and by the update
// after loading. Completing a regular upgrade answers with the separate record declared next.
struct ZizerizProgressDataResponse;
struct ZizerizUpgradeModuleCompletedResponse;
struct ZizerizProductionRecollectionResponse;
struct OpenCrateResponse;
struct GenerateCrateResponse;
struct BuyLootboxResponse;
struct OpenLootboxResponse;
struct BackpackSendResourcesToPlayerResponse;
struct ExplorerTeamDataResponse;
struct TravelInformationResponse;
// Answers both StartTravellingAsync and SpeedUpTravelAsync, so a caller can handle a new trip and
// a shortened one with the same code.
struct StartTravellingResponse;
struct BattleEndResponse;
struct EnergyForTravellingResponse;
struct BuyEnergyForTravellingResponse;
struct GetEnergyByAdResponse;
// The reply to the general dweller updates and to the four kinds of training start; speeding up
// and collecting use the record of their own kind.
struct PlayerDwellersDataResponse;
struct DwellerTrainingResponse;
struct DwellerReviveResponse;
struct DwellerAccountTrainingResponse;
struct DwellerFoodTrainingResponse;
struct DwellerGunpowderTrainingResponse;
struct PlayerEventSystemProgressResponse;
struct PlayerInvasionProgressResponse;
struct BattleRewardItemsResponse;
struct AirDropDataResponse;
struct AirDropClaimDataResponse;
struct PlayerMissionsDataResponse;
// The spelling "Mision" is part of the type's name, so a correction has to be made at the
// definition, here and in ClaimMissionReward together.
struct ClaimMisionRewardResponse;
struct ClaimChapterRewardResponse;
struct StoryProgressDataResponse;
struct UpdatePackDataResponse;
struct ConsumePackResponse;
struct StartItemRepairResponse;
struct ClaimItemRepairResponse;
struct InstantItemRepairResponse;
struct PurchaseRepairSlotResponse;
struct SpeedUpRepairSlotResponse;
struct SpeedUpRepairSlotWatchAdResponse;
struct GrantRepairTutorialItemResponse;
struct UpdatePvpInfoResponse;
struct SetDailyPvpTargetsResponse;
struct ProcessPvpBattleResponse;
struct GetPvpLeaderboardResponse;
struct ProcessOfflinePvpBattlesResponse;
struct PowerupEnqueueResponse;
struct PowerupUpdateLoadoutResponse;
struct PowerupSpeedupCraftResponse;
struct PowerupUpgradeResponse;
struct PowerupUpgradeFinishedResponse;
struct PowerupSpeedupUpgradeResponse;
struct PowerupSpentResponse;
struct CraftingStartResponse;
struct CraftingClaimResponse;
struct CraftingSpeedupHCResponse;
struct CraftingSpeedupAdResponse;

// Each numbered operation is pure virtual, so an implementation, test doubles included, stays
// abstract until it overrides all of them. The trailing numbers count positions from 0 to 140, and
// an operation inserted in the middle shifts those after it. SetPlayerState stands outside the
// count and has an empty body, so an implementation without use for player values can leave it
// out. The Async suffix is no guide to the kind of call: ResetProfile returns a task just as
// LoginAsync does, so go by the return type.
class IBackendService {
 public:
  // The default argument lets an operation without a value be written Task<>; the empty brackets
  // are required, as an alias template cannot be named bare as a type. Such a task can still
  // fault, so await it even though it yields nothing, or the failure goes unseen by the caller.
  template <class T = void>
  using Task = engine::Task<T>;
  using PlayerItems = std::vector<PlayerProfile::PlayerItem>;
  using Modules = std::vector<std::shared_ptr<ZizerizModuleData>>;

  // Lets an implementation be destroyed through an IBackendService pointer; without a virtual
  // destructor that would be undefined behavior.
  virtual ~IBackendService() = default;

  // The player data that owns the service hands itself over once awake, and null as it
  // goes; the operations read and set its values through it.
  virtual void SetPlayerState(IBackendPlayerState* /*player*/) {}

  // The list comes by reference, and a coroutine keeps a reference parameter as a reference, not a
  // copy. If the implementation reads it after its first suspension, the caller's list must still
  // exist and be unchanged, so keep it until the task completes. The type matches what
  // GetPlayerItems returns, so the snapshot's own list can be passed directly; avoid editing that
  // list while the task is pending.
  virtual Task<> UpdateItemsAsync(const PlayerItems& items) = 0;                       // 0
  // The snapshot's own list: what a caller changes in it, the snapshot holds.
  virtual PlayerItems& GetPlayerItems() = 0;                                           // 1
  // The title data's own list.
  virtual std::vector<TitleData::Dweller>& GetDwellersConfiguration() = 0;             // 2
  // Yields a bare string where the other value-bearing tasks yield a record. The id is taken by
  // value, so a temporary passed here outlives the call expression even when the implementation
  // suspends; the same holds for the other by-value strings and lists below.
  virtual Task<std::string> CreateNewPlayerItemAsync(std::string itemCatalogId, int durability,
                                                     bool isAtBackpack) = 0;           // 3
  // This and ResetProfile are separate operations with the same signature and nearly the same
  // name, so the compiler cannot catch one called in place of the other.
  virtual Task<> ResetPlayerProfile() = 0;                                             // 4
  virtual Task<> ResetProfile() = 0;                                                   // 5
  virtual Task<VirtualCurrencyResponse> AddPlayerCurrenciesAsync(int softCurrencyAmount,
                                                                 int hardCurrencyAmount) = 0;  // 6
  // Unlike its adding counterpart, this returns no record: the caller learns that it completed or
  // faulted, but gets no currency figures from the task.
  virtual Task<> RemovePlayerCurrenciesAsync(int softCurrencyAmount, int hardCurrencyAmount) = 0;  // 7
  virtual Task<> SaveAppPauseData() = 0;                                               // 8
  virtual Task<> ReachMaxSoftCurrency(int amount) = 0;                                 // 9
  virtual Task<> ReachMaxFood(int amount) = 0;                                         // 10
  virtual Task<> ReachMaxGunpowder(int amount) = 0;                                    // 11
  virtual Task<> LoginAsync() = 0;                                                     // 12
  // Both lists have the same type, so swapping instance ids and catalog ids compiles. Nothing in
  // the signature ties their lengths together either.
  virtual Task<DropDisassembleItemsResponse> DropItems(std::vector<std::string> instanceIds,
                                                       std::vector<std::string> catalogIds,
                                                       bool grantBlueprints) = 0;      // 13
  virtual Task<BuyAssistantTimeResponse> BuyAssistantTime(int buttonID) = 0;           // 14
  // What is bought comes first and the hard currency second, here and in the food, gunpowder and
  // pack purchases below. Both are plain ints: BuySCWithHCAsync(500, 5) passes 500 as amountSC and
  // 5 as amountHC, and the reverse order would compile as well.
  virtual Task<BuySCWithHCResponse> BuySCWithHCAsync(int amountSC, int amountHC) = 0;  // 15
  virtual Task<FoodWithHCResponse> BuyFoodWithHCAsync(int amountFood, int amountHC) = 0;  // 16
  virtual Task<BuySCPackWithHCResponse> BuySCPackWithHCAsync(int amountSC, int amountHC,
                                                             std::string offerId) = 0;  // 17
  virtual Task<BuyFoodPackWithHCResponse> BuyFoodPackWithHCAsync(int amountFood, int amountHC,
                                                                 std::string offerId) = 0;  // 18
  virtual Task<GunpowderWithHCResponse> BuyGunpowderWithHCAsync(int amountGunpowder, int amountHC) = 0;  // 19
  virtual Task<BuyGunpowderPackWithHCResponse> BuyGunpowderPackWithHCAsync(int amountGunpowder, int amountHC,
                                                                           std::string offerId) = 0;  // 20
  virtual Task<> UpdateMarketSlots(std::vector<MarketSlotData> slotsData) = 0;         // 21
  // The two capacities are passed money first, then food, in the same order as in
  // ClaimMissionReward and ClaimChapterReward.
  virtual Task<OpenCrateResponse> OpenCrateAsync(std::string type, bool checkTime, int maxMoneyCapacity,
                                                 int maxFoodCapacity) = 0;             // 22
  virtual Task<GenerateCrateResponse> GenerateCrateAsync(std::string type) = 0;        // 23
  virtual Task<WatchCrateAdResponse> WatchCrateAd(std::string type) = 0;               // 24
  virtual Task<> BuyHardCurrencyByPurchase(int amount) = 0;                            // 25
  virtual Task<BuyLootboxResponse> BuyLootboxAsync(std::string lootboxId, std::string currencyCode,
                                                   int currencyCost, int playerLevel) = 0;  // 26
  virtual Task<OpenLootboxResponse> OpenLootboxAsync(std::string containerIID, std::string rewardId) = 0;  // 27
  virtual Task<BuyConstructorResponse> BuyConstructor(int hcCost) = 0;                 // 28
  // Takes soft currency, hard currency, then food, as does
  // SendCurrenciesFromBackpackToPlayerAsync. ProcessEndBattle puts food first, so do not carry
  // this order over to it.
  virtual Task<> AddBackpackResourcesAsync(int softCurrencyAmount, int hardCurrencyAmount, int food) = 0;  // 29
  // The direction is in the name alone: this one goes from backpack to dead backpack and
  // SendResourcesFromDeadBackpackToBackpack goes back. Neither takes arguments, so a mix-up gives
  // no compile error.
  virtual Task<> SendResourcesFromBackpackToDeadBackpackAsync() = 0;                   // 30
  virtual Task<> CleanDeadBackpackAsync() = 0;                                         // 31
  virtual Task<> SendResourcesFromDeadBackpackToBackpack() = 0;                        // 32
  virtual Task<BackpackSendResourcesToPlayerResponse> SendCurrenciesFromBackpackToPlayerAsync(int sc, int hc,
                                                                                              int food) = 0;  // 33
  // Copies of the held records.
  virtual PlayerProfile::ExplorerTeamData GetExplorerTeamData() = 0;                   // 34
  // Returned by value, so an edit to the result stays in the caller's copy, in contrast to
  // GetPlayerItems. A copy kept across an await can also fall behind the held record; ask again
  // after an operation that may have changed it.
  virtual PlayerProfile::PlayerProgressData GetPlayerProgressData() = 0;               // 35
  virtual PlayerProfile::FTUEStepsData GetFTUEStepsData() = 0;                         // 36
  virtual PlayerProfile::ZizerizProgressData GetZizerizProgressData() = 0;             // 37
  virtual TitleData::GameData GetGameData() = 0;                                       // 38
  // A plain number taken at the moment of the call. It does not follow later changes, so read it
  // again after a purchase or reward has completed rather than before awaiting it.
  virtual int GetPlayerSC() = 0;                                                       // 39
  virtual int GetPlayerHC() = 0;                                                       // 40
  virtual Task<ExplorerTeamDataResponse> UpdateCurrentGlobalLocationAsync(std::string uid) = 0;  // 41
  virtual Task<> UpdateDeadCurrentGlobalLocationAsync(std::string uid, std::string localPointUID) = 0;  // 42
  virtual Task<TravelInformationResponse> GetTravelInformationAsync(float distance) = 0;  // 43
  // The last two ints are a time and a cost, next to a separate boost flag. Passing values for
  // them does not set the flag, so the three have to be filled in consistently by the caller.
  virtual Task<StartTravellingResponse> StartTravellingAsync(std::string goalUID, float distance, bool boost,
                                                             int boostedTime, int boostCost) = 0;  // 44
  virtual Task<StartTravellingResponse> SpeedUpTravelAsync(int durationInSeconds, int energyCost) = 0;  // 45
  virtual Task<> UpdateGlobalLocationsAsync(std::vector<GlobalLocationProgress> locations) = 0;  // 46
  // The amount is a float, so fractions such as 2.5 are accepted here, while the backpack
  // operations take food as an int. 2.5 is exact in binary; 0.1f widened to double becomes about
  // 0.10000000149, which matters where the sent text is compared exactly, as the table tests do.
  virtual Task<PlayerProgressDataResponse> AddFoodAsync(float amount) = 0;             // 47
  virtual Task<PlayerProgressDataResponse> RemoveFoodAsync(float amount) = 0;          // 48
  virtual Task<PlayerProgressDataResponse> AddGunpowderAsync(float amount) = 0;        // 49
  virtual Task<PlayerProgressDataResponse> UnlockGlobalLocation(std::string uid) = 0;  // 50
  // Gathers the whole outcome of a battle into one call with 23 positional arguments, many of them
  // neighbors of the same type. The four reward ints run food, soft currency, hard currency,
  // gunpowder, whereas EndBattle takes soft currency, hard currency, food. The two blueprint
  // values at the end also share a type. A swapped pair compiles silently, so match a call against
  // this list argument by argument.
  virtual Task<BattleEndResponse> ProcessEndBattle(
      bool wonBattle, PlayerItems itemsFromBackpack, std::string deadGlobalLocationUID, std::string deadLocalPointUID,
      std::vector<DwellerData> dwellersToUpdate, std::string barracksUID, std::string commandCenterUID,
      std::vector<std::string> barracksDwellers, std::vector<std::string> commandCenterDwellers,
      std::string currentGlobalLocationUID, int progressAmount, bool progressCompleted,
      std::string unlockGlobalLocation, std::vector<std::string> itemsToDestroy, PlayerItems itemsToUpdateDurability,
      std::string localPointUID, std::vector<DwellerData> rescuedDwellers, int foodReward, int scReward, int hcReward,
      int gunpowderReward, PlayerProfile::Blueprints blueprintReward,
      PlayerProfile::Blueprints blueprintsFromDestroyedItems) = 0;                     // 51
  // The module is a const reference, here and in the module operations that follow, so it has to
  // outlive the task if the implementation reads it after suspending. Pass an object the caller
  // holds, not a temporary, when the task is stored and awaited later.
  virtual Task<ZizerizProgressDataResponse> ZizerizModuleInstantUpgrade(const ZizerizModuleData& moduleData,
                                                                        int costHC) = 0;  // 52
  virtual Task<ZizerizProgressDataResponse> ZizerizModuleSpeedUpUpgrade(const ZizerizModuleData& moduleData,
                                                                        int costHC) = 0;  // 53
  virtual Task<ZizerizProgressDataResponse> ZizerizModuleStartRegularUpgrade(const ZizerizModuleData& moduleData,
                                                                             int costSC, int duration) = 0;  // 54
  // Completing an upgrade has its own reply type, so code written for the start, instant and
  // speed-up replies does not fit this one.
  virtual Task<ZizerizUpgradeModuleCompletedResponse> ZizerizModuleRegularUpgradeCompleted(
      const ZizerizModuleData& moduleData) = 0;                                        // 55
  virtual Task<ZizerizProgressDataResponse> ZizerizModuleStartBuildingAsync(const ZizerizModuleData& moduleData,
                                                                            int cost, int duration,
                                                                            std::string slotMarketUID) = 0;  // 56
  // Source and target have the same type, so their order alone gives the direction. Both
  // references must stay valid as long as the implementation may read them, while the dweller list
  // is the operation's own copy.
  virtual Task<> ZizerizModuleDwellersMovement(const ZizerizModuleData& moduleDataFrom,
                                               const ZizerizModuleData& moduleDataTo,
                                               std::vector<DwellerData> dwellersToUpdate) = 0;  // 57
  // Two adjacent ints with different roles: the amount comes before the current production. The
  // module is named by its UID here, so no module object has to be kept alive for this call.
  virtual Task<ZizerizProductionRecollectionResponse> ZizerizModuleProductionRecollection(
      std::string moduleUID, int amount, int currentProduction, std::string resourceType) = 0;  // 58
  // The const covers the list, not the modules: its elements are shared pointers to mutable
  // objects. A module changed elsewhere while the task is pending is seen changed through the same
  // pointer, so settle the values before calling. Shared ownership keeps a module alive only while
  // some list or holder still has its pointer, and the list itself comes by reference.
  virtual Task<> UpdateZizerizModuleData(const Modules& modules) = 0;                 // 59
  virtual Task<ZizerizProgressDataResponse> ZizerizModulesUpdateAfterLoadingAsync(const Modules& modulesData) = 0;  // 60
  virtual Task<SimpleResponse> RemoveModulesOverCap() = 0;                             // 61
  virtual Task<EnergyForTravellingResponse> RegenerateEnergyForTravelling() = 0;       // 62
  virtual Task<BuyEnergyForTravellingResponse> BuyEnergyForTravelling(int amount, int cost) = 0;  // 63
  virtual Task<GetEnergyByAdResponse> GetEnergyByAds(int amount) = 0;                  // 64
  virtual Task<GetEnergyByAdResponse> RefillEnergyAdsAmount() = 0;                     // 65
  // The timestamp is 64-bit, unlike the int durations elsewhere in this interface. Keep it in an
  // int64_t on the way here, as passing it through an int can lose its high bits. The signature
  // does not state its unit.
  virtual Task<> SetEnergyForTravelling(int amount, int64_t timestamp) = 0;            // 66
  virtual Task<PlayerDwellersDataResponse> UpdateDwellersDataAsync(std::vector<DwellerData> dwellersData) = 0;  // 67
  virtual Task<PlayerDwellersDataResponse> UpdateDwellerModuleAsync(std::string dwellerUID, std::string moduleUID,
                                                                    std::string settingsModuleUID) = 0;  // 68
  // This start takes a duration, a level and a module, whereas the account, food and gunpowder
  // starts below take just the dweller's UID.
  virtual Task<PlayerDwellersDataResponse> StartTrainingDwellerAsync(std::string dwellerUID, int trainingDuration,
                                                                     int currentTrainingLevel,
                                                                     std::string moduleUID) = 0;  // 69
  virtual Task<> FinishTrainingDwellerAsync(std::string dwellerUID) = 0;               // 70
  virtual Task<DwellerTrainingResponse> RecollectTrainingDwellerAsync(DwellerData dwellerData) = 0;  // 71
  virtual Task<DwellerReviveResponse> ReviveDweller(std::string dwellerUID) = 0;       // 72
  virtual Task<DwellerTrainingResponse> SpeedUpDwellerTrainingAsync(std::string dwellerUID) = 0;  // 73
  // From here the account, food and gunpowder trainings repeat one shape of five operations: start
  // answers with the general dweller record, finish with no value, and speed-up, collect and
  // cancel with the kind's own record. A change to the flow of one kind usually has two siblings
  // to compare with.
  virtual Task<PlayerDwellersDataResponse> StartAccountTrainingDwellerAsync(std::string dwellerUID) = 0;  // 74
  // Returns no value, so this is not where a caller gets the outcome of the training; the
  // collecting operation is the one that yields a record.
  virtual Task<> FinishAccountTrainingDwellerAsync(std::string dwellerUID) = 0;        // 75
  virtual Task<DwellerAccountTrainingResponse> SpeedUpDwellerAccountTrainingAsync(std::string dwellerUID) = 0;  // 76
  virtual Task<DwellerAccountTrainingResponse> CollectAccountTrainingCompletedAsync(std::string dwellerUID) = 0;  // 77
  virtual Task<DwellerAccountTrainingResponse> CancelAccountTrainingAsync(std::string dwellerUID) = 0;  // 78
  virtual Task<PlayerDwellersDataResponse> StartFoodTrainingDwellerAsync(std::string dwellerUID) = 0;  // 79
  virtual Task<> FinishFoodTrainingDwellerAsync(std::string dwellerUID) = 0;           // 80
  virtual Task<DwellerFoodTrainingResponse> SpeedUpDwellerFoodTrainingAsync(std::string dwellerUID) = 0;  // 81
  virtual Task<DwellerFoodTrainingResponse> CollectFoodTrainingCompletedAsync(std::string dwellerUID) = 0;  // 82
  virtual Task<DwellerFoodTrainingResponse> CancelFoodTrainingAsync(std::string dwellerUID) = 0;  // 83
  virtual Task<PlayerDwellersDataResponse> StartGunpowderTrainingDwellerAsync(std::string dwellerUID) = 0;  // 84
  virtual Task<> FinishGunpowderTrainingDwellerAsync(std::string dwellerUID) = 0;      // 85
  virtual Task<DwellerGunpowderTrainingResponse> SpeedUpDwellerGunpowderTrainingAsync(std::string dwellerUID) = 0;  // 86
  virtual Task<DwellerGunpowderTrainingResponse> CollectGunpowderTrainingCompletedAsync(
      std::string dwellerUID) = 0;                                                     // 87
  virtual Task<DwellerGunpowderTrainingResponse> CancelGunpowderTrainingAsync(std::string dwellerUID) = 0;  // 88
  virtual PlayerProfile::PlayerInvasionProgressData GetPlayerInvasionProgressData() = 0;  // 89
  virtual PlayerProfile::PlayerEventSystemProgressData GetPlayerEventSystemProgressData() = 0;  // 90
  virtual Task<PlayerEventSystemProgressResponse> InvokeNewEvent(std::string eventUID) = 0;  // 91
  virtual Task<PlayerEventSystemProgressResponse> FinishEvent(std::string eventUID) = 0;  // 92
  virtual Task<PlayerInvasionProgressResponse> StartInvasionEvent(std::string eventId, bool ignoreCooldown) = 0;  // 93
  virtual Task<PlayerInvasionProgressResponse> FinishInvasionEvent(std::string eventId) = 0;  // 94
  virtual Task<FTUEStepsDataResponse> FTUEStepCompleted(int step, std::string stepName) = 0;  // 95
  // Each side is given as an amount followed by a power, explorers before enemies: 3, 120, 5, 90
  // passes 3 explorers with power 120 against 5 enemies with power 90. The point comes by const
  // reference, so keep it alive until the task completes.
  virtual Task<PlayerProgressDataResponse> StartBattle(std::string globalLocationUID,
                                                       const PointLocationData& pointLocationData,
                                                       int explorersAmount, int explorersPower, int enemiesAmount,
                                                       int enemiesPower) = 0;          // 96
  // Distinct from ProcessEndBattle though both begin with the won flag: this one takes summary
  // figures, returns no record, and orders its rewards soft currency, hard currency, food.
  virtual Task<> EndBattle(bool wonBattle, int survivorsAmount, int rewardSC, int rewardHC, int rewardFood,
                           std::vector<std::string> rewardItems, int weaponsDurability,
                           int clothsDurability) = 0;                                  // 97
  // Items and durabilities are two separate lists with no tie between their lengths in the
  // signature, so the caller is the one to keep them matched.
  virtual Task<BattleRewardItemsResponse> GetBattleRewardItemsAsync(std::vector<std::string> items,
                                                                    std::vector<int> durabilities) = 0;  // 98
  virtual Task<BattleRewardItemsResponse> GetLootboxBattleRewardItems(std::string rewardId) = 0;  // 99
  virtual PlayerProfile::PlayerAirDropData GetPlayerAirDropData() = 0;                 // 100
  virtual Task<AirDropDataResponse> GenerateAirDropConfiguration() = 0;                // 101
  virtual Task<AirDropDataResponse> GenerateAirDropRewardsToBeClaimed() = 0;           // 102
  virtual Task<AirDropClaimDataResponse> ClaimAirDropRewards() = 0;                    // 103
  // Returns the whole configuration by value, so a call copies it; take it once before a loop
  // rather than on each pass.
  virtual TitleData::MissionsSystemConfiguration GetMissionsSystemConfiguration() = 0;  // 104
  virtual Task<PlayerMissionsDataResponse> GeneratePlayerMissionsData() = 0;           // 105
  virtual Task<ClaimMisionRewardResponse> ClaimMissionReward(std::string missionUID, int maxMoneyCapacity,
                                                             int maxFoodCapacity) = 0;  // 106
  virtual Task<ClaimChapterRewardResponse> ClaimChapterReward(std::string chapterUID, int maxMoneyCapacity,
                                                              int maxFoodCapacity) = 0;  // 107
  virtual Task<StoryProgressDataResponse> GenerateStoryProgressData() = 0;             // 108
  virtual Task<SimpleResponse> MarkFragmentsAsCompleted() = 0;                         // 109
  virtual Task<UpdatePackDataResponse> AddPack(std::string packID) = 0;                // 110
  virtual Task<UpdatePackDataResponse> CheckPacksState() = 0;                          // 111
  virtual Task<ConsumePackResponse> ConsumePacks() = 0;                                // 112
  virtual Task<StartItemRepairResponse> StartItemRepair(std::string playerItemInstanceId, int scCost,
                                                        int duration) = 0;             // 113
  // Item first, slot second, while SpeedUpRepairSlot takes the slot first and the item second.
  // Both ids are strings, so arguments copied from one call to the other compile in the wrong
  // order.
  virtual Task<ClaimItemRepairResponse> ClaimItemRepair(std::string playerItemInstanceId,
                                                        std::string repairSlotId) = 0;  // 114
  virtual Task<InstantItemRepairResponse> InstantItemRepair(std::string playerItemInstanceId, int hcCost) = 0;  // 115
  virtual Task<PurchaseRepairSlotResponse> PurchaseRepairSlot(std::string slotId, int hcCost) = 0;  // 116
  virtual Task<SpeedUpRepairSlotResponse> SpeedUpRepairSlot(std::string slotId, std::string playerItemInstanceId,
                                                            int hcCost) = 0;           // 117
  virtual Task<SpeedUpRepairSlotWatchAdResponse> SpeedUpRepairSlotWatchAd(std::string slotId) = 0;  // 118
  virtual Task<GrantRepairTutorialItemResponse> GrantRepairTutorialItem() = 0;         // 119
  virtual Task<UpdatePvpInfoResponse> UpdatePvpInfo(pvp::PvpPlayerData newClientPvpData) = 0;  // 120
  virtual Task<SetDailyPvpTargetsResponse> SetDailyPvpTargets(
      std::vector<pvp::PvpPlayerData> opponents) = 0;                           // 121
  virtual Task<ProcessPvpBattleResponse> ProcessPvpBattle(std::string pvpTargetId, bool battleWon,
                                                          pvp::EloInfo eloInfo) = 0;   // 122
  // Two counts of the same type: the players around the user come before the top players, so (10,
  // 50) asks for 10 around and 50 at the top.
  virtual Task<GetPvpLeaderboardResponse> GetPvpLeaderboard(int playersAroundUserCount, int topPlayersCount) = 0;  // 123
  virtual Task<ProcessOfflinePvpBattlesResponse> ProcessOfflinePvpBattles(
      std::vector<pvp::PvpPillagerData> pillagerData) = 0;                      // 124
  virtual Task<PowerupEnqueueResponse> PowerupEnqueueAsync(std::string id) = 0;        // 125
  virtual Task<PowerupEnqueueResponse> TutorialPowerupEnqueueAsync() = 0;              // 126
  // Equipped powerups come first and stored ones second; both lists have the same type, so their
  // position is what tells them apart.
  virtual Task<PowerupUpdateLoadoutResponse> PowerupUpdateLoadout(std::vector<PlayerPowerupData> equippedPowerups,
                                                                  std::vector<PlayerPowerupData> storedPowerups) = 0;  // 127
  // Answers with the same record as enqueueing, so one handler can take the replies of both. The
  // powerup is passed as a whole by value, not by id, and later changes to the caller's object do
  // not reach the operation.
  virtual Task<PowerupEnqueueResponse> PowerupCancel(PlayerPowerupData powerup) = 0;   // 128
  virtual Task<PowerupSpeedupCraftResponse> PowerupSpeedupCraft(int hcCost) = 0;       // 129
  virtual Task<PowerupSpeedupCraftResponse> TutorialPowerupSpeedupCraft() = 0;         // 130
  virtual Task<PowerupUpgradeResponse> PowerupUpgradeStartAsync(std::string id) = 0;   // 131
  virtual Task<PowerupUpgradeFinishedResponse> PowerupUpgradeFinishedAsync() = 0;      // 132
  virtual Task<PowerupSpeedupUpgradeResponse> PowerupSpeedupUpgrade(std::string powerupId, int hcCost) = 0;  // 133
  virtual Task<PowerupSpentResponse> PowerupSpent(PlayerPowerupData powerup) = 0;      // 134
  virtual Task<SimpleResponse> PowerupTutorialFinished() = 0;                          // 135
  // The configuration is copied in, so the caller may change or drop its own while the task runs.
  // The module type and the subtype are both ints on either side of it; the module type leads here
  // and in the claim and speed-up operations after it.
  virtual Task<CraftingStartResponse> CraftingStart(int moduleType, TitleData::CraftingConfig craftingConfig,
                                                    int subtype) = 0;                  // 136
  virtual Task<CraftingClaimResponse> CraftingClaim(int moduleType, std::string itemCatalogId) = 0;  // 137
  virtual Task<CraftingSpeedupHCResponse> CraftingSpeedupHC(int moduleType, int hcCost) = 0;  // 138
  virtual Task<CraftingSpeedupAdResponse> CraftingSpeedupAd(int moduleType) = 0;       // 139
  // Takes no module type, unlike CraftingSpeedupAd, yet answers with the same record, so a handler
  // shared by both must not assume that a particular module was asked for.
  virtual Task<CraftingSpeedupAdResponse> CraftingUpdateAdCharges() = 0;               // 140
};

}  // namespace burrow
