#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/PlayerCrateRewardData.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "core/CConstants.h"
#include "core/ErrorManager.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class RectTransform;
}

namespace burrow {

// Scene components.
class CharacterBase;
class ExplorerInformation;
class Lootable;
class MapGlobalLocation;
class PlayerData;

// Records owned by other components, passed by reference.
struct CrateData;
struct DestroyedItemsData;
struct DwellerMoodData;
struct GlobalLocationData;
struct ItemData;
struct MissionChapterDataProgress;
struct MissionDataProgress;
struct PointLocationData;
struct RepairWorkshopSlotData;
struct SlotCrateData;
struct SlotMarketData;
struct UnitInfoData;
struct ZizerizModuleData;

// Wire records of the cloud functions.
struct PlayerCrateData;
struct PlayerItem;
struct PlayerItemReward;

namespace titledata {
struct LootboxData;
}

// The game's event hub: components tell each other facts and ask each other to act through
// these events without holding references to each other. Grouped by feature; the handler
// lists live as long as the process.
//
// How arguments travel:
// - Plain values, enumerations, 2D/3D vectors, sprites and easings by value, as are the small
//   records ErrorManager::GameException, PlayerCrateRewardData and titledata::LootboxData.
// - Records and components of other owners by reference: a handler works on the owner's
//   live object, and what it changes the raiser sees once the raise returns.
// - Arrays and lists alike as a reference to the raiser's std::vector. Its elements are
//   values for texts and wire records (std::vector<PlayerItem>&) and pointers to the owners'
//   live objects for records and components (std::vector<UnitInfoData*>&). The one map
//   travels the same way, as a reference to the raiser's std::map.
// - Screen rectangles as engine::ui::RectTransform&; sprites as engine::ui::SpriteRef, which
//   may be null (no picture).
// - Callbacks as std::function with their own arguments, which follow the same rules; an
//   empty one means "no callback" and handlers skip it. A raise without handlers calls none.
// - Times: (ms) is a server time, milliseconds since 1970 UTC; (s) is a duration in seconds.
struct GameEvents {
  GameEvents() = delete;

  using Callback = std::function<void()>;

  // ---- start-up, restart, waiting and errors
  // Wipe the locally saved state (preferences, map, rooms, characters, player data).
  static engine::Event<> CleanAllData;
  static engine::Event<PlayerData&> StartGame;
  static engine::Event<> OnInitialized;
  static engine::Event<> OnHideFirstLoading;
  static engine::Event<std::string> OnShowError;
  static engine::Event<> OnPlayerProfileWasCleaned;
  static engine::Event<bool> OnDebugConsoleVisible;
  static engine::Event<> OnRestartGame;
  // Bracket every blocking server call (the waiting spinner).
  static engine::Event<> OnStartWaiting;
  static engine::Event<> OnEndWaiting;
  // Server time (ms) of the return.
  static engine::Event<int64_t> OnResumeFromBackground;
  static engine::Event<> OnGameWasSentToBackground;
  static engine::Event<std::string> OnBackendError;
  static engine::Event<> OnErrorPlayerProfileCleanData;
  static engine::Event<std::string> OnErrorAtInitialization;
  // Every fatal error report goes here; the error manager handles the first one.
  static engine::Event<ErrorManager::GameException> OnThrowException;
  static engine::Event<ErrorManager::GameException> OnErrorManagerShowError;
  static engine::Event<> OnPlayfabError;
  // declared, nothing raises or handles it
  static engine::Event<> OnResetProfile;

