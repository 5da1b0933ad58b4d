#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace burrow {

class IconsManagerData;
class PlayerData;
class ProgressBarModuleInformation;
class SpeedUpDwellerTrainingButton;
class UnlockZizerizModuleSlot;

// The panel of the selected room: its name and level, the information, upgrade or repair,
// speed-up and cancel buttons, two training speed-up rows and the workshop openers, with
// its information sheet and upgrade sheet. Every action is an event; the shelter model
// makes the server call and applies its reply.
class ZizerizModuleSelectionUI : public engine::Component {
 public:
  using Settings = ZizerizModuleSettingData;
  using Level = ZizerizModuleSettingData::ZizerizModuleLevel;
  using Requirement = ZizerizModuleSettingData::ZizerizModuleLevelUpRequirement;

  // The scene's pop-up opening (the animator sits above the shelter); without it the
  // canvas is just enabled.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  // ---- set by the scene: the bar
  engine::Ref<engine::ui::Button> _btnInfo;
  engine::Ref<engine::ui::Button> _btnUpgrade;
  engine::Ref<engine::ui::Button> _btnSpeedUp;
  engine::Ref<engine::ui::Button> _btnRepair;
  engine::Ref<engine::ui::Button> _btnCancel;
  engine::Ref<SpeedUpDwellerTrainingButton> _btnSpeedUpTraining0;
  engine::Ref<SpeedUpDwellerTrainingButton> _btnSpeedUpTraining1;
  engine::Ref<engine::ui::Button> _btnRepairWorkshop;
  engine::Ref<engine::ui::Button> _btnSuppliesWorkshop;
  engine::Ref<engine::ui::Button> _btnSuppliesLab;
  engine::Ref<engine::ui::Button> _btnWeaponWorkshop;
  engine::Ref<engine::ui::Button> _btnOutfitWorkshop;

  // ---- set by the scene: the upgrade sheet
  engine::Ref<engine::GameObject> _upgradePopup;
  engine::Ref<engine::GameObject> _upgradePopupContent;
  engine::Ref<engine::ui::Text> _txtUpgradeName;
  engine::Ref<engine::ui::Text> _txtUpgradeLabel;
  engine::Ref<engine::ui::Text> _txtUpgradeDescription;
  engine::Ref<engine::ui::Text> _txtUpgradeRegularCost;
  engine::Ref<engine::ui::Text> _txtUpgradeRegularTime;
  engine::Ref<engine::ui::Text> _txtUpgradeInstantCost;
  engine::Ref<engine::ui::Button> _btnUpgradeTapClose;
  engine::Ref<engine::ui::Button> _btnUpgradeClose;
  engine::Ref<engine::ui::Button> _btnInstantUpgrade;
  engine::Ref<engine::ui::Button> _btnRegularUpgrade;
  engine::Ref<engine::GameObject> _upgradeProgressBarsContainer;
  engine::Ref<engine::GameObject> _unlocksContainer;
  std::vector<engine::Ref<UnlockZizerizModuleSlot>> _unlockSlots;
  engine::Ref<engine::ui::Text> _txtRequirements;
  engine::Ref<engine::GameObject> _requirementsContainer;
  engine::Ref<engine::GameObject> _vaultWarning;
  engine::Ref<engine::ui::Text> _txtNoUnlocksAfterUpgrading;

