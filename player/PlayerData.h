#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Singleton.h"
#include "core/signin/ProfileRecords.h"
#include "core/signin/TitleDataRecordsGame.h"
#include "dwellers/DwellerTrainingSettingsData.h"
#include "dwellers/UnitInfoData.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "items/ItemData.h"
#include "market/SlotData.h"
#include "zizeriz/ZizerizModuleSettingData.h"

namespace burrow {

class GameSceneManagers;
class IBackendService;

// The local model of the player's state in the game scene: currencies, capacities, copies
// of the server's progress and game data, market and crate slots, training tables, screen
// and tutorial flags. It also brings the game scene up (its start-up sequence).
class PlayerData : public Singleton<PlayerData> {
 public:
  // The screen the player is on.
  enum class ScreenType : int32_t {
    NONE = 0,
    ZIZERIZ = 1,
    GLOBAL_VIEW = 2,
    INTERNAL_VIEW = 3,
    BATTLE = 4,
  };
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

  // Set once the player has equipped a first assault weapon after the tutorial.
  static constexpr const char* FirstAssaultEquipmentKey = "VARNOCK_FIRST_ASSAULT_EQUIPMENT";
  static constexpr const char* PlayerUserIdKey = "VARNOCK_PLAYER_USER_ID";
  static constexpr const char* CurrentGlobalLocationKey = "VARNOCK_CURRENT_GLOBAL_LOCATION_UID";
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
  bool FirstBattle = true;
  std::string CurrentLanguage = "ENGLISH";

  // Capacities: 0 until the shelter has loaded.
  float MaxMoneyCapacity = 0;
  float MaxFoodCapacity = 0;
  float MaxGunpowderCapacity = 0;
  static constexpr int ZizerizDwellersCapacity = 15;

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
  // Hands over the backend service instead of creating the default one when it wakes.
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
  bool CurrentGoalIsEndedEvent(const std::string& globalLocationUID) const;

  // The tutorial decisions the start-up takes.
  bool FTUEWasCompletedFromServerData() const;
  bool IsFirstTimePlaying() const;
  bool BarracksWereUpgradedFromServer() const;
  bool ShouldResetProfileFTUEIncompletedAfterReinstalling() const;

  // The full local reset of the player: wipes the player's stored keys, then the device
  // reset ends, 2 s of real time later, in a soft restart. The waiting indicator stays up
  // until then. Never throws.
  void CleanData();
  // Deletes the player's stored keys and saves.
  static void CleanAllPlayerPrefs();

  // The stored keys the local reset deletes.
  static const std::vector<std::string>& PlayerKeys();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ResetPlayerFromDevice();
  engine::Routine StartRoutine();
  engine::Task<void> StartGameSequence();
  engine::Routine InitializeGame(bool firstTime);
  void LoadShowOff();
  void ResumeGameBasedOnFTUEState();
  void CheckFirstCharactersEquipmentDuringFTUE();
  void CheckLastBattleRewardItemsGranted();
  void CheckUnlockLocations();
  void GetSoftCurrencyByCheat(int amount);
  engine::Task<void> CheatSoftCurrency(int amount);
  void GameError(ErrorManager::GameException exception);
  void Subscribe(bool add);
  // The progress copy's tutorial index.
  int ProfileTutorialIndex() const;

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
  bool _debugConsoleVisible = false;
  std::shared_ptr<GameSceneManagers> managers_;
  std::shared_ptr<IBackendService> backendService_;
};

}  // namespace burrow