  // ---- first-time tutorial, help messages and show-off
  static engine::Event<> FirstGoldBlockUnlocked;
  static engine::Event<> FirstTrainBlockUnlocked;
  static engine::Event<> MoveFromTrainingToArmyFirstTime;
  static engine::Event<> OnFTUEStepWasCompleted;
  static engine::Event<> HelpMessageOpened;
  static engine::Event<> HelpMessageClosed;
  static engine::Event<> OnFTUEDisabled;
  static engine::Event<> OnFTUEEnabled;
  static engine::Event<> OnCloseDialogFromOutside;
  static engine::Event<> OnResumeFTUEOpenInventory;
  static engine::Event<> OnResumeFTUEZizerizRotation;
  static engine::Event<GlobalLocationData&> OnResumeFTUEShowFirstLocation;
  static engine::Event<GlobalLocationData&> OnResumeFTUEShowFirstEventLocation;
  static engine::Event<> OnFirstTimeCollectResourcesFromBackpack;
  static engine::Event<> OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon;
  static engine::Event<std::vector<CharacterBase*>&> OnShowoffBattleEnds;
  static engine::Event<> OnShowoffGoBackToZizeriz;
  static engine::Event<> OnShowoffExplorersDied;
  static engine::Event<> OnStartGameFromShowOff;
  static engine::Event<> OnShowOffStarts;
  static engine::Event<> OnShowoffBattleStarts;
  static engine::Event<> OnShowOffFirstDialogAccepted;
  static engine::Event<> OnShowOffSecondDialogAccepted;
  static engine::Event<> OpenInventoryFirstTime;
  static engine::Event<> GoToWorldViewFirstTime;
  static engine::Event<> FirstItemEquiped;
  static engine::Event<> FirstLootableOpened;
  static engine::Event<> OnFTUEStarted;
  // The tutorial's input blocker.
  static engine::Event<> OnFTUEBlockerActive;
  static engine::Event<> OnFTUEBlockerDeactive;
  static engine::Event<> CrateContainerOpened;
  static engine::Event<> CrateContainerClosed;
  // declared, nothing raises or handles them
  static engine::Event<> OpenCratesContainerFirstTime;
  static engine::Event<> OpenFirstCrate;
  static engine::Event<> FirstWonBattle;
  static engine::Event<> FirstLostBattle;
  static engine::Event<> FirstScoutGoalReached;
  static engine::Event<> FirstFinishedBattle;
  static engine::Event<> FirstTimeInventoryOpenedAtZizerizWithItemsOnBackpack;
  static engine::Event<> OnOpenDialog;
  static engine::Event<> OnCloseDialog;
  static engine::Event<> OnResumeFTUEShowGlobalView;
  static engine::Event<std::string> OnResumeFTUEShowInternalView;

  // ---- views, camera and shelter rotation
  static engine::Event<> OnGlobalView;
  static engine::Event<> OnZizerizView;
  static engine::Event<ScreenType> OnScreenHasChanged;
  // Toggle between the shelter view and the world view.
  static engine::Event<> OnChangeGameView;
  static engine::Event<> OnBackFromInternalView;
  static engine::Event<> OnSelectZizerizViewButton;
  static engine::Event<> OnSelectGlobalViewButton;
  // Location uid.
  static engine::Event<std::string> EnterGlobalLocation;
  static engine::Event<> ExitGlobalLocation;
  static engine::Event<> OnEnterZizerizFromGlobalLocation;
  static engine::Event<> OnStartZizerizRotation;
  static engine::Event<> OnEndZizerizRotation;
  // Shelter face (column) to rotate to.
  static engine::Event<int> OnRotateZizerizToColumn;
  static engine::Event<ZizerizModuleData&> OnMoveCameraToZizerizModule;
  // True opens every face of the shelter; false limits it to two faces and 8 room slots.
  static engine::Event<bool> OnEnableAllZizerizFaces;
  static engine::Event<> OnMoveCameraToCurrentLocation;
  static engine::Event<> OnShowZizerizViewFromInternalMap;
  // True rotates toward the left, false toward the right.
  static engine::Event<bool> OnRotateZizerizFromIndicators;
  // Face (column), called back once the rotation is done.
  static engine::Event<int, Callback> OnRotateZizerizToColumnWithCallback;

  // ---- currencies, capacities and purchase requests
  // Developer cheats.
  static engine::Event<int> GenerateGold;
  static engine::Event<int> OnGetHardCurrencyFromCheat;
  static engine::Event<float> OnGenerateFood;
  static engine::Event<float> OnGenerateGunpowder;

  static engine::Event<> OnHardCurrencyHasChanged;
  static engine::Event<> OnSoftCurrencyHasChanged;
  static engine::Event<> OnFoodHasChanged;
  static engine::Event<> OnGunpowderHasChanged;
  static engine::Event<> OnBlueprintCurrencyChanged;
  // New hard-currency balance, product id of the store purchase.
  static engine::Event<int, std::string> OnHCWasUpdatedAfterPurchase;
  static engine::Event<int> OnPlayerLevelChanged;

  // The new maximum.
  static engine::Event<int> OnMaxFoodCapacityChanged;
  static engine::Event<int> OnMaxSoftCurrencyCapacityChanged;
  static engine::Event<int> OnMaxGunpowderCapacityChanged;
  // Item storage capacity.
  static engine::Event<int> OnMaxStorageCapacityChanged;
  // A purchase would exceed this resource's capacity.
  static engine::Event<ZizerizModuleSettingData::ZizerizModuleResources> OnMaxCapacityWillBeSurpased;
  static engine::Event<> OnBuyResourceMaxCapacity;

