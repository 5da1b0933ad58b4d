#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/FTUEStep.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/SlotData.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "backend/service/IBackendPlayerState.h"
#include "backend/service/TravelLocations.h"
#include "core/ErrorManager.h"
#include "core/Singleton.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace burrow {

class GameSceneManagers;
class IBackendService;
struct DwellerData;
struct GlobalLocationData;
struct PointLocationData;
struct PlayerItemReward;
class IconsManagerData;
class CharacterBase;

// The local model of the player's state in the game scene: currencies, capacities, copies
// of the server's progress and game data, market and crate slots, training tables, screen
// and tutorial flags. It also brings the game scene up (its start-up sequence).
class PlayerData : public Singleton<PlayerData>, public IBackendPlayerState {
 public:
  // The screen the player is on.
  using ScreenType = ::burrow::ScreenType;
  // The icon of a battle point's loot.
  enum class IconLocalPointType : int32_t {
    NONE = 0,
    LOCKED = 1,
    MEDIUM_CRATE = 2,
    BIG_CRATE = 3,
    NEW_UNITS = 4,
    SUB_BOSS = 5,
    BOSS = 6,
  };

  // ---- stored preference keys of the player's local state. Integer flags hold 1; lists
  // are joined with "," without blanks.
  static constexpr const char* _playerUserIdKey = "VARNOCK_PLAYER_USER_ID";  // owner of the local data
  static constexpr const char* LocalPointBattleKey = "VARNOCK_LOCAL_POINT";  // point of the battle under way
  static constexpr const char* BattleFinishedKey = "VARNOCK_BATTLE_FINISHED";  // int: 1 won, 0 lost
  static constexpr const char* LootItemsKey = "VARNOCK_BATTLE_LOOT_ITEMS";  // list of item ids
  static constexpr const char* LootDurabilityItemsKey = "VARNOCK_BATTLE_LOOT_ITEMS_DURABILITY";
  static constexpr const char* LootSurvivorsKey = "VARNOCK_BATTLE_LOOT_SURVIVORS";  // list of dweller uids
  static constexpr const char* LootItemsTakenKey = "VARNOCK_BATTLE_LOOT_TAKEN_ITEMS";
  static constexpr const char* LootDurabilityTakenItemsKey = "VARNOCK_BATTLE_LOOT_TAKEN_ITEMS_DURABILITY";
  static constexpr const char* LootFoodKey = "VARNOCK_BATTLE_LOOT_FOOD";  // ints
  static constexpr const char* LootSCKey = "VARNOCK_BATTLE_LOOT_SC";
  static constexpr const char* LootHCKey = "VARNOCK_BATTLE_LOOT_HC";
  static constexpr const char* LootFoodTakenKey = "VARNOCK_BATTLE_LOOT_TAKEN_FOOD";
  static constexpr const char* LootSCTakenKey = "VARNOCK_BATTLE_LOOT_TAKEN_SC";
  static constexpr const char* LootHCTakenKey = "VARNOCK_BATTLE_LOOT_TAKEN_HC";
  // Points whose reward items are owed, one entry per won battle, in the order won (a list;
  // a point won twice is there twice).
  static constexpr const char* _battleRewardItemsKey = "VARNOCK_BATTLE_REWARD_ITEMS";
  static constexpr const char* FTUEWasDisabled = "VARNOCK_FTUE_DISABLED";
  // Location uid; "zizeriz" for the shelter.
  static constexpr const char* CurrentGlobalLocationUIDKey = travel::kCurrentGlobalLocationUIDKey;
  // The four settings: 1 on, 0 off; 1 when absent.
  static constexpr const char* SettingsMusicKey = "VARNOCK_SETTINGS_MUSIC";
  static constexpr const char* SettingsSfxKey = "VARNOCK_SETTINGS_SFX";
  static constexpr const char* SettingsHdKey = "VARNOCK_SETTINGS_HD";
  static constexpr const char* SettingsNotificationsKey = "VARNOCK_SETTINGS_NOTIFICATIONS";
  static constexpr int SettingsDefault = 1;
  // Last battle id: the first battle gets 0, each next one the stored value + 1.
  static constexpr const char* BattleIdKey = "VARNOCK_BATTLE_ID";
  static constexpr const char* ExplorersPowerAfterBattleKey = "VARNOCK_EXPLORERS_POWER_AFTER_BATTLE";
  static constexpr const char* FtueStepKey = "VARNOCK_FTUE_STEP";  // index of the tutorial's main step
  static constexpr const char* FirstTimeShowingEventKey = "VARNOCK_FIRST_TIME_SHOWING_EVENT";
  static constexpr const char* MoodCollectedKey = "VARNOCK_MOOD_COLLECTED";  // counter
  static constexpr const char* FirstTimeCheckingAirDropKey = "VARNOCK_AIR_DROP_FIRST_TIME";
  static constexpr const char* FirstTimeMissionsOpenKey = "VARNOCK_FIRST_TIME_MISSIONS_OPEN";
  static constexpr const char* FirstMissionRewardWithItemsKey = "VARNOCK_FIRST_TIME_MISSION_REWARD_WITH_ITEMS";
  static constexpr const char* MissionShowIndicatorFirstTimeKey = "VARNOCK_FIRST_TIME_MISSION_SHOW_INDICATOR";
  // Set once the player has equipped a first assault weapon after the tutorial.
  static constexpr const char* FirstAssaultEquipmentKey = "VARNOCK_FIRST_ASSAULT_EQUIPMENT";
  static constexpr const char* FirstTimeCollectingTrainingKey = "VARNOCK_FIRST_TIME_COLLECT_TRAINING";
  // A lootbox bought but not yet opened: "<container instance id>,<reward id>". The server
  // keeps the container, so the opening is tried again at the next start.
  static constexpr const char* PendingLootboxKey = "VARNOCK_PENDING_LOOTBOX";
  static constexpr const char* _zizerizGlobalLocationUID = "zizeriz";
  static constexpr int LOW_QUALITY = 1;
  static constexpr int HIGH_QUALITY = 3;

