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
  static inline engine::Event<> CleanAllData;
  static inline engine::Event<PlayerData&> StartGame;
  static inline engine::Event<> OnInitialized;
  static inline engine::Event<> OnHideFirstLoading;
  static inline engine::Event<std::string> OnShowError;
  static inline engine::Event<> OnPlayerProfileWasCleaned;
  static inline engine::Event<bool> OnDebugConsoleVisible;
  static inline engine::Event<> OnRestartGame;
  // Bracket every blocking server call (the waiting spinner).
  static inline engine::Event<> OnStartWaiting;
  static inline engine::Event<> OnEndWaiting;
  // Server time (ms) of the return.
  static inline engine::Event<int64_t> OnResumeFromBackground;
  static inline engine::Event<> OnGameWasSentToBackground;
  static inline engine::Event<std::string> OnBackendError;
  static inline engine::Event<> OnErrorPlayerProfileCleanData;
  static inline engine::Event<std::string> OnErrorAtInitialization;
  // Every fatal error report goes here; the error manager handles the first one.
  static inline engine::Event<ErrorManager::GameException> OnThrowException;
  static inline engine::Event<ErrorManager::GameException> OnErrorManagerShowError;
  static inline engine::Event<> OnPlayfabError;
  // declared, nothing raises or handles it
  static inline engine::Event<> OnResetProfile;

  // ---- first-time tutorial, help messages and show-off
  static inline engine::Event<> FirstGoldBlockUnlocked;
  static inline engine::Event<> FirstTrainBlockUnlocked;
  static inline engine::Event<> MoveFromTrainingToArmyFirstTime;
  static inline engine::Event<> OnFTUEStepWasCompleted;
  static inline engine::Event<> HelpMessageOpened;
  static inline engine::Event<> HelpMessageClosed;
  static inline engine::Event<> OnFTUEDisabled;
  static inline engine::Event<> OnFTUEEnabled;
  static inline engine::Event<> OnCloseDialogFromOutside;
  static inline engine::Event<> OnResumeFTUEOpenInventory;
  static inline engine::Event<> OnResumeFTUEZizerizRotation;
  static inline engine::Event<GlobalLocationData&> OnResumeFTUEShowFirstLocation;
  static inline engine::Event<GlobalLocationData&> OnResumeFTUEShowFirstEventLocation;
  static inline engine::Event<> OnFirstTimeCollectResourcesFromBackpack;
  static inline engine::Event<> OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon;
  static inline engine::Event<std::vector<CharacterBase*>&> OnShowoffBattleEnds;
  static inline engine::Event<> OnShowoffGoBackToZizeriz;
  static inline engine::Event<> OnShowoffExplorersDied;
  static inline engine::Event<> OnStartGameFromShowOff;
  static inline engine::Event<> OnShowOffStarts;
  static inline engine::Event<> OnShowoffBattleStarts;
  static inline engine::Event<> OnShowOffFirstDialogAccepted;
  static inline engine::Event<> OnShowOffSecondDialogAccepted;
  static inline engine::Event<> OpenInventoryFirstTime;
  static inline engine::Event<> GoToWorldViewFirstTime;
  static inline engine::Event<> FirstItemEquiped;
  static inline engine::Event<> FirstLootableOpened;
  static inline engine::Event<> OnFTUEStarted;
  // The tutorial's input blocker.
  static inline engine::Event<> OnFTUEBlockerActive;
  static inline engine::Event<> OnFTUEBlockerDeactive;
  static inline engine::Event<> CrateContainerOpened;
  static inline engine::Event<> CrateContainerClosed;
  // declared, nothing raises or handles them
  static inline engine::Event<> OpenCratesContainerFirstTime;
  static inline engine::Event<> OpenFirstCrate;
  static inline engine::Event<> FirstWonBattle;
  static inline engine::Event<> FirstLostBattle;
  static inline engine::Event<> FirstScoutGoalReached;
  static inline engine::Event<> FirstFinishedBattle;
  static inline engine::Event<> FirstTimeInventoryOpenedAtZizerizWithItemsOnBackpack;
  static inline engine::Event<> OnOpenDialog;
  static inline engine::Event<> OnCloseDialog;
  static inline engine::Event<> OnResumeFTUEShowGlobalView;
  static inline engine::Event<std::string> OnResumeFTUEShowInternalView;

  // ---- views, camera and shelter rotation
  static inline engine::Event<> OnGlobalView;
  static inline engine::Event<> OnZizerizView;
  static inline engine::Event<ScreenType> OnScreenHasChanged;
  // Toggle between the shelter view and the world view.
  static inline engine::Event<> OnChangeGameView;
  static inline engine::Event<> OnBackFromInternalView;
  static inline engine::Event<> OnSelectZizerizViewButton;
  static inline engine::Event<> OnSelectGlobalViewButton;
  // Location uid.
  static inline engine::Event<std::string> EnterGlobalLocation;
  static inline engine::Event<> ExitGlobalLocation;
  static inline engine::Event<> OnEnterZizerizFromGlobalLocation;
  static inline engine::Event<> OnStartZizerizRotation;
  static inline engine::Event<> OnEndZizerizRotation;
  // Shelter face (column) to rotate to.
  static inline engine::Event<int> OnRotateZizerizToColumn;
  static inline engine::Event<ZizerizModuleData&> OnMoveCameraToZizerizModule;
  // True opens every face of the shelter; false limits it to two faces and 8 room slots.
  static inline engine::Event<bool> OnEnableAllZizerizFaces;
  static inline engine::Event<> OnMoveCameraToCurrentLocation;
  static inline engine::Event<> OnShowZizerizViewFromInternalMap;
  // True rotates toward the left, false toward the right.
  static inline engine::Event<bool> OnRotateZizerizFromIndicators;
  // Face (column), called back once the rotation is done.
  static inline engine::Event<int, Callback> OnRotateZizerizToColumnWithCallback;

  // ---- currencies, capacities and purchase requests
  // Developer cheats.
  static inline engine::Event<int> GenerateGold;
  static inline engine::Event<int> OnGetHardCurrencyFromCheat;
  static inline engine::Event<float> OnGenerateFood;
  static inline engine::Event<float> OnGenerateGunpowder;

  static inline engine::Event<> OnHardCurrencyHasChanged;
  static inline engine::Event<> OnSoftCurrencyHasChanged;
  static inline engine::Event<> OnFoodHasChanged;
  static inline engine::Event<> OnGunpowderHasChanged;
  static inline engine::Event<> OnBlueprintCurrencyChanged;
  // New hard-currency balance, product id of the store purchase.
  static inline engine::Event<int, std::string> OnHCWasUpdatedAfterPurchase;
  static inline engine::Event<int> OnPlayerLevelChanged;

  // The new maximum.
  static inline engine::Event<int> OnMaxFoodCapacityChanged;
  static inline engine::Event<int> OnMaxSoftCurrencyCapacityChanged;
  static inline engine::Event<int> OnMaxGunpowderCapacityChanged;
  // Item storage capacity.
  static inline engine::Event<int> OnMaxStorageCapacityChanged;
  // A purchase would exceed this resource's capacity.
  static inline engine::Event<ZizerizModuleSettingData::ZizerizModuleResources> OnMaxCapacityWillBeSurpased;
  static inline engine::Event<> OnBuyResourceMaxCapacity;

  // Missing soft currency, hard-currency price; called back to go on with the upgrade.
  static inline engine::Event<int, int, Callback> OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule;
  // Missing soft currency, hard-currency price; called back after the purchase.
  static inline engine::Event<int, int, Callback> OnSoftCurrencyIsNotEnoughToBuyAtMarket;
  // Gunpowder needed.
  static inline engine::Event<float> OnGunpowderNotEnough;
  static inline engine::Event<> OnErrorHardCurrencyNotEnough;
  static inline engine::Event<> OnErrorSoftCurrencyNotEnough;

  // Requests to the player data: amount, hard-currency price[, offer id], called back on success.
  static inline engine::Event<int, int, Callback> OnBuyFoodWithHardCurrency;
  static inline engine::Event<int, int, std::string, Callback> OnBuyFoodPackWithHardCurrency;
  static inline engine::Event<int, int, Callback> OnBuyGunpowderWithHardCurrency;
  static inline engine::Event<int, int, std::string, Callback> OnBuyGunpowderPackWithHardCurrency;
  static inline engine::Event<int, int, Callback> OnBuySoftCurrencyWithHardCurrency;
  static inline engine::Event<int, int, std::string, Callback> OnBuySoftCurrencyPackWithHardCurrency;

  // declared, nothing raises or handles them
  static inline engine::Event<float> OnConsumeFood;
  static inline engine::Event<int> OnStartGeneratingFood;
  static inline engine::Event<int, int> OnBuyFoodWithSoftCurrency;

  // ---- resource fly animations
  // Start rectangle, destination counter, icon, duration (s), easing, called back at the end,
  // start is a world-space element (converted to the screen), icon size.
  static inline engine::Event<engine::ui::RectTransform&, TypePivotAnimationDestination, engine::ui::SpriteRef, float,
                              engine::Ease, Callback, bool, engine::Vector2>
      OnStartResourceAnimationWithPivotDestination;
  // Start, end, icon, duration (s), easing, called back at the end.
  static inline engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::SpriteRef, float,
                              engine::Ease, Callback>
      OnStartResourceAnimation;
  static inline engine::Event<TypePivotAnimationDestination, TypePivotAnimationDestination, engine::ui::SpriteRef,
                              float, engine::Ease, Callback>
      OnStartResourceAnimationWithPivots;
  // The HUD's counters as targets: food, soft currency, hard currency, travel energy,
  // gunpowder, dweller mood.
  static inline engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&,
                              engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&>
      OnInitializedGameHUD;
  // The backpack's counters as targets: food, soft currency, hard currency.
  static inline engine::Event<engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&>
      OnInitializedBackpack;

  // ---- zizeriz rooms
  static inline engine::Event<> OnHideTeamScoutingWarningAtBarracks;
  static inline engine::Event<ZizerizModuleData&> OnSelectZizerizModule;
  static inline engine::Event<> OnDeselectZizerizModule;
  // The selection panel's choice; the power-up and crafting tutorials follow it.
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleSelected;
  static inline engine::Event<> OnZizerizModuleDeselected;
  // Room, soft-currency cost of the timed upgrade.
  static inline engine::Event<ZizerizModuleData&, int> OnZizerizModuleRegularUpgrade;
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleRegularUpgradeCompleted;
  // Room, hard-currency cost.
  static inline engine::Event<ZizerizModuleData&, int> OnZizerizModuleInstantUpgrade;
  static inline engine::Event<ZizerizModuleData&, int> OnZizerizModuleSpeedUpUpgrade;
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleBuildingCompleted;
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleStartBuilding;
  // The server confirmed the start.
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleStartBuildingDone;
  static inline engine::Event<> OnZizerizModuleStartUpgradingDone;
  // Room uid, resource, amount collected.
  static inline engine::Event<std::string, ZizerizModuleSettingData::ZizerizModuleResources, float>
      ZizerizModuleRecollection;
  // Collecting refused: the resource's capacity is full.
  static inline engine::Event<ZizerizModuleData&> OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum;
  static inline engine::Event<ZizerizModuleData&>
      OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist;
  static inline engine::Event<ZizerizModuleData&>
      OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel;
  // All constructors are busy.
  static inline engine::Event<> OnTryBuildingWhenOtherModuleIsUnderConstruction;
  static inline engine::Event<> OnTryUpgradingWhenOtherModuleIsUnderConstruction;
  static inline engine::Event<> OnErrorNotPassLevelUpRequirements;
  // Mission guide requests.
  static inline engine::Event<ZizerizModuleData&> OnAskForZizerizModuleUpgradeAssistance;
  // Room kind (settings) uid.
  static inline engine::Event<std::string> OnAskForBuildingRoomAssistance;
  static inline engine::Event<ZizerizModuleData&> OnAskForTrainingAssistance;
  static inline engine::Event<CharacterBase&> MoveFromTrainingToArmy;
  // At load: room, remaining time (s) of its construction or upgrade.
  static inline engine::Event<ZizerizModuleData&, int64_t> OnResumeZizerizModuleBuildingAfterLoading;
  static inline engine::Event<ZizerizModuleData&> OnCompleteZizerizModuleBuildingAfterLoading;
  // Room uid.
  static inline engine::Event<std::string> OnShowZizerizModuleUpgradeVFX;
  // declared, nothing raises or handles them
  static inline engine::Event<ZizerizModuleData&> OnZizerizModuleShowInfo;
  static inline engine::Event<> OnZizerizSpeedUpOptionSelected;
  static inline engine::Event<> OnZizerizCloseOptionSelected;

  // ---- dwellers, training, moods and revival
  // The string arguments are dweller and room uids.
  static inline engine::Event<std::string> OnDwellerWasRevived;
  // Dweller, from room, to room.
  static inline engine::Event<std::string, std::string, std::string> MoveDwellerFromOneModuleToAnother;
  static inline engine::Event<std::string> OnSelectedCharacterForShowingInventory;
  // Dweller, its current room.
  static inline engine::Event<std::string, std::string> OnSelectedCharacterForMovement;
  static inline engine::Event<UnitInfoData&> OnTryingMoveTrainingDweller;
  static inline engine::Event<UnitInfoData&> OnTryingMoveAccountTrainingDweller;
  static inline engine::Event<UnitInfoData&> OnCancelDwellerMovement;
  static inline engine::Event<ZizerizModuleData&> OnErrorModuleDwellerMovementAtMaxCapacity;
  static inline engine::Event<UnitInfoData&> OnStartDwellerTraining;
  static inline engine::Event<UnitInfoData&> OnCompleteDwellerTraining;
  static inline engine::Event<UnitInfoData&> OnRecollectTrainingCompleted;
  static inline engine::Event<std::string> OnSpeedUpDwellerTraining;
  static inline engine::Event<std::string> OnCollectTrainingCompleted;
  // At load: dweller, remaining training time (s, rounded up).
  static inline engine::Event<UnitInfoData&, int> OnResumeDwellerTraining;
  static inline engine::Event<UnitInfoData&> OnResumeDwellerTrainingCompleted;
  static inline engine::Event<UnitInfoData&> OnResumeDwellerWorking;
  static inline engine::Event<UnitInfoData&, ZizerizModuleSettingData::ZizerizModuleResources> OnCharacterStartWorking;
  static inline engine::Event<UnitInfoData&> OnCharacterStopWorking;
  // Dweller, old room, new room.
  static inline engine::Event<UnitInfoData&, std::string, std::string> OnCharacterAnimationExitModule;
  static inline engine::Event<UnitInfoData&> OnCharacterAnimationEnterModule;
  static inline engine::Event<UnitInfoData&> OnCancelCharacterSelection;
  static inline engine::Event<> OnDwellersAmountHasChanged;
  static inline engine::Event<> OnBarracksDwellersHasChanged;
  static inline engine::Event<> UnlockSoldier;
  static inline engine::Event<std::vector<CharacterBase*>&> OnPlayerCharactersWereInitialized;
  static inline engine::Event<UnitInfoData&> OnDwellerHealthRecoveringCompleted;
  static inline engine::Event<std::vector<UnitInfoData*>&> OnNewRescuedUnitsAreAtZizeriz;
  static inline engine::Event<DwellerMoodData&> OnShowDwellerMood;
  static inline engine::Event<std::string> OnCollectDwellerMood;
  static inline engine::Event<std::string> OnReviveDweller;
  static inline engine::Event<> OnReviveUnitsAfterLosingBattle;
  static inline engine::Event<UnitInfoData&> OnDwellerDeadOnBattle;
  // Dweller, old room, new room.
  static inline engine::Event<std::string, std::string, std::string> OnMoveDeadDwellerBetweenModulesAfterBattle;
  static inline engine::Event<std::string> DeadDwellerBackToZizerizAfterBattle;
  // declared, nothing raises or handles them
  static inline engine::Event<> OnReviveUnitsWhenBackZizeriz;
  static inline engine::Event<std::string> OnConfirmReviveDweller;
  static inline engine::Event<UnitInfoData&> AddExplorer;
  static inline engine::Event<UnitInfoData&> RemoveExplorer;
  static inline engine::Event<UnitInfoData&> OnCancelDwellerTraining;
  static inline engine::Event<UnitInfoData&> OnCharacterStartOutsideZizeriz;
  static inline engine::Event<std::vector<UnitInfoData*>&> OnNewUnitsBattleReward;

  // ---- items, inventory and drops
  static inline engine::Event<> OnFighterAttributeNotAllowed;
  static inline engine::Event<UnitInfoData&> OnSelectedExploringTeamAtGlobalView;
  static inline engine::Event<> OnOpenWarehouse;
  // Item instance ids to drop, called back on confirmation with the ids and whether
  // blueprints are granted, called back on cancel.
  static inline engine::Event<std::vector<std::string>&, std::function<void(std::vector<std::string>&, bool)>, Callback>
      OnTryingDropItem;
  // Item instance id.
  static inline engine::Event<std::string> OnDropItem;
  static inline engine::Event<std::string> OnDropItemFromBackpack;
  static inline engine::Event<> OnBackpackIsFull;
  static inline engine::Event<> OnCancelLooting;
  static inline engine::Event<ItemData&, UnitInfoData&> OnErrorTryingEquipItemByLevelRequired;
  static inline engine::Event<> OnErrorTryingEquipItemInRepairWorkshop;
  static inline engine::Event<> OnErrorTryingDropItemInRepairWorkshop;
  // declared, nothing raises or handles them
  static inline engine::Event<> OnCancelLootingFromBattleBack;
  static inline engine::Event<> OnLootIncompleteWarning;

  // ---- crates and lootboxes
  static inline engine::Event<> OnCloseOpenCratePopupFromOutside;
  // Requests to the player data: open this crate id; buy a lootbox (lootbox id, currency
  // code, price, reward id).
  static inline engine::Event<std::string> OnOpenCrate;
  static inline engine::Event<std::string, std::string, int, std::string> OnBuyLootbox;
  static inline engine::Event<SlotCrateData&> OnWatchedCrateAd;
  static inline engine::Event<PlayerCrateRewardData, std::vector<PlayerItem>&> OnCrateWasOpenedByPlayer;
  static inline engine::Event<std::vector<PlayerItem>&> OnNewPlayerItemsFromCrate;
  static inline engine::Event<std::vector<PlayerItem>&> OnNewPlayerItemsFromLootbox;
  // Crate type.
  static inline engine::Event<std::string> OnGenerateNewCrateAtMarket;
  static inline engine::Event<> OnAccelerateRegularCrateToBeOpened;
  static inline engine::Event<> OnAccelerateAdsCrateToBeOpened;
  static inline engine::Event<SlotCrateData&> OnEnabledCrateToBeOpened;
  static inline engine::Event<> OnStorageCapacityNotEnoughForCrateOpening;
  // Crate id, the resource that would overflow, called back on accept, on refusal.
  static inline engine::Event<std::string, ZizerizModuleSettingData::ZizerizModuleResources, Callback, Callback>
      OnResourceCapacityNotEnoughForCrateOpening;
  static inline engine::Event<SlotCrateData&> OnViewCrateInfo;
  static inline engine::Event<titledata::LootboxData> OnViewLootboxInfo;
  // declared, nothing raises or handles them
  static inline engine::Event<CrateData&> BattleCrateReward;
  static inline engine::Event<CrateData&> UnlockCrate;
  static inline engine::Event<int> CrateGoldReward;
  static inline engine::Event<PlayerCrateData&> OnUpdateNewCrateAtMarket;
  static inline engine::Event<std::string, std::string> OnOpenLootbox;

  // ---- repair workshop
  static inline engine::Event<> OnRepairWorkshopUpdated;
  // Requests to the player data; item instance ids, repair slot ids and hard-currency costs.
  // Item, soft-currency cost, duration (s), called back with the occupied slot.
  static inline engine::Event<std::string, int, int, std::function<void(RepairWorkshopSlotData)>>
      OnStartItemRepair;
  // Item, slot, called back on success.
  static inline engine::Event<std::string, std::string, Callback> OnClaimRepairedItem;
  // Item, cost, called back on success with the repaired item's instance id.
  static inline engine::Event<std::string, int, std::function<void(std::string)>> OnStartInstantItemRepair;
  // Slot, cost.
  static inline engine::Event<std::string, int, Callback> OnPurchaseRepairSlot;
  // Slot, item, cost.
  static inline engine::Event<std::string, std::string, int, Callback> OnSpeedUpRepairSlot;
  // Slot; after a rewarded advertisement.
  static inline engine::Event<std::string, Callback> OnStartSpeedUpRepairSlotWatchAd;
  static inline engine::Event<> OnFinishSpeedUpRepairSlotWatchAd;
  // Called back with the granted item's instance id.
  static inline engine::Event<std::function<void(std::string)>> OnGrantRepairTutorialItem;
  // Item instance id.
  static inline engine::Event<std::string> OnTryRepairSelectedItem;
  static inline engine::Event<std::string> OnItemRepairCompleted;

  // ---- battle
  static inline engine::Event<PointLocationData&> OnOpenPreBattleDetails;
  static inline engine::Event<PointLocationData&> OpenPreBattlePopupAfterClosingInventory;
  static inline engine::Event<> OnPreBattleCancel;
  // Pre-battle warnings.
  static inline engine::Event<> OnPreBattleUnequippedWarning;
  static inline engine::Event<> OnPreBattleIncompleteTeamWarning;
  // Instance ids of the items that will break, the explorer's card.
  static inline engine::Event<std::vector<std::string>&, ExplorerInformation&> OnPreBattleEquipmentWillBreakWarning;
  static inline engine::Event<PointLocationData&> OnNeedFirstAssaultEquipmentBeforeBattle;
  // Food missing.
  static inline engine::Event<float> OnFoodIsNotEnoughForBattle;
  static inline engine::Event<PointLocationData&> OnStorageCapacityNotEnoughForBattleReward;
  static inline engine::Event<PointLocationData&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForBattleReward;
  static inline engine::Event<> OnGoToBattleFromWarning;
  static inline engine::Event<PointLocationData&> OnSelectLocalPoint;
  static inline engine::Event<PointLocationData&> GoToBattle;
  static inline engine::Event<> OnShowLoadingBattle;
  static inline engine::Event<> OnLoadingBattleHasFinished;
  // Battle time (s).
  static inline engine::Event<int> OnBattleWillStart;
  static inline engine::Event<int> OnBattleStart;
  static inline engine::Event<> OnBattleTimesUp;
  static inline engine::Event<> UnitDiesOnBattle;
  static inline engine::Event<Lootable&> OpenLootable;
  static inline engine::Event<bool> BattleEnd;
  static inline engine::Event<PointLocationData&, bool> BackFromBattle;
  static inline engine::Event<DestroyedItemsData&> OnDestroyedItemsAfterBattle;
  // Per explorer uid, the templates of its items that wore out.
  static inline engine::Event<std::map<std::string, std::vector<ItemData*>>&> OnDestroyExplorersItems;
  static inline engine::Event<> OnUnitsAtBattleWereUpdated;
  static inline engine::Event<> ExploringTeamWasDefeated;
  static inline engine::Event<> OnBattleWinPopupWasClosed;
  static inline engine::Event<> OnNotifyDeadDwellersOnBattle;
  static inline engine::Event<> OnItemWasBrokenAfterBattle;
  static inline engine::Event<> OnIncompleteLootFromWonBattle;
  static inline engine::Event<> OnOpenIncompleteLoot;
  static inline engine::Event<> OnLootIncompleteWarningFromBattleBack;
  static inline engine::Event<> OnClaimLootRewards;
  static inline engine::Event<> OnBackFromBattleFromInventory;
  static inline engine::Event<> OnGoingOutsideZizerizEquipmentWarning;
  // Developer cheats.
  static inline engine::Event<> OnCheatWinBattle;
  static inline engine::Event<> OnCheatTieBattle;
  static inline engine::Event<> OnCheatLoseBattle;
  // declared, nothing raises or handles them
  static inline engine::Event<CConstants::IconsType, int> OnGetResourceFromLoot;
  static inline engine::Event<> OnIncompleteLootFinished;

  // ---- world map, locations and missions
  static inline engine::Event<> OnTryToAttackLocalPointLocked;
  static inline engine::Event<> OnLoadingInternalViewHasFinished;
  static inline engine::Event<MapGlobalLocation&> OnLoadMapGlobalLocation;
  static inline engine::Event<GlobalLocationData&> OnSelectedGlobalLocationLocked;
  static inline engine::Event<GlobalLocationData&> OnNewGlobalLocationUnlocked;
  static inline engine::Event<GlobalLocationData&> OnMissingGlobalLocationUnlocked;
  static inline engine::Event<GlobalLocationData&> OnGlobalLocationUnlocked;
  // Location uid.
  static inline engine::Event<std::string> OnGlobalLocationMainPathCompleted;
  static inline engine::Event<> AllBattlesCompleted;
  static inline engine::Event<> OnStorageCapacityNotEnoughForClaimMissionReward;
  static inline engine::Event<> OnStorageCapacityNotEnoughForClaimChapterReward;
  static inline engine::Event<MissionDataProgress&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForClaimMissionReward;
  static inline engine::Event<MissionChapterDataProgress&, ZizerizModuleSettingData::ZizerizModuleResources>
      OnResourceCapacityNotEnoughForClaimChapterReward;
  // The mission indicator found no timed event with battles left (MissionsManager's).
  static inline engine::Event<> OnNoEventsForMissionAssistance;
  // A story dialog opened / closed with its id (DialogSystem's; the tutorial's hand
  // indicators below the world follow them).
  static inline engine::Event<> OnStoryDialogOpen;
  static inline engine::Event<std::string> OnStoryDialogClose;
  // declared, nothing raises or handles it
  static inline engine::Event<> OnInternalMapWillBeDestroyed;

  // ---- exploration, travel energy and backpacks
  static inline engine::Event<> OnExplorerTeamEmpty;
  // Location uid, cost, duration (s), distance, goal point.
  static inline engine::Event<std::string, int, int, float, engine::Vector3> OnStartScouting;
  // Area uid, name, distance, regular time, boosted time, boost cost, target point, related
  // scene, preview.
  static inline engine::Event<std::string, std::string, float, float, float, float, engine::Vector3, std::string,
                              engine::ui::SpriteRef>
      ScoutingAreaSelected;
  // Area uid.
  static inline engine::Event<std::string> Scout;
  static inline engine::Event<> ScoutGoalReached;
  static inline engine::Event<> OnBackToZizeriz;
  // Location uid, boosted time (s), cost.
  static inline engine::Event<std::string, int, int> OnSpeedUpTravel;
  static inline engine::Event<> OnSpeedUpTravelWasNotUsed;
  // Location uid, goal location uid, total travel time, current travel time, progress, boosted.
  static inline engine::Event<std::string, std::string, int, int, float, bool> OnStartTravelBasedOnCurrentProgress;
  // Location uid, goal location uid, total travel time, current travel time, progress.
  static inline engine::Event<std::string, std::string, int, int, float> OnResumeTravelBasedOnCurrentProgress;
  // Location uid.
  static inline engine::Event<std::string> OnGlobalLocationEnableForExploration;
  static inline engine::Event<std::string> OnCancelCurrentWalkTravel;
  // Regeneration time (s).
  static inline engine::Event<int> OnStartGeneratingEnergyForTravelling;
  static inline engine::Event<> OnEnergyForTravellingHasChanged;
  // Request to the player data: amount, hard-currency cost, called back on success.
  static inline engine::Event<int, int, Callback> OnBuyEnergyForTravellingWithHardCurrency;
  // Soldiers added to the squad.
  static inline engine::Event<int> OnNewSoldiersAtExploringTeam;
  static inline engine::Event<> OnRecollectResourcesFromBackpack;
  static inline engine::Event<> OnRecollectResourcesFromBackpackIncomplete;
  // Location uid, point uid.
  static inline engine::Event<std::string, std::string> OnLoadDeadBackpack;
  static inline engine::Event<> OnOpenInternalViewWithDeadBackpackInside;
  static inline engine::Event<> OnOpenDeadBackpackLoot;
  static inline engine::Event<> OnDeadBackpackRecovered;
  // declared, nothing raises or handles them
  static inline engine::Event<> OnLoadExplorerTeamFromServer;
  static inline engine::Event<int> OnConsumeEnergyForTravelling;
  static inline engine::Event<int> OnGenerateEnergyForTravelling;
  static inline engine::Event<> OnRegeneratedEnergyForTravelling;
  static inline engine::Event<int, Callback> OnEnergyForTravellingIsNotEnough;
  static inline engine::Event<Callback> OnGetEnergyForTravellingByAd;
  static inline engine::Event<> OnExplorerTeamBackpackResourcesWereUpdated;
  static inline engine::Event<> OnGoOutZizerizForExploring;
  static inline engine::Event<int> OnStartWaitingNextScoutingEvent;

  // ---- timed events and air drop
  static inline engine::Event<> OnCleanAllGlobalLocationEvents;
  static inline engine::Event<> OnFirstScoutingEventHasStarted;
  static inline engine::Event<GlobalLocationData&> OnScoutingEventInvoked;
  static inline engine::Event<GlobalLocationData&> OnScoutingEventHasStarted;
  static inline engine::Event<GlobalLocationData&> OnScoutingEventHasFinished;
  static inline engine::Event<GlobalLocationData&> OnShowNewEventLocation;
  static inline engine::Event<GlobalLocationData&> OnEventWherePlayerIsHasFinished;
  // Location uid, seconds left of its event.
  static inline engine::Event<std::string, int64_t> OnGlobalLocationEventResumed;
  // Event uid.
  static inline engine::Event<std::string> OnEventHasFinishedWhilePlayerOff;
  // Dialog id.
  static inline engine::Event<std::string> OnStartInvasionDialog;
  static inline engine::Event<> OnAirDropInitialized;
  static inline engine::Event<> OnAirDropRewardsAreCollectable;
  static inline engine::Event<> OnClaimAirDropRewards;
  // Catalog ids of the items claimed.
  static inline engine::Event<std::vector<std::string>&> OnAirDropRewardWasClaimed;
  static inline engine::Event<std::vector<PlayerItemReward>&> OnNewPlayerItemsFromAirDrop;
  static inline engine::Event<> OnStorageCapacityNotEnoughForAirDropRewards;
  // declared, nothing raises or handles them
  static inline engine::Event<std::string> OnPlayerEventHasFinished;
  static inline engine::Event<> OnNewPlayerEventWasInvoked;

  // ---- market, offers and building mode
  static inline engine::Event<AlertType> OnNewAlert;
  static inline engine::Event<MarketFocusType> OnOpenMarket;
  static inline engine::Event<> OnCloseMarket;
  static inline engine::Event<> OnCloseMarketFromOutside;
  // Smart-pack offer popup id.
  static inline engine::Event<std::string> OnClosePopup;
  static inline engine::Event<SlotMarketData&> OnSlotMarketUpdated;
  static inline engine::Event<SlotMarketData&> OnSlotMarketAvailable;
  static inline engine::Event<SlotMarketData&> OnSlotReachedMaxCap;
  static inline engine::Event<SlotMarketData&> OnStartBuildingMode;
  static inline engine::Event<> OnCancelBuildingMode;
  // Building refused.
  static inline engine::Event<> OnTryingBuildingNewModuleButNotSpaceAvailable;
  static inline engine::Event<> OnRefrigeratorIsNeededBeforeNewRooms;
  // Room name, the level it must reach first.
  static inline engine::Event<std::string, int> OnZizerizModuleLevelRequired;
  // declared, nothing raises or handles it
  static inline engine::Event<ZizerizModuleSettingData&> OnAddedNewModuleForBuilding;

  // ---- pop-up open and close notices: listeners keep one flag per pop-up kind and hold
  // back their screen work while any is set
  static inline engine::Event<> OnCloseZizerizModuleSelection;
  static inline engine::Event<> OnZizerizUpgradeOptionSelected;
  static inline engine::Event<> OnZizerizUpgradeOptionClosed;
  static inline engine::Event<> OnZizerizInfoOptionSelected;
  static inline engine::Event<> OnZizerizInformationOptionClosed;
  static inline engine::Event<> OnOpenPreBattlePopup;
  static inline engine::Event<> OnClosePreBattlePopup;
  static inline engine::Event<> OnCloseOpenCratePopup;
  static inline engine::Event<> OnShowErrorMessagePopup;
  static inline engine::Event<> OnCloseErrorMessagePopup;
  static inline engine::Event<> OnOpenTrainingWarningMovementPopup;
  static inline engine::Event<> OnCloseTrainingWarningMovementPopup;
  static inline engine::Event<> OnOpenNewEventPopup;
  static inline engine::Event<> OnCloseNewEventPopup;
  static inline engine::Event<> OnOpenExplorersEquipmentWarningPopup;
  static inline engine::Event<> OnCloseExplorersEquipmentWarningPopup;
  static inline engine::Event<> OnOpenGlobalLocationSelectionPopup;
  static inline engine::Event<> OnCloseGlobalLocationSelectionPopup;
  static inline engine::Event<> OnOpenUnlockNewLocationPopup;
  static inline engine::Event<> OnCloseAirDropClaimRewardPopup;
  static inline engine::Event<> OnAirDropShowPopup;
  static inline engine::Event<> OnAirDropClosePopup;
  static inline engine::Event<> OnOpenPVPMapScreenPopup;
  static inline engine::Event<> OnClosePVPMapScreenPopup;
  static inline engine::Event<> OnOpenNoMoreZizerizSpacePopup;
  static inline engine::Event<> OnCloseNoMoreZizerizSpacePopup;

  // ---- settings
  static inline engine::Event<> OnOpenSettings;
  static inline engine::Event<> OnCloseSettings;
  // Each carries the new state: on or high quality.
  static inline engine::Event<bool> OnChangeMusicState;
  static inline engine::Event<bool> OnChangeSFXsState;
  static inline engine::Event<bool> OnChangeHDState;
  static inline engine::Event<bool> OnChangeNotificationsState;
};

}  // namespace burrow