  // Missing soft currency, hard-currency price; called back to go on with the upgrade.
  static engine::Event<int, int, Callback> OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule;
  // Missing soft currency, hard-currency price; called back after the purchase.
  static engine::Event<int, int, Callback> OnSoftCurrencyIsNotEnoughToBuyAtMarket;
  // Gunpowder needed.
  static engine::Event<float> OnGunpowderNotEnough;
  static engine::Event<> OnErrorHardCurrencyNotEnough;
  static engine::Event<> OnErrorSoftCurrencyNotEnough;

  // Requests to the player data: amount, hard-currency price[, offer id], called back on success.
  static engine::Event<int, int, Callback> OnBuyFoodWithHardCurrency;
  static engine::Event<int, int, std::string, Callback> OnBuyFoodPackWithHardCurrency;
  static engine::Event<int, int, Callback> OnBuyGunpowderWithHardCurrency;
  static engine::Event<int, int, std::string, Callback> OnBuyGunpowderPackWithHardCurrency;
  static engine::Event<int, int, Callback> OnBuySoftCurrencyWithHardCurrency;
  static engine::Event<int, int, std::string, Callback> OnBuySoftCurrencyPackWithHardCurrency;

  // declared, nothing raises or handles them
  static engine::Event<float> OnConsumeFood;
  static engine::Event<int> OnStartGeneratingFood;
  static engine::Event<int, int> OnBuyFoodWithSoftCurrency;

  // ---- resource fly animations
  // Start rectangle, destination counter, icon, duration (s), easing, called back at the end,
  // start is a world-space element (converted to the screen), icon size.
  static engine::Event<engine::ui::RectTransform&, TypePivotAnimationDestination, engine::ui::SpriteRef, float,
                       engine::Ease, Callback, bool, engine::Vector2>
      OnStartResourceAnimationWithPivotDestination;
  // Start, end, icon, duration (s), easing, called back at the end.
  static engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::SpriteRef, float,
                       engine::Ease, Callback>
      OnStartResourceAnimation;
  static engine::Event<TypePivotAnimationDestination, TypePivotAnimationDestination, engine::ui::SpriteRef,
                       float, engine::Ease, Callback>
      OnStartResourceAnimationWithPivots;
  // The HUD's counters as targets: food, soft currency, hard currency, travel energy,
  // gunpowder, dweller mood.
  static engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&,
                       engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&>
      OnInitializedGameHUD;
  // The backpack's counters as targets: food, soft currency, hard currency.
  static engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&>
      OnInitializedBackpack;

  // ---- zizeriz rooms
  static engine::Event<> OnHideTeamScoutingWarningAtBarracks;
  static engine::Event<ZizerizModuleData&> OnSelectZizerizModule;
  static engine::Event<> OnDeselectZizerizModule;
  // The selection panel's choice; the power-up and crafting tutorials follow it.
  static engine::Event<ZizerizModuleData&> OnZizerizModuleSelected;
  static engine::Event<> OnZizerizModuleDeselected;
  // Room, soft-currency cost of the timed upgrade.
  static engine::Event<ZizerizModuleData&, int> OnZizerizModuleRegularUpgrade;
  static engine::Event<ZizerizModuleData&> OnZizerizModuleRegularUpgradeCompleted;
  // Room, hard-currency cost.
  static engine::Event<ZizerizModuleData&, int> OnZizerizModuleInstantUpgrade;
  static engine::Event<ZizerizModuleData&, int> OnZizerizModuleSpeedUpUpgrade;
  static engine::Event<ZizerizModuleData&> OnZizerizModuleBuildingCompleted;
  static engine::Event<ZizerizModuleData&> OnZizerizModuleStartBuilding;
  // The server confirmed the start.
  static engine::Event<ZizerizModuleData&> OnZizerizModuleStartBuildingDone;
  static engine::Event<> OnZizerizModuleStartUpgradingDone;
  // Room uid, resource, amount collected.
  static engine::Event<std::string, ZizerizModuleSettingData::ZizerizModuleResources, float>
      ZizerizModuleRecollection;
  // Collecting refused: the resource's capacity is full.
  static engine::Event<ZizerizModuleData&> OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum;
  static engine::Event<ZizerizModuleData&>
      OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist;
  static engine::Event<ZizerizModuleData&>
      OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel;
  // All constructors are busy.
  static engine::Event<> OnTryBuildingWhenOtherModuleIsUnderConstruction;
  static engine::Event<> OnTryUpgradingWhenOtherModuleIsUnderConstruction;
  static engine::Event<> OnErrorNotPassLevelUpRequirements;
  // Mission guide requests.
  static engine::Event<ZizerizModuleData&> OnAskForZizerizModuleUpgradeAssistance;
  // Room kind (settings) uid.
  static engine::Event<std::string> OnAskForBuildingRoomAssistance;
  static engine::Event<ZizerizModuleData&> OnAskForTrainingAssistance;
  static engine::Event<CharacterBase&> MoveFromTrainingToArmy;
  // At load: room, remaining time (s) of its construction or upgrade.
  static engine::Event<ZizerizModuleData&, int64_t> OnResumeZizerizModuleBuildingAfterLoading;
  static engine::Event<ZizerizModuleData&> OnCompleteZizerizModuleBuildingAfterLoading;
  // Room uid.
  static engine::Event<std::string> OnShowZizerizModuleUpgradeVFX;
  // declared, nothing raises or handles them
  static engine::Event<ZizerizModuleData&> OnZizerizModuleShowInfo;
  static engine::Event<> OnZizerizSpeedUpOptionSelected;
  static engine::Event<> OnZizerizCloseOptionSelected;