  // ---- set by the scene: the information sheet and the rest
  engine::Ref<engine::GameObject> _informationPopup;
  engine::Ref<engine::GameObject> _informationPopupContent;
  engine::Ref<engine::ui::Text> _txtInformationDescription;
  engine::Ref<engine::ui::Text> _txtInformationName;
  engine::Ref<engine::GameObject> _informationProgressBarsContainer;
  engine::Ref<engine::ui::Text> _txtSpeedUpCost;
  engine::Ref<engine::GameObject> _speedUpCostContainer;
  engine::Ref<engine::GameObject> _speedUpFreeCostContainer;
  engine::Color _colorSpeedUpAccount = engine::Color::white();
  engine::ui::SpriteRef _spriteFighterIcon;
  engine::ui::SpriteRef _spriteAccountIcon;
  engine::ui::SpriteRef _spriteFoodIcon;
  engine::ui::SpriteRef _spriteGunpowderIcon;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtLevel;
  engine::Ref<ProgressBarModuleInformation> _progressBarRoomCapacity;
  engine::Ref<ProgressBarModuleInformation> _progressBarResourceProduction;
  engine::Color _colorEnable = engine::Color::white();
  engine::Color _colorDisable = engine::Color::white();
  engine::Ref<engine::ui::Text> _txtButtonUpgrade;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  // ---- selection and the information sheet
  void SelectModule(ZizerizModuleData& data);
  void DeselectModule();
  void HideSelection();
  void ShowInfo();
  void CloseInformation();
  void CancelSelection();
  void LoadProgressBars(const Settings& settings, bool isUpgrade);
  std::string GetCostBasedOnTimePassed();
  void CheckSpeedUpTrainingButtons();
  engine::GameObject* GetOpenSuppliesButton() const;
  void SpeedUpDwellerTraining(const std::string& dwellerUID);
  void HideSpeedUpDwellerTraining(const std::string& dwellerUID);
  void OpenRepairWorkshop();
  void OpenSuppliesWorkshop();
  void OpenSuppliesLab();
  void OpenWeaponsWorkshop();
  void OpenOutfitWorkshop();

  // ---- the upgrade sheet and the actions
  void Upgrade();
  void OpenUpgrade();
  void CloseUpgrade();
  void ApplyRegularUpgrade();
  void ApplyInstantUpgrade();
  void SpeedUp();
  // The continuation handed to the soft-currency purchase: bound to the room whose sheet
  // asked, so a selection changed or closed meanwhile upgrades that room all the same.
  void CanStartUpgradingAfterBuySC(const std::string& moduleUID);
  void UpgradeNotAllowed();
  void VaultIndications();
  void ActivateSpeedUp();
  void ActivateUpgrade();
  void Repair() {}
  void LoadUnlocks(const Settings& settings);
  static bool CheckLevelUpRequirements(const Level& currentLevel);
  static Requirement GetFirstLevelUpRequiremenNotPassed(const Level& currentLevel);
  // The first unmet requirement of the row, or none when all are met.
  static const Requirement* FirstUnmetRequirement(const Level& currentLevel);

  // ---- tutorial preparations
  void FTUEPreparePopupForRepair();
  void FTUEPreparePopupForSpeedUp();
  void FTUEPreparePopupForRegularUpgrade();
  void FTUEPreparePopupForCommandCenterRegularUpgrade();
  void FTUEPreparePopupForCommandCenterInstantUpgrade();
  void FTUEPrepareCommandCenterUpgrade();
  void FTUEDisabled();
  void FTUEDisabledAllHideCancel();
  void FTUEResetState();

  // ---- read by the scene and the tests
  ZizerizModuleData* CurrentModule() const { return _currentModuleData; }
  bool Shown() const;
  bool UpgradeShown() const;
  bool InformationShown() const;
  int CurrentSpeedUpCost() const { return _currentSpeedUpcost; }
  bool FTUEState() const { return _ftueState; }
  const std::shared_ptr<Settings>& RequiredSettings() const { return _zizerizModuleSettingsRequired; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Task<void> GuideTo(std::shared_ptr<Settings> kind, std::string fallbackKindUID);
  void LookSettingsUp();
  void WriteLevelText();
  void ShowCanvas(bool shown);
  void HideBarControls();
  // True for each control whose press is taken away.
  void TakePress(bool cancel, bool info, bool speedUp, bool repair, bool upgrade);
  void SetSheetInteractable(bool on);
  void CheckFTUEStepCompleted();
  void Subscribe(bool add);

  ZizerizModuleData* _currentModuleData = nullptr;
  std::shared_ptr<Settings> _currentModuleSettingsData;
  engine::Ref<engine::ui::Canvas> _canvas;
  PlayerData* _playerData = nullptr;
  int _currentSpeedUpcost = 0;
  bool _ftueState = false;
  std::shared_ptr<Settings> _zizerizModuleSettingsRequired;
};

}  // namespace burrow