  // Currencies and counters; the setters store the value and do nothing else.
  int Money = 0;  // soft currency
  int HardCurrency = 0;
  float Food = 0;  // whole values
  float Gunpowder = 0;
  int BlueprintsCommon = 0;
  int BlueprintsUncommon = 0;
  int BlueprintsRare = 0;
  int BlueprintsEpic = 0;
  int BlueprintsLegendary = 0;
  int EnergyForTravelling = 0;
  int MaxEnergyForTravelling = 0;  // the game data's maxEnergyForTravelling, from start-up on
  int Soldiers = 0;
  int CurrentZizerizColumn = 0;
  bool WasOpenedFromPreBattle = false;
  // The battle point last chosen in the pre-battle pop-up; none until one is.
  std::shared_ptr<PointLocationData> LastLocalPointSelected;
  bool FirstBattle = true;
  // The battle scene's camera while a battle runs; none otherwise.
  engine::Ref<engine::Camera> CameraBattle;
  std::string CurrentLanguage = "ENGLISH";

  // Capacities: 0 until the shelter has loaded.
  float MaxMoneyCapacity = 0;
  float MaxFoodCapacity = 0;
  float MaxGunpowderCapacity = 0;
  // The dwellers the shelter holds: every room's capacity at its current level.
  int ZizerizDwellersCapacity() const;

  // The game data copy (a copy of the title data's, taken at start-up).
  titledata::GameData GameData;

  // Editor-provided: the market's building slots, crate settings and crate slots.
  std::vector<std::shared_ptr<SlotMarketData>> SlotsMarketData;
  std::vector<std::shared_ptr<SlotCrateSettingData>> CrateSettings;
  std::vector<std::shared_ptr<SlotCrateData>> SlotsCrateData;
  DwellerTrainingSettingsData TrainingSettings;
  int _startEnergy = 0;  // the food held before start-up
  bool _canDebug = false;
  engine::Color _durabilityColorHigh{1, 1, 1, 1};
  engine::Color _durabilityColorMedium{1, 1, 1, 1};
  engine::Color _durabilityColorLow{1, 1, 1, 1};
  std::shared_ptr<const engine::Sprite> _lootIconBackpack, _lootIconBigCrate, _lootIconMediumCrate,
      _lootIconSmallCrate;