  // ---- dwellers, training, moods and revival
  // The string arguments are dweller and room uids.
  static engine::Event<std::string> OnDwellerWasRevived;
  // Dweller, from room, to room.
  static engine::Event<std::string, std::string, std::string> MoveDwellerFromOneModuleToAnother;
  static engine::Event<std::string> OnSelectedCharacterForShowingInventory;
  // Dweller, its current room.
  static engine::Event<std::string, std::string> OnSelectedCharacterForMovement;
  static engine::Event<UnitInfoData&> OnTryingMoveTrainingDweller;
  static engine::Event<UnitInfoData&> OnTryingMoveAccountTrainingDweller;
  static engine::Event<UnitInfoData&> OnCancelDwellerMovement;
  static engine::Event<ZizerizModuleData&> OnErrorModuleDwellerMovementAtMaxCapacity;
  static engine::Event<UnitInfoData&> OnStartDwellerTraining;
  static engine::Event<UnitInfoData&> OnCompleteDwellerTraining;
  static engine::Event<UnitInfoData&> OnRecollectTrainingCompleted;
  static engine::Event<std::string> OnSpeedUpDwellerTraining;
  static engine::Event<std::string> OnCollectTrainingCompleted;
  // At load: dweller, remaining training time (s, rounded up).
  static engine::Event<UnitInfoData&, int> OnResumeDwellerTraining;
  static engine::Event<UnitInfoData&> OnResumeDwellerTrainingCompleted;
  static engine::Event<UnitInfoData&> OnResumeDwellerWorking;
  static engine::Event<UnitInfoData&, ZizerizModuleSettingData::ZizerizModuleResources> OnCharacterStartWorking;
  static engine::Event<UnitInfoData&> OnCharacterStopWorking;
  // Dweller, old room, new room.
  static engine::Event<UnitInfoData&, std::string, std::string> OnCharacterAnimationExitModule;
  static engine::Event<UnitInfoData&> OnCharacterAnimationEnterModule;
  static engine::Event<UnitInfoData&> OnCancelCharacterSelection;
  static engine::Event<> OnDwellersAmountHasChanged;
  static engine::Event<> OnBarracksDwellersHasChanged;
  static engine::Event<> UnlockSoldier;
  static engine::Event<std::vector<CharacterBase*>&> OnPlayerCharactersWereInitialized;
  static engine::Event<UnitInfoData&> OnDwellerHealthRecoveringCompleted;
  static engine::Event<std::vector<UnitInfoData*>&> OnNewRescuedUnitsAreAtZizeriz;
  static engine::Event<DwellerMoodData&> OnShowDwellerMood;
  static engine::Event<std::string> OnCollectDwellerMood;
  static engine::Event<std::string> OnReviveDweller;
  static engine::Event<> OnReviveUnitsAfterLosingBattle;
  static engine::Event<UnitInfoData&> OnDwellerDeadOnBattle;
  // Dweller, old room, new room.
  static engine::Event<std::string, std::string, std::string> OnMoveDeadDwellerBetweenModulesAfterBattle;
  static engine::Event<std::string> DeadDwellerBackToZizerizAfterBattle;
  // declared, nothing raises or handles them
  static engine::Event<> OnReviveUnitsWhenBackZizeriz;
  static engine::Event<std::string> OnConfirmReviveDweller;
  static engine::Event<UnitInfoData&> AddExplorer;
  static engine::Event<UnitInfoData&> RemoveExplorer;
  static engine::Event<UnitInfoData&> OnCancelDwellerTraining;
  static engine::Event<UnitInfoData&> OnCharacterStartOutsideZizeriz;
  static engine::Event<std::vector<UnitInfoData*>&> OnNewUnitsBattleReward;

