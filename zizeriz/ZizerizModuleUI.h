#pragma once

#include <memory>
#include <string>

#include "backend/records/ZizerizModuleSettingData.h"
#include "core/ErrorManager.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "market/MarketManager.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace burrow {

class BarracksSquadHUD;
class CharacterBase;
class CraftingModuleDisplayer;
class CraftingUI;
class FloatingBehavior;
class IconsManagerData;
class PlayerData;
class PowerupDisplay_Queued;
class ZizerizModule;
struct SlotMarketData;
struct UnitInfoData;
struct ZizerizModuleData;

// The world-space canvas over one room: turns a short tap into a selection, offers the
// room's output, shows the badges, the build button and the building countdown, confirms
// dweller moves, floats the collected amount. It calls no server: it raises events the
// shelter model turns into server operations.
class ZizerizModuleUI : public engine::Component {
 public:
  using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  // The player confirmed moving a dweller (uid, its room's uid) into this room.
  engine::Event<std::string, std::string> OnMoveDweller;
  // A new room is placed on this empty slot; its first construction has finished.
  engine::Event<> OnStartBuilding;
  engine::Event<> OnBuildingCompleted;

  // ---- set by the scene
  engine::Ref<engine::ui::RectTransform> _imgResourceIcon;  // where the collect animation starts
  engine::Ref<engine::ui::Image> _imgResourceIconImage;      // the icon drawn there
  engine::Ref<engine::GameObject> _imgFullResourceIcon;
  engine::Ref<engine::GameObject> _borderSelection;
  engine::Ref<engine::GameObject> _btnBuild;
  engine::Ref<engine::GameObject> _btnCloseSelection;
  engine::Ref<engine::GameObject> _btnDwellerMovementConfirmation;
  engine::Ref<engine::GameObject> _btnRecollection;
  engine::Ref<engine::GameObject> _btnSelection;
  engine::Ref<engine::ui::Button> _btnMovement;
  engine::Ref<engine::GameObject> _btnFTUESelection;
  engine::Ref<engine::ui::Text> _txtRecollectionAmount;  // carries a FloatingBehavior
  float _timeAllowedToDetectSelectionPress = 0.5f;
  engine::Ref<engine::GameObject> _imgNonSelection;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Ref<engine::ui::RectTransform> _pivot;
  bool _canDebug = false;
  engine::Ref<engine::GameObject> _firstTimeBackpackResourcesIndicator;
  engine::Ref<engine::GameObject> objectRepairInProgressIndicator;
  engine::Ref<engine::GameObject> objectRepairReadyToClaimIndicator;
  engine::Ref<PowerupDisplay_Queued> _powerupDisplayer;
  engine::Ref<CraftingModuleDisplayer> _craftingDisplayer;
  engine::Ref<engine::GameObject> _buildingProgress;
  engine::Ref<engine::ui::Image> _imgFillProgressBar;
  engine::Ref<engine::ui::Text> _txtProgressTime;
  engine::Ref<BarracksSquadHUD> _barracksSquadHUDTemplate;
  engine::Ref<engine::GameObject> _squadHUDContainer;
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  Resources _currentResource = Resources::NONE;
  float _delayToShowResourceRecollection = 2;

  // ---- called by the room and others
  void Init(ZizerizModule* tModule, std::shared_ptr<ZizerizModuleData> tModuleData);
  // As a tap on the room: collects what the tutorial or the stock allows, then selects.
  void Select();
  void HideResourcesToRecollect();
  void AddSquadHUD();
  void ShowProgressBar();
  void HideBuldingProgressBar();
  bool CanRecollect() const { return CalculateRecollectAmount(_currentResource) > 0; }
  static bool IsValidProductionResource(Resources resource);

  // ---- bound to the canvas's controls
  void Press();
  void Release();
  void Build();
  void Deselect();
  void ConfirmDwellerMovement();
  // The argument (a collection by the assistant) changes nothing.
  void Recollect(bool tIsAssistant = false);
  void FTUESelection();

  // ---- tutorial preparations; each named slot is unlocked, the others stay locked
  void FTUEDisabled();
  void FTUEPrepareSelection();
  void FTUEPrepareCommandCenterSelection();
  void FTUEFirstDwellerMovement();
  void FTUESecondDwellerMovement();
  void FTUEThirdDwellerMovement();
  void FTUEFirstBuilding();
  void FTUEGymBuilding();
  void FTUETrainingModuleBuilding();
  void FTUEFirsTimeProductionRecollection();
  void FTUEResetState();

