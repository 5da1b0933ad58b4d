/*
 * Declares the game's server operations as overrides of IBackendService, together with the
 * machinery for running them. An Operation record describes how a call is judged and reported,
 * Dict packs the arguments into an ordered dictionary, and Run or RunInBatches turn the two into a
 * call, a success test, reports and an awaited reply. The getters that return no Task answer at
 * once from the static PlayerProfile and TitleData. The object itself holds just the last report,
 * the player-state pointer and the debug flag. A source that instantiates Run or RunInBatches
 * needs BackendOperation.h, where their bodies are.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/service/IBackendPlayerState.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "engine/Json.h"

namespace burrow {

// The backend service over the hosted backend's cloud functions. Keeps no game state: every
// call is independent; replies go back to the caller, which applies them.
class BackendServicePlayfab : public IBackendService {
 public:
  using GameException = ErrorManager::GameException;
  using Origin = ErrorManager::GameExceptionOrigin;
  using Type = ErrorManager::GameExceptionType;
  using Params = std::optional<engine::json::OrderedValue>;  // none: no dictionary at all

  // Sent for every owned item: the plain values of one PlayerProfile::PlayerItem.
  struct PlayerItemUpdate {
    std::string instanceId;
    bool isAtBackpack = false;
    bool isAtDeadBackpack = false;
    std::string characterEquipped;
    int durability = 0;

    // Spelled out because the constructor below suppresses the implicit one.
    PlayerItemUpdate() = default;
    // Copies the values, so the update doesn't follow later changes of the item. Being explicit,
    // it keeps a PlayerItem from turning into an update unnoticed.
    explicit PlayerItemUpdate(const PlayerProfile::PlayerItem& item)
        : instanceId(item.instanceId),
          isAtBackpack(item.isAtBackpack),
          isAtDeadBackpack(item.isAtDeadBackpack),
          characterEquipped(item.characterEquipped),
          durability(item.durability) {}

    // A field added to the update has to appear in three places: the member, the constructor's
    // copy and this list.
    BURROW_JSON_RECORD(PlayerItemUpdate, instanceId, isAtBackpack, isAtDeadBackpack, characterEquipped, durability)
  };

  // One room's stored production, sent by the shelter update.
  struct ZizerizModuleProductionData {
    std::string uid;
    // A float, so part of a unit can be stored. ZizerizModuleProductionRecollection takes
    // currentProduction as an int, so passing this amount there would drop the fraction: 7.8
    // becomes 7.
    float currentProductionAmount = 0;
    BURROW_JSON_RECORD(ZizerizModuleProductionData, uid, currentProductionAmount)
  };

  // Which reply text a report or the thrown exception carries.
  enum class Text {
    // Decided by the record's type, not by its content: BuyConstructorResponse uses errorCode, the
    // room replies use error, and an errorCode left empty is not replaced by error.
    Default,    // errorCode where the record has one, else error
    // Gives an empty text for a record type without that member; the same holds for Error.
    ErrorCode,
    Error,
  };

  // A refusal decided on the client: no call; reported with this origin, then failed.
  struct ClientRefusal {
    // Used for the first report. The refusal then throws into the common catch, so unless swallow
    // is set a second report follows, with BACKEND_ERROR and the same text.
    Origin origin = Origin::CLIENT_LOGIC;
    std::string text;
  };

  // How one operation runs the common algorithm: call, success test, reports, fault. Every
  // variant is a setting of this record.
  template <class R>
  struct Operation {
    // Also named in the log line when onSuccess throws.
    std::string function;  // the cloud function
    // Carried by each report of the operation, whatever its origin.
    Type type = Type::NONE;
    // Also picks the text that is compared with tolerated, unless fixedReportText replaces it, so
    // changing this can turn a tolerated refusal into a reported one.
    Text reportText = Text::Default;  // of the first report of a refusal
    // Default here doesn't mean errorCode before error; it repeats the first report's text, fixed
    // or not. With reportText Error and a reply whose error is "x", both reports and the exception
    // say x; setting throwText to ErrorCode moves the second report and the exception to
    // errorCode.
    Text throwText = Text::Default;   // of the thrown exception; Default: the report's text
    // Fixed texts for replies that carry none (first report, exception).
    std::optional<std::string> fixedReportText;
    // Wins over throwText, and shows in the second report as well, which reads its text from the
    // exception.
    std::optional<std::string> fixedThrowText;
    // Refusal texts (exact, case-sensitive) that complete with the record, unreported;
    // onTolerated then runs with the text.
    std::vector<std::string> tolerated;
    // Not run when swallow or refusalIsResult is set, since both are tested first. It gets the
    // refused record as const, so it can read the reply but not alter what the caller receives.
    std::function<void(const R&, const std::string& text)> onTolerated;
    // Every refusal completes with the record, unreported.
    bool refusalIsResult = false;
    // No success test, no report; a failed call completes with a default record.
    bool swallow = false;
    // Runs just ahead of each report, in the same step (the resets' text events).
    std::function<void(Origin origin, const std::string& text)> beforeReport;
    // When set, no call is made.
    std::optional<ClientRefusal> clientRefusal;
    // Effects of an accepted reply (success true), run after the server has applied the
    // change: a throw here is a fault of the client, logged, and the operation still completes.
    std::function<void(R&)> onSuccess;
  };

  // Starts without a player state; SetPlayerState has to attach one before anything relies on it.
  BackendServicePlayfab() = default;

  // Off; nothing sets it. When on, the item saves write debug lines.
  bool _canDebug = false;

  // The last report raised; overwritten by every report.
  const GameException& lastReport() const { return _gameException; }

  // The dwellers with a uid, the first record of each uid, in input order.
  static std::vector<DwellerData> CheckRepeatedDwellers(const std::vector<DwellerData>& dwellersData);

  // A parameter dictionary from key and value pairs, in order, each value written by the wire rule.
  template <class... KV>
  static engine::json::OrderedValue Dict(const KV&... keysAndValues);

  // ---- the interface
  void SetPlayerState(IBackendPlayerState* player) override { _playerState = player; }
  // Takes the items by reference, unlike most lists below. A coroutine keeps just the reference
  // across a suspension, so the caller's object has to live until the task has completed.
  Task<> UpdateItemsAsync(const PlayerItems& items) override;
  // Returns the profile's own items, not a copy: edits are seen by all other readers of
  // PlayerProfile, without a server call.
  PlayerItems& GetPlayerItems() override;
  // Also a live reference, here into the title data; adding or removing entries can invalidate
  // iterators that others hold on the vector.
  std::vector<TitleData::Dweller>& GetDwellersConfiguration() override;
  // Completes with a bare string. Run needs a type with a success member, so a call made through
  // it has to use a reply record and take the string from there.
  Task<std::string> CreateNewPlayerItemAsync(std::string itemCatalogId, int durability, bool isAtBackpack) override;
  // For the resets' text events Operation has beforeReport, which on an ordinary refusal runs
  // twice: with BACKEND_RESPONSE, then with BACKEND_ERROR.
  Task<> ResetPlayerProfile() override;
  Task<> ResetProfile() override;
  Task<VirtualCurrencyResponse> AddPlayerCurrenciesAsync(int softCurrencyAmount, int hardCurrencyAmount) override;
  // Unlike the addition above, completes without a record, so the caller gets no balances from the
  // result.
  Task<> RemovePlayerCurrenciesAsync(int softCurrencyAmount, int hardCurrencyAmount) override;
  Task<> SaveAppPauseData() override;
  Task<> ReachMaxSoftCurrency(int amount) override;
  Task<> ReachMaxFood(int amount) override;
  Task<> ReachMaxGunpowder(int amount) override;
  Task<> LoginAsync() override;
  Task<DropDisassembleItemsResponse> DropItems(std::vector<std::string> instanceIds,
                                               std::vector<std::string> catalogIds, bool grantBlueprints) override;
  // The balance in this reply is called HCbalance, not hc as in the room and builder replies.
  Task<BuyAssistantTimeResponse> BuyAssistantTime(int buttonID) override;
  // In this and the following exchanges the amount bought comes first and the hard currency
  // second. Both are ints, so swapped arguments still compile.
  Task<BuySCWithHCResponse> BuySCWithHCAsync(int amountSC, int amountHC) override;
  Task<FoodWithHCResponse> BuyFoodWithHCAsync(int amountFood, int amountHC) override;
  // The pack variants add an offer id and have their own reply types, so code written for the
  // plain exchange can't take their result as it is.
  Task<BuySCPackWithHCResponse> BuySCPackWithHCAsync(int amountSC, int amountHC, std::string offerId) override;
  Task<BuyFoodPackWithHCResponse> BuyFoodPackWithHCAsync(int amountFood, int amountHC, std::string offerId) override;
  Task<GunpowderWithHCResponse> BuyGunpowderWithHCAsync(int amountGunpowder, int amountHC) override;
  Task<BuyGunpowderPackWithHCResponse> BuyGunpowderPackWithHCAsync(int amountGunpowder, int amountHC,
                                                                   std::string offerId) override;
  Task<> UpdateMarketSlots(std::vector<MarketSlotData> slotsData) override;
  // The caller supplies the two storage capacities, because the service keeps no game state to
  // work them out from. The mission and chapter claims follow the same pattern.
  Task<OpenCrateResponse> OpenCrateAsync(std::string type, bool checkTime, int maxMoneyCapacity,
                                         int maxFoodCapacity) override;
  Task<GenerateCrateResponse> GenerateCrateAsync(std::string type) override;
  Task<WatchCrateAdResponse> WatchCrateAd(std::string type) override;
  Task<> BuyHardCurrencyByPurchase(int amount) override;
  Task<BuyLootboxResponse> BuyLootboxAsync(std::string lootboxId, std::string currencyCode, int currencyCost,
                                           int playerLevel) override;
  Task<OpenLootboxResponse> OpenLootboxAsync(std::string containerIID, std::string rewardId) override;
  Task<BuyConstructorResponse> BuyConstructor(int hcCost) override;
  Task<> AddBackpackResourcesAsync(int softCurrencyAmount, int hardCurrencyAmount, int food) override;
  Task<> SendResourcesFromBackpackToDeadBackpackAsync() override;
  Task<> CleanDeadBackpackAsync() override;
  Task<> SendResourcesFromDeadBackpackToBackpack() override;
  // The order is soft currency, hard currency, food, as in AddBackpackResourcesAsync.
  Task<BackpackSendResourcesToPlayerResponse> SendCurrenciesFromBackpackToPlayerAsync(int sc, int hc,
                                                                                      int food) override;
  PlayerProfile::ExplorerTeamData GetExplorerTeamData() override;
  PlayerProfile::PlayerProgressData GetPlayerProgressData() override;
  PlayerProfile::FTUEStepsData GetFTUEStepsData() override;
  PlayerProfile::ZizerizProgressData GetZizerizProgressData() override;
  TitleData::GameData GetGameData() override;
  int GetPlayerSC() override;
  int GetPlayerHC() override;
  Task<ExplorerTeamDataResponse> UpdateCurrentGlobalLocationAsync(std::string uid) override;
  Task<> UpdateDeadCurrentGlobalLocationAsync(std::string uid, std::string localPointUID) override;
  Task<TravelInformationResponse> GetTravelInformationAsync(float distance) override;
  Task<StartTravellingResponse> StartTravellingAsync(std::string goalUID, float distance, bool boost,
                                                     int boostedTime, int boostCost) override;
  // Shares its reply type with StartTravellingAsync, so a caller can apply both results in the
  // same way. The duration is in seconds.
  Task<StartTravellingResponse> SpeedUpTravelAsync(int durationInSeconds, int energyCost) override;
  Task<> UpdateGlobalLocationsAsync(std::vector<GlobalLocationProgress> locations) override;
  // The amount is a float although food is a whole number in
  // ZizerizProductionRecollectionResponse; don't count on a fraction showing up in such a balance.
  Task<PlayerProgressDataResponse> AddFoodAsync(float amount) override;
  Task<PlayerProgressDataResponse> RemoveFoodAsync(float amount) override;
  Task<PlayerProgressDataResponse> AddGunpowderAsync(float amount) override;
  Task<PlayerProgressDataResponse> UnlockGlobalLocation(std::string uid) override;
  // Rewards run food, soft currency, hard currency, gunpowder here, but soft, hard, food in
  // EndBattle. As plain ints they compile in the wrong order too, and so do the two item lists,
  // the two Blueprints and the neighbouring uid strings. Check a changed call argument by
  // argument.
  Task<BattleEndResponse> ProcessEndBattle(
      bool wonBattle, PlayerItems itemsFromBackpack, std::string deadGlobalLocationUID, std::string deadLocalPointUID,
      std::vector<DwellerData> dwellersToUpdate, std::string barracksUID, std::string commandCenterUID,
      std::vector<std::string> barracksDwellers, std::vector<std::string> commandCenterDwellers,
      std::string currentGlobalLocationUID, int progressAmount, bool progressCompleted,
      std::string unlockGlobalLocation, std::vector<std::string> itemsToDestroy, PlayerItems itemsToUpdateDurability,
      std::string localPointUID, std::vector<DwellerData> rescuedDwellers, int foodReward, int scReward, int hcReward,
      int gunpowderReward, PlayerProfile::Blueprints blueprintReward,
      PlayerProfile::Blueprints blueprintsFromDestroyedItems) override;
  // The price comes from the caller. GetInstantUpgradeCostForNextLevel answers -1 past the level
  // table, so a caller that uses its result as costHC has to rule that value out first.
  Task<ZizerizProgressDataResponse> ZizerizModuleInstantUpgrade(const ZizerizModuleData& moduleData,
                                                                int costHC) override;
  Task<ZizerizProgressDataResponse> ZizerizModuleSpeedUpUpgrade(const ZizerizModuleData& moduleData,
                                                                int costHC) override;
  // A level row holds the matching upgradeCostSC and upgradeTime, the time in seconds. Rows count
  // from 0, so the upgrade from level 1 to level 2 is described by Levels[0].
  Task<ZizerizProgressDataResponse> ZizerizModuleStartRegularUpgrade(const ZizerizModuleData& moduleData, int costSC,
                                                                     int duration) override;
  // Completes with the smaller reply that has no room progress, unlike the three upgrade calls
  // above; the caller has to bring its own room state up to date by other means.
  Task<ZizerizUpgradeModuleCompletedResponse> ZizerizModuleRegularUpgradeCompleted(
      const ZizerizModuleData& moduleData) override;
  // cost names no currency, while its neighbours say costHC or costSC. The build time in
  // ZizerizModuleSettingData is in seconds.
  Task<ZizerizProgressDataResponse> ZizerizModuleStartBuildingAsync(const ZizerizModuleData& moduleData, int cost,
                                                                    int duration, std::string slotMarketUID) override;
  // Source room first, destination second; both have the same type, so a swap compiles. Both are
  // references and have to outlive the task, while the dweller list is passed by value and can be
  // moved in.
  Task<> ZizerizModuleDwellersMovement(const ZizerizModuleData& moduleDataFrom, const ZizerizModuleData& moduleDataTo,
                                       std::vector<DwellerData> dwellersToUpdate) override;
  // The resource is passed as text, so a ZizerizModuleResources value needs converting first. The
  // now of the reply is the room's new last production time, from which further production has to
  // be counted.
  Task<ZizerizProductionRecollectionResponse> ZizerizModuleProductionRecollection(std::string moduleUID, int amount,
                                                                                  int currentProduction,
                                                                                  std::string resourceType) override;
  Task<> UpdateZizerizModuleData(const Modules& modules) override;
  // Takes the same room collection as the update above but completes with progress data, so this
  // result has something to apply.
  Task<ZizerizProgressDataResponse> ZizerizModulesUpdateAfterLoadingAsync(const Modules& modulesData) override;
  Task<SimpleResponse> RemoveModulesOverCap() override;
  Task<EnergyForTravellingResponse> RegenerateEnergyForTravelling() override;
  Task<BuyEnergyForTravellingResponse> BuyEnergyForTravelling(int amount, int cost) override;
  Task<GetEnergyByAdResponse> GetEnergyByAds(int amount) override;
  Task<GetEnergyByAdResponse> RefillEnergyAdsAmount() override;
  Task<> SetEnergyForTravelling(int amount, int64_t timestamp) override;
  // CheckRepeatedDwellers can reduce a list with repeated or empty uids; it keeps the first record
  // of a uid, so a newer duplicate further back would be lost.
  Task<PlayerDwellersDataResponse> UpdateDwellersDataAsync(std::vector<DwellerData> dwellersData) override;
  Task<PlayerDwellersDataResponse> UpdateDwellerModuleAsync(std::string dwellerUID, std::string moduleUID,
                                                            std::string settingsModuleUID) override;
  // Duration and level are neighbouring ints, duration first. The account, food and gunpowder
  // trainings below take just the dweller's uid.
  Task<PlayerDwellersDataResponse> StartTrainingDwellerAsync(std::string dwellerUID, int trainingDuration,
                                                             int currentTrainingLevel, std::string moduleUID) override;
  // Completes without a record; the training reply comes from the recollect and speed-up calls.
  Task<> FinishTrainingDwellerAsync(std::string dwellerUID) override;
  // Takes the whole dweller record by value, where the other training calls identify the dweller
  // by uid.
  Task<DwellerTrainingResponse> RecollectTrainingDwellerAsync(DwellerData dwellerData) override;
  Task<DwellerReviveResponse> ReviveDweller(std::string dwellerUID) override;
  Task<DwellerTrainingResponse> SpeedUpDwellerTrainingAsync(std::string dwellerUID) override;
  // Account, food and gunpowder training repeat one set of five calls: start, finish, speed up,
  // collect, cancel. Dweller training has no cancel. A change of signature in one set usually has
  // to be weighed for the other two.
  Task<PlayerDwellersDataResponse> StartAccountTrainingDwellerAsync(std::string dwellerUID) override;
  Task<> FinishAccountTrainingDwellerAsync(std::string dwellerUID) override;
  Task<DwellerAccountTrainingResponse> SpeedUpDwellerAccountTrainingAsync(std::string dwellerUID) override;
  Task<DwellerAccountTrainingResponse> CollectAccountTrainingCompletedAsync(std::string dwellerUID) override;
  Task<DwellerAccountTrainingResponse> CancelAccountTrainingAsync(std::string dwellerUID) override;
  Task<PlayerDwellersDataResponse> StartFoodTrainingDwellerAsync(std::string dwellerUID) override;
  Task<> FinishFoodTrainingDwellerAsync(std::string dwellerUID) override;
  Task<DwellerFoodTrainingResponse> SpeedUpDwellerFoodTrainingAsync(std::string dwellerUID) override;
  Task<DwellerFoodTrainingResponse> CollectFoodTrainingCompletedAsync(std::string dwellerUID) override;
  Task<DwellerFoodTrainingResponse> CancelFoodTrainingAsync(std::string dwellerUID) override;
  Task<PlayerDwellersDataResponse> StartGunpowderTrainingDwellerAsync(std::string dwellerUID) override;
  Task<> FinishGunpowderTrainingDwellerAsync(std::string dwellerUID) override;
  Task<DwellerGunpowderTrainingResponse> SpeedUpDwellerGunpowderTrainingAsync(std::string dwellerUID) override;
  Task<DwellerGunpowderTrainingResponse> CollectGunpowderTrainingCompletedAsync(std::string dwellerUID) override;
  Task<DwellerGunpowderTrainingResponse> CancelGunpowderTrainingAsync(std::string dwellerUID) override;
  // Returned by value from the profile held since sign-in, so a caller that keeps the result has
  // to ask again to see later progress.
  PlayerProfile::PlayerInvasionProgressData GetPlayerInvasionProgressData() override;
  PlayerProfile::PlayerEventSystemProgressData GetPlayerEventSystemProgressData() override;
  Task<PlayerEventSystemProgressResponse> InvokeNewEvent(std::string eventUID) override;
  Task<PlayerEventSystemProgressResponse> FinishEvent(std::string eventUID) override;
  Task<PlayerInvasionProgressResponse> StartInvasionEvent(std::string eventId, bool ignoreCooldown) override;
  Task<PlayerInvasionProgressResponse> FinishInvasionEvent(std::string eventId) override;
  Task<FTUEStepsDataResponse> FTUEStepCompleted(int step, std::string stepName) override;
  // The four ints go explorers' amount, explorers' power, enemies' amount, enemies' power. The
  // point location is a reference and has to stay alive while the task runs.
  Task<PlayerProgressDataResponse> StartBattle(std::string globalLocationUID, const PointLocationData& pointLocationData,
                                               int explorersAmount, int explorersPower, int enemiesAmount,
                                               int enemiesPower) override;
  // A separate operation from ProcessEndBattle, with a different reward order and no reply record.
  Task<> EndBattle(bool wonBattle, int survivorsAmount, int rewardSC, int rewardHC, int rewardFood,
                   std::vector<std::string> rewardItems, int weaponsDurability, int clothsDurability) override;
  Task<BattleRewardItemsResponse> GetBattleRewardItemsAsync(std::vector<std::string> items,
                                                            std::vector<int> durabilities) override;
  Task<BattleRewardItemsResponse> GetLootboxBattleRewardItems(std::string rewardId) override;
  PlayerProfile::PlayerAirDropData GetPlayerAirDropData() override;
  Task<AirDropDataResponse> GenerateAirDropConfiguration() override;
  Task<AirDropDataResponse> GenerateAirDropRewardsToBeClaimed() override;
  Task<AirDropClaimDataResponse> ClaimAirDropRewards() override;
  TitleData::MissionsSystemConfiguration GetMissionsSystemConfiguration() override;
  Task<PlayerMissionsDataResponse> GeneratePlayerMissionsData() override;
  Task<ClaimMisionRewardResponse> ClaimMissionReward(std::string missionUID, int maxMoneyCapacity,
                                                     int maxFoodCapacity) override;
  Task<ClaimChapterRewardResponse> ClaimChapterReward(std::string chapterUID, int maxMoneyCapacity,
                                                      int maxFoodCapacity) override;
  Task<StoryProgressDataResponse> GenerateStoryProgressData() override;
  Task<SimpleResponse> MarkFragmentsAsCompleted() override;
  Task<UpdatePackDataResponse> AddPack(std::string packID) override;
  Task<UpdatePackDataResponse> CheckPacksState() override;
  Task<ConsumePackResponse> ConsumePacks() override;
  // Cost first, then duration; both are ints.
  Task<StartItemRepairResponse> StartItemRepair(std::string playerItemInstanceId, int scCost, int duration) override;
  Task<ClaimItemRepairResponse> ClaimItemRepair(std::string playerItemInstanceId, std::string repairSlotId) override;
  Task<InstantItemRepairResponse> InstantItemRepair(std::string playerItemInstanceId, int hcCost) override;
  Task<PurchaseRepairSlotResponse> PurchaseRepairSlot(std::string slotId, int hcCost) override;
  // The slot comes before the item here, but after it in ClaimItemRepair. Both are strings, so the
  // compiler doesn't catch a swap.
  Task<SpeedUpRepairSlotResponse> SpeedUpRepairSlot(std::string slotId, std::string playerItemInstanceId,
                                                    int hcCost) override;
  Task<SpeedUpRepairSlotWatchAdResponse> SpeedUpRepairSlotWatchAd(std::string slotId) override;
  Task<GrantRepairTutorialItemResponse> GrantRepairTutorialItem() override;
  // Listeners learn of a newly stored raid record through
  // BackendServiceEvents::OnClientPvpDataUpdated, raised when the profile already holds it.
  Task<UpdatePvpInfoResponse> UpdatePvpInfo(pvp::PvpPlayerData newClientPvpData) override;
  Task<SetDailyPvpTargetsResponse> SetDailyPvpTargets(std::vector<pvp::PvpPlayerData> opponents) override;
  Task<ProcessPvpBattleResponse> ProcessPvpBattle(std::string pvpTargetId, bool battleWon,
                                                  pvp::EloInfo eloInfo) override;
  // The number of neighbours around the player comes first, the number of top places second.
  Task<GetPvpLeaderboardResponse> GetPvpLeaderboard(int playersAroundUserCount, int topPlayersCount) override;
  Task<ProcessOfflinePvpBattlesResponse> ProcessOfflinePvpBattles(
      std::vector<pvp::PvpPillagerData> pillagerData) override;
  Task<PowerupEnqueueResponse> PowerupEnqueueAsync(std::string id) override;
  // Has the reply type of the ordinary enqueue, so the tutorial can share the code that applies
  // it; TutorialPowerupSpeedupCraft does the same with its counterpart.
  Task<PowerupEnqueueResponse> TutorialPowerupEnqueueAsync() override;
  // Equipped list first, stored list second, both of one type.
  Task<PowerupUpdateLoadoutResponse> PowerupUpdateLoadout(std::vector<PlayerPowerupData> equippedPowerups,
                                                          std::vector<PlayerPowerupData> storedPowerups) override;
  // Completes with the enqueue reply, so starting and cancelling can be applied by one routine.
  Task<PowerupEnqueueResponse> PowerupCancel(PlayerPowerupData powerup) override;
  Task<PowerupSpeedupCraftResponse> PowerupSpeedupCraft(int hcCost) override;
  Task<PowerupSpeedupCraftResponse> TutorialPowerupSpeedupCraft() override;
  Task<PowerupUpgradeResponse> PowerupUpgradeStartAsync(std::string id) override;
  Task<PowerupUpgradeFinishedResponse> PowerupUpgradeFinishedAsync() override;
  Task<PowerupSpeedupUpgradeResponse> PowerupSpeedupUpgrade(std::string powerupId, int hcCost) override;
  Task<PowerupSpentResponse> PowerupSpent(PlayerPowerupData powerup) override;
  Task<SimpleResponse> PowerupTutorialFinished() override;
  // Takes the module type as an int. A scoped enum such as ZizerizModuleTypes doesn't convert by
  // itself, so a caller holding one has to cast it.
  Task<CraftingStartResponse> CraftingStart(int moduleType, TitleData::CraftingConfig craftingConfig,
                                            int subtype) override;
  Task<CraftingClaimResponse> CraftingClaim(int moduleType, std::string itemCatalogId) override;
  Task<CraftingSpeedupHCResponse> CraftingSpeedupHC(int moduleType, int hcCost) override;
  Task<CraftingSpeedupAdResponse> CraftingSpeedupAd(int moduleType) override;
  // Uses the reply type of CraftingSpeedupAd although it takes no module type.
  Task<CraftingSpeedupAdResponse> CraftingUpdateAdCharges() override;

 protected:
  // The common algorithm (defined in BackendOperation.h, which the operations include).
  template <class R>
  Task<R> Run(Operation<R> op, Params params);
  // One call per batch of [begin, end) over `count` inputs, in order; the first refused or
  // failed batch is reported and ends the whole; no input completes at once, without a call,
  // with a default record marked successful. Completes with the last batch's record.
  template <class R>
  Task<R> RunInBatches(Operation<R> op, size_t count, size_t batchSize,
                       std::function<engine::json::OrderedValue(size_t begin, size_t end)> params);

  // Sets the report and raises it; raising without listeners does nothing.
  void GenerateGameException(Type type, Origin origin, std::string extraMessage);

 private:
  void SetSoftCurrency(const std::string& function, int sc);

  // After an ordinary refusal this holds the second report, the BACKEND_ERROR one, since it
  // overwrites the first.
  GameException _gameException;
  // Not owned. SetPlayerState stores what it is given, null included, so test the pointer before
  // use, and again after an await, during which it may have been replaced.
  IBackendPlayerState* _playerState = nullptr;  // the owning player data, while it is awake
};

namespace backend_detail {
// Ends the recursion: chosen when no pairs are left.
inline void PutPairs(engine::json::OrderedValue&) {}
// Takes one pair off the front and recurses: "a", 1, "b", 2 writes a, then b, then reaches the
// empty overload. Keys have to convert to const char*, so a std::string key doesn't compile.
template <class V, class... Rest>
void PutPairs(engine::json::OrderedValue& out, const char* key, const V& value, const Rest&... rest) {
  // Converted pair by pair, so one dictionary can mix value types.
  out[key] = engine::json::ToValue(value);
  PutPairs(out, rest...);
}
}  // namespace backend_detail

// Defined after the class because it needs PutPairs, and in the header because callers instantiate
// it with their own argument types.
template <class... KV>
engine::json::OrderedValue BackendServicePlayfab::Dict(const KV&... keysAndValues) {
  // Stops an odd argument count with a readable message; without it the recursion would end in a
  // key that matches no overload.
  static_assert(sizeof...(KV) % 2 == 0, "keys and values come in pairs");
  // Begins as an object, so Dict() without arguments gives an empty dictionary, which differs from
  // Params without a value, where no dictionary is passed at all.
  engine::json::OrderedValue out = engine::json::OrderedValue::object();
  backend_detail::PutPairs(out, keysAndValues...);
  return out;
}

}  // namespace burrow