  // ---- items, inventory and drops
  static engine::Event<> OnFighterAttributeNotAllowed;
  static engine::Event<UnitInfoData&> OnSelectedExploringTeamAtGlobalView;
  static engine::Event<> OnOpenWarehouse;
  // Item instance ids to drop, called back on confirmation with the ids and whether
  // blueprints are granted, called back on cancel.
  static engine::Event<std::vector<std::string>&, std::function<void(std::vector<std::string>&, bool)>, Callback>
      OnTryingDropItem;
  // Item instance id.
  static engine::Event<std::string> OnDropItem;
  static engine::Event<std::string> OnDropItemFromBackpack;
  static engine::Event<> OnBackpackIsFull;
  static engine::Event<> OnCancelLooting;
  static engine::Event<ItemData&, UnitInfoData&> OnErrorTryingEquipItemByLevelRequired;
  static engine::Event<> OnErrorTryingEquipItemInRepairWorkshop;
  static engine::Event<> OnErrorTryingDropItemInRepairWorkshop;
  // declared, nothing raises or handles them
  static engine::Event<> OnCancelLootingFromBattleBack;
  static engine::Event<> OnLootIncompleteWarning;

  // ---- crates and lootboxes
  static engine::Event<> OnCloseOpenCratePopupFromOutside;
  // Requests to the player data: open this crate id; buy a lootbox (lootbox id, currency
  // code, price, reward id).
  static engine::Event<std::string> OnOpenCrate;
  static engine::Event<std::string, std::string, int, std::string> OnBuyLootbox;
  static engine::Event<SlotCrateData&> OnWatchedCrateAd;
  static engine::Event<PlayerCrateRewardData, std::vector<PlayerItem>&> OnCrateWasOpenedByPlayer;
  static engine::Event<std::vector<PlayerItem>&> OnNewPlayerItemsFromCrate;
  static engine::Event<std::vector<PlayerItem>&> OnNewPlayerItemsFromLootbox;
  // Crate type.
  static engine::Event<std::string> OnGenerateNewCrateAtMarket;
  static engine::Event<> OnAccelerateRegularCrateToBeOpened;
  static engine::Event<> OnAccelerateAdsCrateToBeOpened;
  static engine::Event<SlotCrateData&> OnEnabledCrateToBeOpened;
  static engine::Event<> OnStorageCapacityNotEnoughForCrateOpening;
  // Crate id, the resource that would overflow, called back on accept, on refusal.
  static engine::Event<std::string, ZizerizModuleSettingData::ZizerizModuleResources, Callback, Callback>
      OnResourceCapacityNotEnoughForCrateOpening;
  static engine::Event<SlotCrateData&> OnViewCrateInfo;
  static engine::Event<titledata::LootboxData> OnViewLootboxInfo;
  // declared, nothing raises or handles them
  static engine::Event<CrateData&> BattleCrateReward;
  static engine::Event<CrateData&> UnlockCrate;
  static engine::Event<int> CrateGoldReward;
  static engine::Event<PlayerCrateData&> OnUpdateNewCrateAtMarket;
  static engine::Event<std::string, std::string> OnOpenLootbox;