  int _amountOfCityBattlesToUnlockDurabilityItemsConsumption = 8;
  bool _checkCrateTime = true;
  int RemainingAdsForEnergy() const { return _remainingAdsForEnergy; }
  float RemainingTimeToRefillAdsForEnergy() const { return _remainingTimeToRefillAdsForEnergy; }

  // --- properties with behaviour
  int PlayerLevel() const { return _playerLevel; }
  // Stores the level and raises GameEvents::OnPlayerLevelChanged with it.
  void SetPlayerLevel(int level);
  ScreenType CurrentScreen() const { return _currentScreen; }
  bool GameWasInitialized() const { return _gameWasInitialized; }
  bool FTUEInProgress() const { return !_ftueWasCompleted; }
  void SetFTUEWasCompleted(bool completed) { _ftueWasCompleted = completed; }
  profile::PlayerProgressData PlayerProgressData() const { return _playerProgress; }
  // The backend service created when the component woke (or handed over before); lives as
  // long as the component.
  std::shared_ptr<IBackendService> BackendService() const { return backendService_; }
  // Set by the initialisation routine; components that wait on it set it in their tests.
  void SetGameWasInitialized(bool initialized) { _gameWasInitialized = initialized; }

  // Called by the shelter once its loading is done.
  void SetCapacities(float money, float food, float gunpowder);

  // --- client-side changes: an amount of 0 does nothing; else clamp, then the event.
  void ClientSoftCurrencyChanged(int amount, bool positive);
  void ClientHardCurrencyChanged(int amount, bool positive);
  void ClientFoodChanged(int amount, bool positive);
  void ClientGunpowderChanged(int amount, bool positive);
  void SetGunpowder(float amount);