  // ---- read by the room, the tests and the next screens
  bool ProgressBarShown() const;
  bool RecollectionShown() const;
  engine::ui::RectTransform* ResourceIconPivot() const { return _imgResourceIcon.get(); }
  engine::ui::RectTransform* Pivot() const { return _pivot.get(); }
  // The dwellers' part and the room's part of the last collection.
  int UnitsProduction() const { return _unitsProductionAmount; }
  void SetUnitsProduction(int amount) { _unitsProductionAmount = amount; }
  int ModuleProduction() const { return _moduleProductionAmount; }
  void SetModuleProduction(int amount) { _moduleProductionAmount = amount; }
  bool IsSelectable() const { return _isSelectable; }
  bool FTUEState() const { return _ftueState; }
  bool IsBuildingHere() const { return _isBuilding; }
  const std::shared_ptr<ZizerizModuleSettingData>& ModuleForBuilding() const { return _zizerizModuleForBuilding; }
  const std::string& DwellerSelectedForMovement() const { return _dwellerSelectedForMovement; }

  // The scene's crafting screen; none until the crafting screen exists.

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsThisSlot(const std::string& moduleUID) const;
  bool HasRoom() const;
  void LoadIcon();
  float CalculateRecollectAmount(Resources resource) const;
  void CheckFTUEStepCompleted();

  // ---- per frame
  void ShowResourcesToRecollect();
  void CheckMaxProductionReached();
  void CheckRepairWorkshop();
  void CheckSuppliesWorkshop();
  void CheckCraftingItemStatus();
  void UpdateBuildingProgressBar(float remainingTime);
  void CheckUpgradeWasCompleted(float remainingTime);
  void LevelUp();
  void CleanSelection();
  void ShowMovementConfirmation(bool shown);
  // Locks (or unlocks) the button of a control.
  static void Lock(const engine::Ref<engine::GameObject>& control, bool locked);
  void LockCommonControls();
  void PrepareMovement(const char* slotUID);
  void PrepareBuilding(const char* slotUID);
  void PrepareSelectionOn(const char* slotUID);

  // ---- event handlers
  void SelectionLook(ZizerizModuleData& data);
  void DimmingOff();
  void Recollection(std::string moduleUID, Resources resource, float amount);
  void OfferMovement(std::string dwellerUID, std::string currentModuleUID);
  void HideMovementAfterMove(std::string dwellerUID, std::string originUID, std::string newUID);
  void HideMovementAfterCancel(UnitInfoData& dweller);
  void HideMovementAfterError(ZizerizModuleData& data);
  void RegularUpgradeStarted(ZizerizModuleData& data, int cost);
  void InstantUpgrade(ZizerizModuleData& data, int cost);
  void SpeedUpUpgrade(ZizerizModuleData& data, int cost);
  void PrepareForBuilding(SlotMarketData& slotMarketData);
  void CancelBuildingMode();
  void ModuleStartBuilding(ZizerizModuleData& data);
  void StartRotation();
  void EndRotation();
  void CleanSelectionOnly();
  void CleanSelectionAndKind();
  void CleanSelectionUnlessBuilding();
  void CleanOnCharacterSelected(CharacterBase& character);
  void ChangeGameView();
  void OpenMarket(MarketManager::MarketFocusType focus);
  void GameError(ErrorManager::GameException exception);

  engine::Ref<engine::ui::Canvas> _canvas;
  PlayerData* _playerData = nullptr;
  ZizerizModule* _zizerizModule = nullptr;
  std::shared_ptr<ZizerizModuleData> _zizerizModuleData;
  std::string _dwellerSelectedForMovement;
  std::string _originModuleBeforeMoving;
  bool _wasPressed = false;
  float _timeSinceWasPressed = 0;
  bool _ftueState = false;
  std::shared_ptr<ZizerizModuleSettingData> _zizerizModuleForBuilding;
  bool _isBuilding = false;
  bool _isSelectable = true;
  int _unitsProductionAmount = 0;
  int _moduleProductionAmount = 0;
  float _remainingTimeToShowResourceRecollection = 0;
  bool _gameError = false;
};

}  // namespace burrow