  // ---- repair workshop
  static engine::Event<> OnRepairWorkshopUpdated;
  // Requests to the player data; item instance ids, repair slot ids and hard-currency costs.
  // Item, soft-currency cost, duration (s), called back with the occupied slot.
  static engine::Event<std::string, int, int, std::function<void(RepairWorkshopSlotData)>>
      OnStartItemRepair;
  // Item, slot, called back on success.
  static engine::Event<std::string, std::string, Callback> OnClaimRepairedItem;
  // Item, cost, called back on success with the repaired item's instance id.
  static engine::Event<std::string, int, std::function<void(std::string)>> OnStartInstantItemRepair;
  // Slot, cost.
  static engine::Event<std::string, int, Callback> OnPurchaseRepairSlot;
  // Slot, item, cost.
  static engine::Event<std::string, std::string, int, Callback> OnSpeedUpRepairSlot;
  // Slot; after a rewarded advertisement.
  static engine::Event<std::string, Callback> OnStartSpeedUpRepairSlotWatchAd;
  static engine::Event<> OnFinishSpeedUpRepairSlotWatchAd;
  // Called back with the granted item's instance id.
  static engine::Event<std::function<void(std::string)>> OnGrantRepairTutorialItem;
  // Item instance id.
  static engine::Event<std::string> OnTryRepairSelectedItem;
  static engine::Event<std::string> OnItemRepairCompleted;

  // ---- battle
  static engine::Event<PointLocationData&> OnOpenPreBattleDetails;
  static engine::Event<PointLocationData&> OpenPreBattlePopupAfterClosingInventory;
  static engine::Event<> OnPreBattleCancel;
  // Pre-battle warnings.
  static engine::Event<> OnPreBattleUnequippedWarning;
  static engine::Event<> OnPreBattleIncompleteTeamWarning;
  // Instance ids of the items that will break, the explorer's card.
  static engine::Event<std::vector<std::string>&, ExplorerInformation&> OnPreBattleEquipmentWillBreakWarning;
  static engine::Event<PointLocationData&> OnNeedFirstAssaultEquipmentBeforeBattle;
  // Food missing.
  static engine::Event<float> OnFoodIsNotEnoughForBattle;
  static engine::Event<PointLocationData&> OnStorageCapacityNotEnoughForBattleReward;
  static engine::Event<PointLocationData&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForBattleReward;
  static engine::Event<> OnGoToBattleFromWarning;
  static engine::Event<PointLocationData&> OnSelectLocalPoint;
  static engine::Event<PointLocationData&> GoToBattle;
  static engine::Event<> OnShowLoadingBattle;
  static engine::Event<> OnLoadingBattleHasFinished;
  // Battle time (s).
  static engine::Event<int> OnBattleWillStart;
  static engine::Event<int> OnBattleStart;
  static engine::Event<> OnBattleTimesUp;
  static engine::Event<> UnitDiesOnBattle;
  static engine::Event<Lootable&> OpenLootable;
  static engine::Event<bool> BattleEnd;
  static engine::Event<PointLocationData&, bool> BackFromBattle;
  static engine::Event<DestroyedItemsData&> OnDestroyedItemsAfterBattle;
  // Per explorer uid, the templates of its items that wore out.
  static engine::Event<std::map<std::string, std::vector<ItemData*>>&> OnDestroyExplorersItems;
  static engine::Event<> OnUnitsAtBattleWereUpdated;
  static engine::Event<> ExploringTeamWasDefeated;
  static engine::Event<> OnBattleWinPopupWasClosed;
  static engine::Event<> OnNotifyDeadDwellersOnBattle;
  static engine::Event<> OnItemWasBrokenAfterBattle;
  static engine::Event<> OnIncompleteLootFromWonBattle;
  static engine::Event<> OnOpenIncompleteLoot;
  static engine::Event<> OnLootIncompleteWarningFromBattleBack;
  static engine::Event<> OnClaimLootRewards;
  static engine::Event<> OnBackFromBattleFromInventory;
  static engine::Event<> OnGoingOutsideZizerizEquipmentWarning;
  // Developer cheats.
  static engine::Event<> OnCheatWinBattle;
  static engine::Event<> OnCheatTieBattle;
  static engine::Event<> OnCheatLoseBattle;
  // declared, nothing raises or handles them
  static engine::Event<CConstants::IconsType, int> OnGetResourceFromLoot;
  static engine::Event<> OnIncompleteLootFinished;