  // --- capacity checks: true when the amount would exceed the capacity.
  bool IsMoneyLimitReached(float newAmount) const;
  bool IsFoodLimitReached(float newAmount) const;
  bool IsGunpowderLimitReached(float newAmount) const;
  bool IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource, float newAmount) const;

  // --- conversions
  void GetConversionBetweenHCAndSC(int amountSC, int& totalSC, int& totalHC,
                                   std::optional<int> overrideEquivalance = std::nullopt) const;
  int GetConversionBetweenSCAndFood(int amountFood) const;
  int GetConversionHCtoFood(int amountFood) const;
  int GetConversionHCtoGunpowder(int amountGunpowder) const;
  int GetConversionBetweenHCAndEnergy(int amountEnergy) const;
  int GetEnergyAmountByAd() const { return GameData.energyAmountByAd; }

  int GetBlueprintCurrencyByType(ItemData::ItemRarity rarity) const;

  // --- slot look-ups: the first match in array order; null when none.
  SlotMarketData* GetSlotMarketDataByUID(const std::string& uid) const;
  SlotMarketData* GetSlotMarketDataByModuleUID(const std::string& moduleUID) const;
  SlotMarketData* GetSlotMarketDataByZizerizModuleTypeUID(const std::string& zizerizModuleSettingsUID) const;
  SlotCrateData* GetSlotCrateDataByType(const std::string& type) const;
  SlotCrateSettingData* GetCrateSettingsBasedOnType(const std::string& type) const;
  bool CrateTypeWasAlreadyAdded(const std::string& crateType) const;

  // --- derived values
  int CratesAvailable() const;
  int64_t GetCrateRemainingTime(const std::string& crateType) const;  // ms
  int64_t GetEnergyForTravellingFullRemainingTime() const;            // ms
  int64_t GetLongestDwellerTrainingCompletionRemainingTime(std::string& dwellerName) const;  // ms
  engine::Color GetDurabilityColorBasedOnUses(int uses) const;
  std::shared_ptr<const engine::Sprite> GetLootIcon(IconLocalPointType iconType) const;
  static bool IsValidGlobalLocationUID(const std::string& globalLocationUID);
  static int GetBarrackLevelToUnlockExplorerSlot(int slotIndex);
  int GetCurrentBarracksCapacity() const;
  // Whether a point with that uid exists in some location and has been won.
  bool BattleWasWon(const std::string& localPointUID) const;
  void SetPlayerProgressEnergyForTravellingTimestamp(int64_t now);
  // The UID of the first dweller wearing the item; "-" when none does.
  std::string GetPlayerItemEquipped(const profile::PlayerItem& playerItem) const;
  // Every dweller of the roster takes off both items.
  void CleanPlayerCharactersEquipmentData();
  void GivePlayerItem(const std::string& itemId);
  // 1 + the number of leading entries of the level table that are <= experience.
  static int PlayerLevelFromExperience(int experience, const std::vector<int>& levelTable);

  // --- training tables
  DwellerTrainingSettingsData::TrainingSetting GetTrainingSettingsData(const UnitInfoData& dweller) const;
  DwellerTrainingSettingsData::TrainingSetting GetCurrentTrainingSettingsData(const UnitInfoData& dweller) const;
  bool ExistNextTrainingSettingsData(const UnitInfoData& dweller) const;
  DwellerTrainingSettingsData::AccountSetting GetAccountTrainingSettingsData(const UnitInfoData& dweller) const;
  DwellerTrainingSettingsData::FoodSetting GetFoodTrainingSettingsData(const UnitInfoData& dweller) const;
  DwellerTrainingSettingsData::GunpowderSetting GetGunpowderTrainingSettingsData(const UnitInfoData& dweller) const;
  int GetCharacterStatBasedOnLevel(ZizerizModuleSettingData::ZizerizModuleResources resource, int currentLevel) const;
  int GetDwellerProductionPerHourByResource(const UnitInfoData& dweller,
                                            ZizerizModuleSettingData::ZizerizModuleResources resource) const;

  // --- health recovery
  float GetHealthRecoveryPerSecond() const { return static_cast<float>(GameData.dwellerHealthRecoveryAmountPerSecond); }
  float GetHealthRecoveryFrequency() const { return static_cast<float>(GameData.dwellerHealthRecoveryFrequency); }
  int GetHealthBasedOnTimeSinceStartRecovering(const UnitInfoData& dweller, int64_t nowPlayfab) const;

  // --- start-up
  // The scene's managers; the start-up runs only when the scene handed them over (a
  // component added without them is a bare model, as tests of other folders use it).
  void SetSceneManagers(std::shared_ptr<GameSceneManagers> managers);
  GameSceneManagers* SceneManagers() const { return managers_.get(); }
  // Hands over the backend service instead of creating the default one when it wakes. The
  // service reads and sets this player's values from the wake on.
  void SetBackendService(std::shared_ptr<IBackendService> service);
  // Starts the start-up sequence and returns at once.
  void StartGame();
  void SetupReleaseSlotsMarket();
  void LoadGlobalViewDistances();
  void LoadCratesConfiguration();
  void LoadPlayerCratesDataFromServer();
  void CleanCratesData();
  void LoadTrainingDataByLevel();
  void LoadPlayerLevel();
  void LoadMarketConfiguration();
  void LoadMarketProgressFromServer();
  engine::Task<void> InitializeAdsForEnergy();
  void OnNameChanged();
  void ShowDebugConsole(bool show);
  // True when no location has that uid, else only for an event location whose event is over.
  bool CurrentGoalIsEndedEvent(const std::string& globalLocationUID) const;
  // The game data's first rooms onto the shelter's slots (level, dwellers and kind); slots
  // the shelter lacks are skipped.
  void LoadFirstConfigurationOfZizerizModules();
  // Every scene character's dweller record to the server in one request. A failure is
  // reported and thrown on.
  engine::Task<void> LoadFirstDwellersAtServer();

  // The tutorial decisions the start-up takes.
  bool FTUEWasCompletedFromServerData() const;
  bool IsFirstTimePlaying() const;
  bool BarracksWereUpgradedFromServer() const;
  bool ShouldResetProfileFTUEIncompletedAfterReinstalling() const;

  // ---- the first-time tutorial
  static constexpr const char* kShowOffScene = "showoff";
  // Set in the scene: hidden, with the shelter's camera, while the intro battle plays.
  engine::Ref<engine::GameObject> _worldContent;
  engine::Ref<engine::Camera> _zizerizCamera;
  // The shelter's camera: what the shelter's taps and the canvases over dwellers see through;
  // null before the scene sets it.
  engine::Camera* ZizerizCamera() const { return _zizerizCamera.get(); }
  // The intro battle's scene over the game's; the world stays shown when it can't be loaded.
  void LoadShowOff();
  void BackFromShowOff();
  void ShowoffBattleStarted();
  void ShowoffBattleHasFinished(std::vector<CharacterBase*>& characters);
  void ShowoffDialogAccepted();
  void CheckFirstCharactersEquipmentDuringFTUE();
  // Restarts an unfinished tutorial at a step it can resume from, with the local state
  // corrected to fit it. A failure is reported and thrown again.
  void ResumeGameBasedOnFTUEState();
  FTUEStep CheckServerDataBasedOnCurrentFTUEStep(FTUEStep savedStep, FTUEStep step, bool& zizerizView,
                                                 bool& globalView, bool& internalView);
  // False only when the dweller exists and lacks its weapon or outfit.
  bool CharacterIsFullEquipped(const std::string& dwellerUID) const;
  void CheckWhatStepShouldFollowAfterFirstBattleLootIncomplete(FTUEStep savedStep);
  void CheckFTUEBattleRewards(FTUEStep step);
  void CleanLootRewardsOnFirstBattleFTUE();
  void UpdateFirstDwellersZizerizModuleBasedOnCurrentStep(FTUEStep step);
  // The room kind whose presence tells that the tutorial is over: the dining hall when the
  // tutorial ends at the gym's building slot, else the gym.
  const char* FTUECompletingRoomKind() const;
  // Completes the running tutorial once its last step is done and a room of the completing
  // kind stands in the shelter; asked whenever either may have become true (a confirmed
  // build start, the last step's completion). True when it completed it now.
  bool CheckFTUECompletion();
  // Completes the tutorial; once: a completed tutorial is not completed (nor tracked) again.
  void MarkFTUEAsCompleted();
  void FTUECompleted();
  // A backpack's recollection begun with nothing in the backpack is passed.
  void PassAnEmptyRecollection(FTUEStep step);
  void FTUEDisabled();
  void FTUEEnabled();
  FTUEStep GetCurrentFTUEStep() const;
  bool FirstBattleWasFinishedDuringFTUE() const;
  // The points of a location the server counts won; 0 without its record.
  int PointsWonAt(const std::string& locationUID) const;
  bool IsGoingToFirstBattleAtFTUE(FTUEStep savedStep, FTUEStep step) const;
  bool IsGoingToSecondBattleAtFTUE(FTUEStep savedStep, FTUEStep step) const;
  bool ShouldReorderItemsBeforeFirstEquipment() const;
  // Puts the four first-time items at the front: second suit, second knife, first suit,
  // first knife; the other items follow in their order. Throws std::invalid_argument when
  // one of the four is missing.
  void ReorderFirstTimeItems(std::vector<profile::PlayerItem>& items);
  engine::Task<void> HackCharacterItemsEquippedFirstBattle();
  DwellerData EquipDuringFTUEDweller(const std::string& dwellerUID, std::vector<profile::PlayerItem>& playerItemsToUpdate);
  std::string GetStrongClothInstanceId() const;
  std::string GetWeakClothInstanceId() const;
  bool FTUEEnabledFlag() const { return _ftueEnabled; }
  int ShowoffDialogAcceptedAmount() const { return _showoffDialogAcceptedAmount; }

  // ---- stored keys, local reset and background recovery
  // The full local reset of the player (nothing for the fixed test account): wipes the
  // player's stored keys, then, 2 s of real time later, has the server delete the profile,
  // which ends in a soft restart. When the server keeps the profile the failure is reported:
  // the fatal-error screen's way on is the restart. Never throws.
  void CleanData();
  // Deletes the player's stored keys, saves, and raises GameEvents::OnPlayerProfileWasCleaned.
  static void CleanAllPlayerPrefs();
  static void CleanPlayerPrefsByCheat();
  // The stored keys CleanAllPlayerPrefs deletes, in its order.
  static const std::vector<std::string>& PlayerKeys();
  // The battle-loot keys, in the order the battle clean-up deletes them.
  static const std::vector<std::string>& BattleLootKeys();
  // Handler of GameEvents::OnResumeFromBackground (server ms); nothing after a fatal error.
  void ResumeStateFromBackground(int64_t nowPlayfab);
  void LoadUnitsTrainingProgressFromBackground(int64_t nowPlayfab);
  void LoadDwellersHealthRecoveryFromBackground(int64_t nowPlayfab);
  engine::Task<void> LoadEnergyForTravellingAdsFromBackground(int64_t nowPlayfab);

  // ---- economy requests (handlers of the GameEvents requests; each returns at once)
  using Callback = std::function<void()>;
  void BuySCwithHC(int amountSC, int amountHC, Callback callback);
  void BuySCPackWithHC(int scEarn, int hcSpend, std::string offerId, Callback callback);
  void BuyFoodWithHC(int amountFood, int amountHC, Callback callback);
  void BuyFoodPackWithHC(int amountFood, int amountHC, std::string offerId, Callback callback);
  void BuyGunpowderWithHC(int amountGunpowder, int amountHC, Callback callback);
  void BuyGunpowderPackWithHC(int amountGunpowder, int amountHC, std::string offerId, Callback callback);
  void OpenCrate(std::string crateId);
  // A purchase, then the opening of the bought container. A container bought but not opened
  // stays stored and is opened at the next start.
  void BuyLootbox(std::string lootboxId, std::string currencyCode, int currencyCost, std::string rewardId);
  // Opens the container bought earlier whose opening did not go through (at start-up). A
  // refusal drops it; a server out of reach keeps it for the next start.
  void OpenPendingLootbox();
  // The store confirmed a hard-currency pack: the balance is read again from the server,
  // never credited from the catalog here.
  void UpdateHCAfterPurchase(int newAmountHC, std::string purchaseItemId);
  void SpeedUpTravel(std::string globalLocationUID, int duration, int cost);
  void BuyEnergyWithHardCurrency(int amount, int cost, Callback callback);
  void AccelerateCrates();
  void GetHardCurrencyFromCheat(int amount);
  void GetFoodFromCheat(float amount);
  void GetGunpowderFromCheat(float amount);
  // Called by the builder pop-up; the waiting indicator goes on every path.
  engine::Task<void> BuyConstructor(int hcCost, Callback onSuccessCallback, Callback onErrorCallback);
  void CheckUnlocksAfterUpgrade(const MarketProgressData& marketProgressData);
  void UpdateSlotDataByUID(const MarketSlotData& serverSlotData);
  SlotMarketData* GetSlotByZizerizUID(const std::string& zizerizModuleUID) const;
  void GenerateHardCurrency(int amount);
  void GetHardCurrency(int amount);
  void GenerateMoney(int amount);
  void GenerateFood(float amount);
  // Editor-set: where bought hard currency flies from.
  engine::ui::RectTransform* _startPivotForPurchaseHCAnimation = nullptr;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  // ---- inventory sync
  void InventoryOpened();
  void InventoryClosed();
  void EquipItemFromStorage(std::string itemInstanceId, std::string characterID);
  void EquipItemFromBackpack(std::string itemInstanceId, std::string characterID);
  void UnequipItemToStorage(std::string itemInstanceId, std::string characterID);
  void UnequipItemToBackpack(std::string itemInstanceId, std::string characterID);
  void SendItemFromStorageToBackpack(std::string itemInstanceId, std::string characterID);
  void SendItemFromBackpackToStorage(std::string itemInstanceId, std::string characterID);
  void SendItemFromLootableToBackpack(std::string itemInstanceId, std::string characterID, std::string lootableID);
  void BackItemToStorage(std::string itemInstanceId, std::string characterId);
  void BackItemToBackpack(std::string itemInstanceId, std::string characterId);
  void AddItemToUpdatedItems(const std::string& itemInstanceId);
  const std::vector<std::string>& UpdatedItems() const { return _updatedItems; }
  // Moved items whose save failed; they go again with the next closing.
  const std::vector<std::string>& UnsavedItems() const { return _unsavedItems; }
  static std::string Exist(const std::string& uid, const std::vector<std::string>& list);
  // The catalog ids of the owned items; an empty entry where the item is not owned.
  std::vector<std::string> GetItemDataUIDs(const std::vector<std::string>& instanceIds) const;

  // ---- repairs
  static constexpr int RepairedDurability = 5;
  void StartItemRepairs(std::string playerItemInstanceId, int scCost, int duration,
                        std::function<void(RepairWorkshopSlotData)> callback);
  void ClaimItemRepairs(std::string playerItemInstanceId, std::string repairSlotId, Callback onSuccessCallback);
  void InstantItemRepairs(std::string playerItemInstanceId, int hcCost,
                          std::function<void(std::string)> onSuccessCallback);
  void PurchaseRepairSlot(std::string repairSlotId, int hcCost, Callback callback);
  void SpeedUpRepairSlot(std::string repairSlotId, std::string playerItemInstanceId, int hcCost, Callback callback);
  void SpeedUpRepairSlotWatchAd(std::string repairSlotId, Callback callback);
  void GrantRepairTutorialItem(std::function<void(std::string)> callback);

  // ---- fighter training and health (the event handlers return at once)
  void StartDwellerTraining(UnitInfoData& dwellerData);
  // A dweller moved into a gym: the next level's duration is asked for. Completes normally
  // whatever happens.
  engine::Task<void> StartDwellerTrainingByMovement(UnitInfoData& dwellerData);
  void CompleteDwellerTraining(UnitInfoData& dwellerData);
  void RecollectDwellerTraining(UnitInfoData& dwellerData);
  // The first record with that uid; an all-empty record when none has it.
  static DwellerData GetDwellerData(const std::string& dwellerUID, const std::vector<DwellerData>& dwellers);
  // After a battle: dwellers below their initial health are healed to the next level's
  // health (plus the worn cloth's defense).
  void ResumeAllDwellersHealth();

  // ---- locations and screens
  // Unlocks on the server, one after the other, the locations the saved progress has won.
  engine::Task<void> CheckUnlockLocations();
  void EventStarted(GlobalLocationData& location);
  void UpdateGlobalLocationProgress(const GlobalLocationData& location);
  void ChangeToZizerizView();
  void ChangeToGlobalView();
  void EnterGlobalLocation(std::string globalLocationUID);
  void ExitInternalView();
  // ---- battles (the event handlers return at once)
  // Fog distances given back to the scene after a battle.
  float _fogStartDistance = 75;
  float _fogEndDistance = 160;
  // The point becomes the one fought, the screen the battle's; its food is paid on the server.
  void GoToBattle(PointLocationData& point);
  // Books the battle on the server in one request and applies the totals it answers; a win
  // then asks for the point's reward items. A battle the server did not book reloads the
  // player's state from the server (a soft restart).
  void BattleEnd(bool won);
  void BackFromBattle(PointLocationData& point, bool won);
  void UnlockSoldier();
  // Every reward-item grant still owed (cut short by a stop or a failure) is asked for again
  // (at start-up).
  void CheckLastBattleRewardItemsGranted();
  // Stores the five amounts and raises OnBlueprintCurrencyChanged once, unless none changed.
  void UpdatePlayerBlueprintCurrencies(const profile::Blueprints& blueprints);
  // What a win at the point pays, capped by the free room of food, soft currency and
  // gunpowder. A lootbox point draws its amounts (food, SC, HC, gunpowder, then blueprints)
  // and keeps them on the point for the result screens.
  void GetResourceBattleRewards(PointLocationData& point, int& food, int& sc, int& hc, int& gunpowder,
                                profile::Blueprints& blueprints) const;
  std::vector<DwellerData> GetRescuedDwellersAsRewardFromBattle(const PointLocationData& point) const;
  // Items wear only past the first city battles.
  bool CanItemDurabilityBeUpdated() const;
  // The grants add the point's uid to the owed ones before asking and take it off only once
  // the server gave the items, so a stop or a failure in between asks again at the next start.
  void GrantRewardItemsFromBattle(const PointLocationData& point);
  void GrantLootboxRewardItemsFromBattle(const PointLocationData& point);
  // Deletes the battle-loot keys and the battle's outcome (not saved here).
  static void CleanLootDataFromBattle();
  void TransitionToZizerizView(bool wonBattle);
  void ReturnToLocationMap();
  void ReturnToWorldMap();
  void CarryTutorialLoot(const std::vector<PlayerItemReward>& items);
  // Moves a stored item into the backpack, saved with the next closing of the inventory;
  // false when it is not in storage or the backpack is full.
  bool CarryToBackpack(const std::string& instanceId);
  // Every dweller of the roster marked dead in the squad is alive again.
  void MarkDwellersAsAlive();
  // The ids joined with ","; empty for none.
  static std::string GetItemsFromLootAsString(const std::vector<std::string>& ids);
  // Whether the stored battle loot still holds items, or food, soft or hard currency.
  static bool CheckLastWonBattleLootItems();
  static bool CheckLastWonBattleLootRewards();
  // The stored survivors that have no scene character (yet).
  std::vector<std::string> CheckLastWonBattleSurvivors() const;
  // The points whose reward items are still owed, in the order won.
  static std::vector<std::string> PendingBattleRewardGrants();

  // Hands over the progress copy (the start routine copies the cached one).
  void SetPlayerProgressData(profile::PlayerProgressData progress) { _playerProgress = std::move(progress); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The values its backend service reads and sets.
  int CurrentPlayerLevel() const override { return _playerLevel; }
  void SetSoftCurrency(int amount) override { Money = amount; }
  void SetHardCurrency(int amount) override { HardCurrency = amount; }
  profile::Blueprints CurrentBlueprints() const override {
    return {BlueprintsCommon, BlueprintsUncommon, BlueprintsRare, BlueprintsEpic, BlueprintsLegendary};
  }

  engine::Routine ResetPlayerFromDevice();
  engine::Routine ShowHCAnimationAfterPurchase(engine::Task<std::string> balances);
  void ShowHCAnimationToHUD();
  engine::Task<void> SendInventory(bool waiting);
  engine::Task<void> EndBattle(bool won);
  // One request for a point's reward items, for a grant stored already; false when the
  // point has none to ask for.
  bool AskForRewardItems(const PointLocationData& point);
  bool AskForLootboxRewardItems(const PointLocationData& point);

  engine::Routine StartRoutine();
  engine::Routine PassTheRecollection();
  engine::Task<void> StartGameSequence();
  engine::Routine InitializeGame(bool firstTime);
  void GetSoftCurrencyByCheat(int amount);
  engine::Task<void> CheatSoftCurrency(int amount);
  void GameError(ErrorManager::GameException exception);
  void Subscribe(bool add);
  // The progress copy's tutorial index.
  int ProfileTutorialIndex() const;
  void FTUEApplyStep();
  UnitInfoData* FindDweller(const std::string& uid) const;
  std::string ClothInstanceId(bool strongest) const;

  profile::PlayerProgressData _playerProgress;
  int _playerLevel = 1;
  int _remainingAdsForEnergy = 0;
  float _remainingTimeToRefillAdsForEnergy = 0;
  ScreenType _currentScreen = ScreenType::NONE;
  bool _gameWasInitialized = false;
  bool _ftueWasCompleted = false;
  bool _ftueEnabled = true;
  bool _gameError = false;
  int _showoffDialogAcceptedAmount = 0;
  std::vector<std::string> _allDwellerUIDs;
  std::vector<std::string> _updatedItems;
  std::vector<std::string> _unsavedItems;
  bool _debugConsoleVisible = false;
  std::shared_ptr<GameSceneManagers> managers_;
  std::shared_ptr<IBackendService> backendService_;
  bool servesBackend_ = false;  // handed to backendService_, from the wake to the destruction
};

}  // namespace burrow