  // ---- world map, locations and missions
  static engine::Event<> OnTryToAttackLocalPointLocked;
  static engine::Event<> OnLoadingInternalViewHasFinished;
  static engine::Event<MapGlobalLocation&> OnLoadMapGlobalLocation;
  static engine::Event<GlobalLocationData&> OnSelectedGlobalLocationLocked;
  static engine::Event<GlobalLocationData&> OnNewGlobalLocationUnlocked;
  static engine::Event<GlobalLocationData&> OnMissingGlobalLocationUnlocked;
  static engine::Event<GlobalLocationData&> OnGlobalLocationUnlocked;
  // Location uid.
  static engine::Event<std::string> OnGlobalLocationMainPathCompleted;
  static engine::Event<> AllBattlesCompleted;
  static engine::Event<> OnStorageCapacityNotEnoughForClaimMissionReward;
  static engine::Event<> OnStorageCapacityNotEnoughForClaimChapterReward;
  static engine::Event<MissionDataProgress&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForClaimMissionReward;
  static engine::Event<MissionChapterDataProgress&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForClaimChapterReward;
  // The mission indicator found no timed event with battles left (MissionsManager's).
  static engine::Event<> OnNoEventsForMissionAssistance;
  // A story dialog opened / closed with its id (DialogSystem's; the tutorial's hand
  // indicators below the world follow them).
  static engine::Event<> OnStoryDialogOpen;
  static engine::Event<std::string> OnStoryDialogClose;
  // declared, nothing raises or handles it
  static engine::Event<> OnInternalMapWillBeDestroyed;

  // ---- exploration, travel energy and backpacks
  static engine::Event<> OnExplorerTeamEmpty;
  // Location uid, cost, duration (s), distance, goal point.
  static engine::Event<std::string, int, int, float, engine::Vector3> OnStartScouting;
  // Area uid, name, distance, regular time, boosted time, boost cost, target point, related
  // scene, preview.
  static engine::Event<std::string, std::string, float, float, float, float, engine::Vector3, std::string,
                       engine::ui::SpriteRef>
      ScoutingAreaSelected;
  // Area uid.
  static engine::Event<std::string> Scout;
  static engine::Event<> ScoutGoalReached;
  static engine::Event<> OnBackToZizeriz;
  // Location uid, boosted time (s), cost.
  static engine::Event<std::string, int, int> OnSpeedUpTravel;
  static engine::Event<> OnSpeedUpTravelWasNotUsed;
  // Location uid, goal location uid, total travel time, current travel time, progress, boosted.
  static engine::Event<std::string, std::string, int, int, float, bool> OnStartTravelBasedOnCurrentProgress;
  // Location uid, goal location uid, total travel time, current travel time, progress.
  static engine::Event<std::string, std::string, int, int, float> OnResumeTravelBasedOnCurrentProgress;
  // Location uid.
  static engine::Event<std::string> OnGlobalLocationEnableForExploration;
  static engine::Event<std::string> OnCancelCurrentWalkTravel;
  // Regeneration time (s).
  static engine::Event<int> OnStartGeneratingEnergyForTravelling;
  static engine::Event<> OnEnergyForTravellingHasChanged;
  // Request to the player data: amount, hard-currency cost, called back on success.
  static engine::Event<int, int, Callback> OnBuyEnergyForTravellingWithHardCurrency;
  // Soldiers added to the squad.
  static engine::Event<int> OnNewSoldiersAtExploringTeam;
  static engine::Event<> OnRecollectResourcesFromBackpack;
  static engine::Event<> OnRecollectResourcesFromBackpackIncomplete;
  // Location uid, point uid.
  static engine::Event<std::string, std::string> OnLoadDeadBackpack;
  static engine::Event<> OnOpenInternalViewWithDeadBackpackInside;
  static engine::Event<> OnOpenDeadBackpackLoot;
  static engine::Event<> OnDeadBackpackRecovered;
  // declared, nothing raises or handles them
  static engine::Event<> OnLoadExplorerTeamFromServer;
  static engine::Event<int> OnConsumeEnergyForTravelling;
  static engine::Event<int> OnGenerateEnergyForTravelling;
  static engine::Event<> OnRegeneratedEnergyForTravelling;
  static engine::Event<int, Callback> OnEnergyForTravellingIsNotEnough;
  static engine::Event<Callback> OnGetEnergyForTravellingByAd;
  static engine::Event<> OnExplorerTeamBackpackResourcesWereUpdated;
  static engine::Event<> OnGoOutZizerizForExploring;
  static engine::Event<int> OnStartWaitingNextScoutingEvent;

  // ---- timed events and air drop
  static engine::Event<> OnCleanAllGlobalLocationEvents;
  static engine::Event<> OnFirstScoutingEventHasStarted;
  static engine::Event<GlobalLocationData&> OnScoutingEventInvoked;
  static engine::Event<GlobalLocationData&> OnScoutingEventHasStarted;
  static engine::Event<GlobalLocationData&> OnScoutingEventHasFinished;
  static engine::Event<GlobalLocationData&> OnShowNewEventLocation;
  static engine::Event<GlobalLocationData&> OnEventWherePlayerIsHasFinished;
  // Location uid, seconds left of its event.
  static engine::Event<std::string, int64_t> OnGlobalLocationEventResumed;
  // Event uid.
  static engine::Event<std::string> OnEventHasFinishedWhilePlayerOff;
  // Dialog id.
  static engine::Event<std::string> OnStartInvasionDialog;
  static engine::Event<> OnAirDropInitialized;
  static engine::Event<> OnAirDropRewardsAreCollectable;
  static engine::Event<> OnClaimAirDropRewards;
  // Catalog ids of the items claimed.
  static engine::Event<std::vector<std::string>&> OnAirDropRewardWasClaimed;
  static engine::Event<std::vector<PlayerItemReward>&> OnNewPlayerItemsFromAirDrop;
  static engine::Event<> OnStorageCapacityNotEnoughForAirDropRewards;
  // declared, nothing raises or handles them
  static engine::Event<std::string> OnPlayerEventHasFinished;
  static engine::Event<> OnNewPlayerEventWasInvoked;

  // ---- market, offers and building mode
  static engine::Event<AlertType> OnNewAlert;
  static engine::Event<MarketFocusType> OnOpenMarket;
  static engine::Event<> OnCloseMarket;
  static engine::Event<> OnCloseMarketFromOutside;
  // Smart-pack offer popup id.
  static engine::Event<std::string> OnClosePopup;
  static engine::Event<SlotMarketData&> OnSlotMarketUpdated;
  static engine::Event<SlotMarketData&> OnSlotMarketAvailable;
  static engine::Event<SlotMarketData&> OnSlotReachedMaxCap;
  static engine::Event<SlotMarketData&> OnStartBuildingMode;
  static engine::Event<> OnCancelBuildingMode;
  // Building refused.
  static engine::Event<> OnTryingBuildingNewModuleButNotSpaceAvailable;
  static engine::Event<> OnRefrigeratorIsNeededBeforeNewRooms;
  // Room name, the level it must reach first.
  static engine::Event<std::string, int> OnZizerizModuleLevelRequired;
  // declared, nothing raises or handles it
  static engine::Event<ZizerizModuleSettingData&> OnAddedNewModuleForBuilding;

  // ---- pop-up open and close notices: listeners keep one flag per pop-up kind and hold
  // back their screen work while any is set
  static engine::Event<> OnCloseZizerizModuleSelection;
  static engine::Event<> OnZizerizUpgradeOptionSelected;
  static engine::Event<> OnZizerizUpgradeOptionClosed;
  static engine::Event<> OnZizerizInfoOptionSelected;
  static engine::Event<> OnZizerizInformationOptionClosed;
  static engine::Event<> OnOpenPreBattlePopup;
  static engine::Event<> OnClosePreBattlePopup;
  static engine::Event<> OnCloseOpenCratePopup;
  static engine::Event<> OnShowErrorMessagePopup;
  static engine::Event<> OnCloseErrorMessagePopup;
  static engine::Event<> OnOpenTrainingWarningMovementPopup;
  static engine::Event<> OnCloseTrainingWarningMovementPopup;
  static engine::Event<> OnOpenNewEventPopup;
  static engine::Event<> OnCloseNewEventPopup;
  static engine::Event<> OnOpenExplorersEquipmentWarningPopup;
  static engine::Event<> OnCloseExplorersEquipmentWarningPopup;
  static engine::Event<> OnOpenGlobalLocationSelectionPopup;
  static engine::Event<> OnCloseGlobalLocationSelectionPopup;
  static engine::Event<> OnOpenUnlockNewLocationPopup;
  static engine::Event<> OnCloseAirDropClaimRewardPopup;
  static engine::Event<> OnAirDropShowPopup;
  static engine::Event<> OnAirDropClosePopup;
  static engine::Event<> OnOpenPVPMapScreenPopup;
  static engine::Event<> OnClosePVPMapScreenPopup;
  static engine::Event<> OnOpenNoMoreZizerizSpacePopup;
  static engine::Event<> OnCloseNoMoreZizerizSpacePopup;

  // ---- settings
  static engine::Event<> OnOpenSettings;
  static engine::Event<> OnCloseSettings;
  // Each carries the new state: on or high quality.
  static engine::Event<bool> OnChangeMusicState;
  static engine::Event<bool> OnChangeSFXsState;
  static engine::Event<bool> OnChangeHDState;
  static engine::Event<bool> OnChangeNotificationsState;
};

}  // namespace burrow
