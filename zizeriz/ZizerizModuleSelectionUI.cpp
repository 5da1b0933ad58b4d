/*
 * Runs the panel of the selected room slot, driven by game events and button presses. SelectModule
 * keeps a pointer to the slot and fills the bar; from there the information and upgrade sheets
 * open, and both work on that pointer until DeselectModule clears it. The upgrade and speed-up
 * actions make their checks, write the building fields straight into the slot, and then raise an
 * event that carries the price. The speed-up price is recorded while it is being displayed and
 * charged from that record. A tutorial flag decides whether actions are reported to the step
 * listener.
 */
#include "zizeriz/ZizerizModuleSelectionUI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/inventory/InventoryManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/ProgressBarModuleInformation.h"
#include "zizeriz/SpeedUpDwellerTrainingButton.h"
#include "zizeriz/UnlockZizerizModuleSlot.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Icons = CConstants::IconsType;

constexpr const char* kGymUID = "zizeriz_module_gym";
constexpr const char* kVaultUID = "zizeriz_module_vault";
constexpr int kGuidanceWaitMs = 500;

template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
bool ActiveSelf(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
void Interactable(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}
void Tint(const engine::Ref<engine::ui::Button>& button, engine::Color color) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = color;
}
void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
// The player kept from StartGame is preferred; before that event the singleton is used, and the
// result may still be null, so callers test it.
PlayerData* Player(PlayerData* known) { return known ? known : PlayerData::Instance(); }
bool TutorialRunning(const PlayerData* player) { return player && player->FTUEInProgress(); }
// Build start times are stamped from here: the shelter's clock function when one is set, otherwise
// the profile's ServerNow.
int64_t ServerNowMs() {
  if (const ZizerizManager* shelter = ZizerizManager::Instance(); shelter && shelter->_serverClock) {
    return shelter->_serverClock();
  }
  return MyProfile::ServerNow();
}
void Sound(Sfx sfx) { PlaySceneSfx(sfx); }

}  // namespace

// ---------------------------------------------------------------- life

void ZizerizModuleSelectionUI::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  ShowCanvas(false);
  Subscribe(true);
}

void ZizerizModuleSelectionUI::OnDestroy() { Subscribe(false); }

void ZizerizModuleSelectionUI::Subscribe(bool add) {
  // The removals mirror the additions below one for one. An event added to one half belongs in the
  // other as well, or its handler would still point at this panel after OnDestroy.
  if (!add) {
    GameEvents::StartGame.RemoveAll(this);
    GameEvents::OnSelectZizerizModule.RemoveAll(this);
    GameEvents::OnDeselectZizerizModule.RemoveAll(this);
    GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
    GameEvents::OnZizerizModuleBuildingCompleted.RemoveAll(this);
    GameEvents::OnZizerizModuleStartBuilding.RemoveAll(this);
    GameEvents::OnStartZizerizRotation.RemoveAll(this);
    GameEvents::OnGlobalView.RemoveAll(this);
    GameEvents::OnChangeGameView.RemoveAll(this);
    GameEvents::OnStartBuildingMode.RemoveAll(this);
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnAirDropShowPopup.RemoveAll(this);
    CharacterBase::OnSelected.RemoveAll(this);
    MissionsManager::OnOpenPopup.RemoveAll(this);
    InventoryManager::OnOpen.RemoveAll(this);
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
    TutorialState::OnCompleted.RemoveAll(this);
    for (const auto& row : {_btnSpeedUpTraining0, _btnSpeedUpTraining1}) {
      if (row) {
        row->OnSelect.RemoveAll(this);
        row->OnHide.RemoveAll(this);
      }
    }
    return;
  }
  const auto deselect = [this](auto&&...) { DeselectModule(); };
  GameEvents::StartGame.Add(this, [this](PlayerData& player) { _playerData = &player; });
  GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData& d) { SelectModule(d); });
  GameEvents::OnDeselectZizerizModule.Add(this, deselect);
  // The completion of another room's upgrade leaves the selection alone. For the selected room the
  // panel closes, because its speed-up button and level text describe the state before completion.
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, [this](ZizerizModuleData& d) {
    if (!_currentModuleData || _currentModuleData->UID != d.UID) return;
    DeselectModule();
    if (TutorialRunning(Player(_playerData))) CheckFTUEStepCompleted();
  });
  GameEvents::OnZizerizModuleBuildingCompleted.Add(this, [this](ZizerizModuleData&) {
    if (!TutorialRunning(Player(_playerData))) return;
    DeselectModule();
    CheckFTUEStepCompleted();
  });
  // A room whose building starts becomes the selection, which shows its speed-up button if the
  // slot is marked as building. The exception is the tutorial when TutorialOverpassStep answers
  // true for the current step against SELECT_MARKET_SECOND_TIME: then the panel closes.
  GameEvents::OnZizerizModuleStartBuilding.Add(this, [this](ZizerizModuleData& d) {
    PlayerData* player = Player(_playerData);
    GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
    if (TutorialRunning(player) && managers &&
        managers->TutorialOverpassStep(TutorialState::CurrentStep(), FTUEStep::SELECT_MARKET_SECOND_TIME)) {
      DeselectModule();
      return;
    }
    SelectModule(d);
  });
  GameEvents::OnStartZizerizRotation.Add(this, deselect);
  GameEvents::OnGlobalView.Add(this, deselect);
  GameEvents::OnChangeGameView.Add(this, deselect);
  GameEvents::OnStartBuildingMode.Add(this, deselect);
  GameEvents::OnOpenMarket.Add(this, deselect);
  GameEvents::OnAirDropShowPopup.Add(this, deselect);
  CharacterBase::OnSelected.Add(this, deselect);
  MissionsManager::OnOpenPopup.Add(this, deselect);
  InventoryManager::OnOpen.Add(this, deselect);
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  for (const auto& row : {_btnSpeedUpTraining0, _btnSpeedUpTraining1}) {
    if (!row) continue;
    row->OnSelect.Add(this, [this](std::string uid) { SpeedUpDwellerTraining(uid); });
    row->OnHide.Add(this, [this](std::string uid) { HideSpeedUpDwellerTraining(uid); });
  }
}

void ZizerizModuleSelectionUI::Update() {
  // The price depends on the remaining time, so it is worked out again on each frame while the
  // selected slot is building. The call also renews the amount SpeedUp will charge.
  if (!_currentModuleData || !_currentModuleData->IsBuilding) return;
  SetText(_txtSpeedUpCost, GetCostBasedOnTimePassed());
}

bool ZizerizModuleSelectionUI::Shown() const { return _canvas && _canvas->enabled(); }
bool ZizerizModuleSelectionUI::UpgradeShown() const { return ActiveSelf(_upgradePopup); }
bool ZizerizModuleSelectionUI::InformationShown() const { return ActiveSelf(_informationPopup); }

void ZizerizModuleSelectionUI::ShowCanvas(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
}

// ---------------------------------------------------------------- selection

void ZizerizModuleSelectionUI::SelectModule(ZizerizModuleData& data) {
  PlayerData* player = Player(_playerData);
  // Refusing the gym during the tutorial also drops the selection that was there before, so the
  // panel does not go on showing another room.
  if (data.SettingsDataUID == kGymUID && TutorialRunning(player)) {
    DeselectModule();
    return;
  }
  engine::Log::Info("Select module '" + data.UID + "', settings: " + data.SettingsDataUID);
  // The slot is not copied: the actions below write through this pointer into the record the
  // caller passed. It has to outlive the selection, which ends when DeselectModule sets the
  // pointer to null.
  _currentModuleData = &data;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  _currentModuleSettingsData = shelter ? shelter->GetZizerizModuleSettingsDataByUID(data.SettingsDataUID) : nullptr;
  if (!_currentModuleSettingsData) _currentModuleSettingsData = data.SettingsData();

  SetText(_txtName, Upper(data.GetModuleName()));
  WriteLevelText();
  Show(_txtName, true);
  Show(_txtLevel, true);
  Show(_btnSpeedUp, data.IsBuilding);

  const Types type = data.Type();
  // A workshop button needs an idle room of its own kind, so at most one of the five shows. The
  // weapon and outfit workshops also depend on the crafting feature being available.
  const bool idle = !data.IsBuilding;
  const bool crafting = TitleData::craftingData.IsFeatureAvailable();
  Show(_btnRepairWorkshop, idle && type == Types::REPAIR_WORKSHOP);
  Show(_btnSuppliesWorkshop, idle && type == Types::SUPPLIES_WORKSHOP);
  Show(_btnSuppliesLab, idle && type == Types::SUPPLIES_LAB);
  Show(_btnWeaponWorkshop, idle && crafting && type == Types::WEAPON_WORKSHOP);
  Show(_btnOutfitWorkshop, idle && crafting && type == Types::OUTFIT_WORKSHOP);

  if (data.IsBuilding) SetText(_txtSpeedUpCost, GetCostBasedOnTimePassed());

  // The order of the cases matters. A slot at level 0 that is being built falls into the first and
  // shows neither button; the same slot waiting for its building shows repair; a level 3 room
  // below its maximum shows upgrade.
  if (data.AtMaxLevel() || data.IsBuilding) {
    Show(_btnUpgrade, false);
    Show(_btnRepair, false);
  } else if (data.NeedBuilding && data.CurrentLevel == 0) {
    Show(_btnUpgrade, false);
    Show(_btnRepair, true);
  } else {
    Show(_btnRepair, false);
    Show(_btnUpgrade, true);
    SetText(_txtButtonUpgrade, TutorialRunning(player) && type == Types::BARRACKS ? "Repair" : "Upgrade");
  }
  Show(_btnInfo, true);
  Show(_btnCancel, true);
  CheckSpeedUpTrainingButtons();
  ShowCanvas(true);
  GameEvents::OnZizerizModuleSelected.Invoke(data);
}

void ZizerizModuleSelectionUI::HideBarControls() {
  Show(_btnInfo, false);
  Show(_btnCancel, false);
  Show(_btnUpgrade, false);
  Show(_btnSpeedUp, false);
  Show(_btnSpeedUpTraining0, false);
  Show(_btnSpeedUpTraining1, false);
  Show(_btnRepairWorkshop, false);
  Show(_btnSuppliesWorkshop, false);
  Show(_btnSuppliesLab, false);
  Show(_btnWeaponWorkshop, false);
  Show(_btnOutfitWorkshop, false);
}

void ZizerizModuleSelectionUI::DeselectModule() {
  // The pointer is cleared before CloseUpgrade and the two events, so a listener that looks back
  // at this panel finds no selection. Calling this with nothing selected is allowed: the events
  // are still raised, and the closing sound plays only if the upgrade sheet was open.
  HideBarControls();
  _currentModuleData = nullptr;
  CloseUpgrade();
  ShowCanvas(false);
  GameEvents::OnZizerizModuleDeselected.Invoke();
}

void ZizerizModuleSelectionUI::HideSelection() {
  // Unlike DeselectModule this keeps the slot pointer, because the information sheet that replaces
  // the bar still works on it.
  Show(_txtName, false);
  Show(_txtLevel, false);
  HideBarControls();
}

void ZizerizModuleSelectionUI::LookSettingsUp() {
  if (_currentModuleSettingsData || !_currentModuleData) return;
  if (const ZizerizManager* shelter = ZizerizManager::Instance()) {
    _currentModuleSettingsData = shelter->GetZizerizModuleSettingsDataByUID(_currentModuleData->SettingsDataUID);
  }
}

void ZizerizModuleSelectionUI::WriteLevelText() {
  if (!_currentModuleData) return;
  const int level = _currentModuleData->CurrentLevel;
  SetText(_txtLevel, level == 0 ? "[BUILDING]" : "[Level " + std::to_string(level) + "]");
}

// ---------------------------------------------------------------- the information sheet

void ZizerizModuleSelectionUI::ShowInfo() {
  if (!_currentModuleData) return;
  Sound(Sfx::GENERIC_BUTTON);
  LookSettingsUp();
  if (_currentModuleSettingsData) {
    SetText(_txtInformationDescription, _currentModuleSettingsData->Description);
    LoadProgressBars(*_currentModuleSettingsData, false);
  }
  SetText(_txtInformationName, Upper(_currentModuleData->GetModuleName()) + " (LEVEL " +
                                   std::to_string(_currentModuleData->CurrentLevel) + ")");
  Show(_informationPopup, true);
  if (_canvas && _informationPopupContent) {
    if (animateOpen) {
      animateOpen(*_canvas, _informationPopupContent->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  HideSelection();
  GameEvents::OnZizerizInfoOptionSelected.Invoke();
}

void ZizerizModuleSelectionUI::CloseInformation() {
  Sound(Sfx::GENERIC_BUTTON);
  Show(_informationPopup, false);
  GameEvents::OnZizerizInformationOptionClosed.Invoke();
  // The sheet hid the bar: left selected, the room would keep an empty panel with no way out.
  if (_currentModuleData) DeselectModule();
}

void ZizerizModuleSelectionUI::CancelSelection() {
  Sound(Sfx::GENERIC_BUTTON);
  DeselectModule();
  GameEvents::OnCloseZizerizModuleSelection.Invoke();
}

void ZizerizModuleSelectionUI::LoadProgressBars(const Settings& settings, bool isUpgrade) {
  if (isUpgrade && settings.Type == Types::COMMAND_CENTER) {
    if (_progressBarRoomCapacity) _progressBarRoomCapacity->Hide();
    if (_progressBarResourceProduction) _progressBarResourceProduction->Hide();
    return;
  }
  if (!_currentModuleData) return;
  const ZizerizModuleData& slot = *_currentModuleData;
  const Level current = slot.GetCurrentLevelData();
  // The current level number also serves as the index of the next row: rows count from zero, so a
  // room at level 2 has its own row at index 1 and the following one at index 2.
  const Level next = slot.GetLevelData(slot.CurrentLevel);
  if (_progressBarRoomCapacity) {
    // The number after the capacity is the gain. With room for 4 now and 6 at the next level, the
    // upgrade sheet passes 2 and the information sheet 0.
    _progressBarRoomCapacity->LoadData("Room capacity", static_cast<int>(slot.DwellersInside.size()),
                                       current.dwellersCapacity,
                                       isUpgrade ? next.dwellersCapacity - current.dwellersCapacity : 0, Types::NONE,
                                       nullptr);
  }
  const auto icon = [this](Icons type) -> engine::ui::SpriteRef {
    return _iconsManagerData ? _iconsManagerData->GetIconByType(type) : nullptr;
  };
  const PlayerData* player = Player(_playerData);
  std::string title;
  Icons iconType = Icons::NONE;
  int amount = 0;
  int total = 0;
  int upgrade = 0;
  // The switch collects a title, an icon and three numbers; the bar itself is loaded once, further
  // down. Production reads the slot's own stock, support reads the player's total of the resource,
  // and the training kinds have a ceiling but leave the amount at 0.
  switch (settings.Type) {
    case Types::PRODUCTION:
      switch (settings.Resource) {
        case Resources::FOOD:
          title = "Food production";
          iconType = Icons::FOOD;
          break;
        case Resources::MONEY:
          title = "Money production";
          iconType = Icons::MONEY;
          break;
        case Resources::GUNPOWDER:
          title = "Gunpowder production";
          iconType = Icons::GUNPOWDER;
          break;
        default:
          break;
      }
      // Rounded down so that a fraction of a unit is not displayed as a whole one: a stock of 12.9
      // shows 12.
      amount = static_cast<int>(std::floor(slot.CurrentProductionAmount));
      total = current.maxProductionAmount;
      upgrade = next.maxProductionAmount - current.maxProductionAmount;
      break;
    case Types::SUPPORT:
      switch (settings.Resource) {
        case Resources::FOOD:
          title = "Food support";
          iconType = Icons::FOOD;
          if (player) {
            amount = static_cast<int>(std::floor(player->Food));
            total = static_cast<int>(std::floor(player->MaxFoodCapacity));
          }
          break;
        case Resources::MONEY:
          title = "Money support";
          iconType = Icons::MONEY;
          if (player) {
            amount = player->Money;
            total = static_cast<int>(std::floor(player->MaxMoneyCapacity));
          }
          break;
        case Resources::GUNPOWDER:
          title = "Gunpowder support";
          iconType = Icons::GUNPOWDER;
          if (player) {
            amount = static_cast<int>(std::floor(player->Gunpowder));
            total = static_cast<int>(std::floor(player->MaxGunpowderCapacity));
          }
          break;
        default:
          break;
      }
      upgrade = next.maxResourceCapacity - current.maxResourceCapacity;
      break;
    case Types::TRAINING:
    case Types::ACCOUNT_OFFICE:
    case Types::KITCHEN:
    case Types::ARMOURER_ACADEMY: {
      static constexpr struct {
        Types type;
        const char* title;
        Icons icon;
      } kTrainings[] = {{Types::TRAINING, "Fighter Training", Icons::TRAINING},
                        {Types::ACCOUNT_OFFICE, "Account Training", Icons::MONEY_TRAINING},
                        {Types::KITCHEN, "Kitchen", Icons::FOOD_TRAINING},
                        {Types::ARMOURER_ACADEMY, "Armourer Academy", Icons::GUNPOWDER_TRAINING}};
      for (const auto& t : kTrainings) {
        if (t.type != settings.Type) continue;
        title = t.title;
        iconType = t.icon;
      }
      total = current.maxTrainingLevel;
      upgrade = next.maxTrainingLevel - current.maxTrainingLevel;
      break;
    }
    default:
      if (_progressBarResourceProduction) _progressBarResourceProduction->gameObject().SetActive(false);
      iconType = Icons::NONE;
      break;
  }
  // This list repeats the kinds that have a case above. A kind given a case but missing here would
  // have its numbers collected and then dropped.
  const bool second = settings.Type == Types::PRODUCTION || settings.Type == Types::SUPPORT ||
                      settings.Type == Types::TRAINING || settings.Type == Types::ACCOUNT_OFFICE ||
                      settings.Type == Types::KITCHEN || settings.Type == Types::ARMOURER_ACADEMY;
  if (second && _progressBarResourceProduction) {
    _progressBarResourceProduction->LoadData(title, amount, total, isUpgrade ? upgrade : 0, settings.Type,
                                             iconType == Icons::NONE ? nullptr : icon(iconType));
  }
  // The same two bar objects serve both sheets, so they move under the container of the sheet
  // being opened; without that container they stay where they are.
  const engine::Ref<engine::GameObject>& parent =
      isUpgrade ? _upgradeProgressBarsContainer : _informationProgressBarsContainer;
  if (parent) {
    for (const auto& bar : {_progressBarRoomCapacity, _progressBarResourceProduction}) {
      if (bar) bar->gameObject().SetParent(parent.get());
    }
  }
}

std::string ZizerizModuleSelectionUI::GetCostBasedOnTimePassed() {
  const int price = _currentModuleData ? _currentModuleData->GetSpeedUpBuildingCost() : 0;
  if (price > 0) {
    Show(_speedUpCostContainer, true);
    Show(_speedUpFreeCostContainer, false);
    _currentSpeedUpcost = price;
    return std::to_string(price);
  }
  _currentSpeedUpcost = 0;
  Show(_speedUpCostContainer, false);
  Show(_speedUpFreeCostContainer, true);
  return "FREE";
}

void ZizerizModuleSelectionUI::CheckSpeedUpTrainingButtons() {
  if (!_currentModuleData) return;
  Show(_btnSpeedUpTraining0, false);
  Show(_btnSpeedUpTraining1, false);
  const Types type = _currentModuleData->Type();
  if (type != Types::TRAINING && type != Types::ACCOUNT_OFFICE && type != Types::KITCHEN &&
      type != Types::ARMOURER_ACADEMY) {
    return;
  }
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  const engine::Ref<SpeedUpDwellerTrainingButton>* rows[] = {&_btnSpeedUpTraining0, &_btnSpeedUpTraining1};
  size_t filled = 0;
  // Rows fill in the order of the slot's list, and dwellers who are unknown to the roster or not
  // training take none. With an idle first dweller and two trainees after, the trainees get rows 0
  // and 1; a third trainee would get no row.
  for (const std::string& uid : _currentModuleData->DwellersInside) {
    if (filled == 2) break;
    std::shared_ptr<UnitInfoData> dweller = roster->GetDwellerDataByUID(uid);
    if (!dweller) continue;
    if (!dweller->IsTraining && !dweller->IsAccountTraining && !dweller->IsFoodTraining &&
        !dweller->IsGunpowderTraining) {
      continue;
    }
    const engine::Ref<SpeedUpDwellerTrainingButton>& row = *rows[filled++];
    if (!row) continue;
    row->gameObject().SetActive(true);
    row->LoadData(std::move(dweller), _spriteFighterIcon, _spriteAccountIcon, _spriteFoodIcon, _spriteGunpowderIcon,
                  _colorSpeedUpAccount);
  }
}

void ZizerizModuleSelectionUI::SpeedUpDwellerTraining(const std::string& dwellerUID) {
  // The speed-up itself is not carried out here; the panel just takes the row away for that
  // dweller.
  HideSpeedUpDwellerTraining(dwellerUID);
}

void ZizerizModuleSelectionUI::HideSpeedUpDwellerTraining(const std::string& dwellerUID) {
  for (const auto& row : {_btnSpeedUpTraining0, _btnSpeedUpTraining1}) {
    if (row && row->Data() && row->Data()->UID == dwellerUID) {
      row->gameObject().SetActive(false);
      return;
    }
  }
}

engine::GameObject* ZizerizModuleSelectionUI::GetOpenSuppliesButton() const {
  return _btnSuppliesWorkshop ? &_btnSuppliesWorkshop->gameObject() : nullptr;
}

void ZizerizModuleSelectionUI::OpenRepairWorkshop() {
  engine::Log::Info("Invoke OnOpenRepairWorkshopPopup");
  PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke();
}
void ZizerizModuleSelectionUI::OpenSuppliesWorkshop() {
  engine::Log::Info("Invoke OnOpenSuppliesWorskhop");
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
}
void ZizerizModuleSelectionUI::OpenSuppliesLab() {
  engine::Log::Info("Invoke OnOpenSuppliesLab");
  PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
}
void ZizerizModuleSelectionUI::OpenWeaponsWorkshop() {
  engine::Log::Info("Invoke OnOpenWeaponWorkshop");
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
}
void ZizerizModuleSelectionUI::OpenOutfitWorkshop() {
  engine::Log::Info("Invoke OnOpenOutfitWorkshop");
  CraftingUI::OnOpenArmorCraftingUI.Invoke();
}

// ---------------------------------------------------------------- the upgrade sheet

void ZizerizModuleSelectionUI::Upgrade() {
  PlayerData* player = Player(_playerData);
  // This opens the sheet and starts no building. The free builders are counted first: with 2
  // unlocked and 2 rooms under construction none is left, and an event is raised instead. Missing
  // player data counts as no builders unlocked.
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const int builders = (player ? player->PlayerProgressData().constructorsUnlocked : 0) -
                       (shelter ? shelter->GetCurrentlyBuildingModuleCount() : 0);
  if (builders <= 0) {
    Sound(Sfx::GENERIC_BUTTON);
    GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Invoke();
    return;
  }
  Sound(Sfx::START_BUILDING);
  if (!_currentModuleData) return;
  LookSettingsUp();
  if (!_currentModuleSettingsData) {
    engine::Log::Error("No room kind for the slot '" + _currentModuleData->UID + "'");
    return;
  }
  const ZizerizModuleData& slot = *_currentModuleData;
  const Settings& kind = *_currentModuleSettingsData;
  const Level current = slot.GetCurrentLevelData();
  SetText(_txtUpgradeDescription, kind.Description);
  SetText(_txtUpgradeName, Upper(slot.GetModuleName()) + " (LEVEL " + std::to_string(slot.CurrentLevel) + ")");
  // The row of the current level carries the price and time of leaving it, so a level 2 room reads
  // the cost of reaching level 3 from its level 2 row.
  SetText(_txtUpgradeRegularCost, std::to_string(current.upgradeCostSC));
  SetText(_txtUpgradeInstantCost, std::to_string(kind.GetInstantUpgradeCostForNextLevel(slot.CurrentLevel)));
  SetText(_txtUpgradeRegularTime, Utils::FormatTime(static_cast<float>(current.upgradeTime)));
  SetText(_txtUpgradeLabel, TutorialRunning(player) && kind.Type == Types::BARRACKS ? "REPAIR" : "UPGRADE");
  LoadProgressBars(kind, true);
  LoadUnlocks(kind);

  // Forgotten before the check, so that UpgradeNotAllowed cannot guide the player to a requirement
  // found for an earlier room.
  _zizerizModuleSettingsRequired = nullptr;
  const bool met = CheckLevelUpRequirements(current);
  if (met) {
    Show(_requirementsContainer, false);
  } else {
    Show(_requirementsContainer, true);
    const Requirement first = GetFirstLevelUpRequiremenNotPassed(current);
    // The link to the required kind is weak and may have expired, in which case the text falls
    // back to "room", as in "Level 3 room is required". The kind found is kept for
    // UpgradeNotAllowed.
    _zizerizModuleSettingsRequired = first.zizerizModule.lock();
    SetText(_txtRequirements, "Level " + std::to_string(first.levelRequired) + " " +
                                  (_zizerizModuleSettingsRequired ? _zizerizModuleSettingsRequired->DisplayName : "room") +
                                  " is required");
  }
  for (const auto& button : {_btnInstantUpgrade, _btnRegularUpgrade}) {
    Interactable(button, met);
    Tint(button, met ? _colorEnable : _colorDisable);
  }
  // Compares the price with the storage limit, not the present money: at a limit of 1000 a price
  // of 1500 cannot be saved up. The warning does not lock the buttons.
  Show(_vaultWarning, player && player->MaxMoneyCapacity < static_cast<float>(current.upgradeCostSC));
  OpenUpgrade();
  if (_ftueState) CheckFTUEStepCompleted();
}

void ZizerizModuleSelectionUI::OpenUpgrade() {
  Show(_upgradePopup, true);
  if (_canvas && _upgradePopupContent) {
    if (animateOpen) {
      animateOpen(*_canvas, _upgradePopupContent->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  GameEvents::OnZizerizUpgradeOptionSelected.Invoke();
}

void ZizerizModuleSelectionUI::CloseUpgrade() {
  // The sound depends on the sheet being open, but the event is raised in either case, also on a
  // deselection that had no sheet open.
  if (ActiveSelf(_upgradePopup)) {
    Sound(Sfx::GENERIC_BUTTON);
    _upgradePopup->SetActive(false);
  }
  GameEvents::OnZizerizUpgradeOptionClosed.Invoke();
}

void ZizerizModuleSelectionUI::LoadUnlocks(const Settings& settings) {
  if (!_currentModuleData) return;
  // The unlocks come from the row of the level being reached. Four tiles and two unlocks give two
  // filled tiles and two hidden ones; unlocks beyond the number of tiles are not displayed.
  const Level next = _currentModuleData->GetLevelData(_currentModuleData->CurrentLevel);
  const size_t n = next.levelUpUnlocks.size();
  for (size_t i = 0; i < _unlockSlots.size(); ++i) {
    const engine::Ref<UnlockZizerizModuleSlot>& tile = _unlockSlots[i];
    if (!tile) continue;
    const std::shared_ptr<Settings> kind = i < n ? next.levelUpUnlocks[i].zizerizModule.lock() : nullptr;
    if (!kind) {
      tile->Hide();
      continue;
    }
    tile->LoadData(kind->DisplayName,
                   next.levelUpUnlocks[i].action == Settings::PlayerActions::BUILD ? "New Room" : "Upgrade",
                   kind->PicPreview);
  }
  Show(_unlocksContainer, n > 0);
  Show(_txtNoUnlocksAfterUpgrading, settings.Type == Types::COMMAND_CENTER && n == 0);
}

// This and the method below rest on the same search, so the lock on the buttons and the
// requirement named in the text cannot disagree.
bool ZizerizModuleSelectionUI::CheckLevelUpRequirements(const Level& currentLevel) {
  return FirstUnmetRequirement(currentLevel) == nullptr;
}

ZizerizModuleSelectionUI::Requirement ZizerizModuleSelectionUI::GetFirstLevelUpRequiremenNotPassed(
    const Level& currentLevel) {
  const Requirement* unmet = FirstUnmetRequirement(currentLevel);
  return unmet ? *unmet : Requirement{};
}

// Gives the first unmet entry in list order, or null when the list is empty or fully met. The
// pointer refers into `currentLevel`, so it is valid as long as that row lives;
// GetFirstLevelUpRequiremenNotPassed hands out a copy instead.
const ZizerizModuleSelectionUI::Requirement* ZizerizModuleSelectionUI::FirstUnmetRequirement(
    const Level& currentLevel) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  for (const Requirement& r : currentLevel.levelUpRequirements) {
    const std::shared_ptr<Settings> kind = r.zizerizModule.lock();
    // A kind the title data does not hold can never be met: the upgrade stays locked, as
    // the server would refuse it.
    if (!kind) {
      engine::Log::Warning("A level-up requirement names no room kind; it is not met");
      return &r;
    }
    if (!shelter || !shelter->ExistZizerizModuleRequired(*kind, r.levelRequired)) return &r;
  }
  return nullptr;
}

// ---------------------------------------------------------------- the actions

void ZizerizModuleSelectionUI::ApplyRegularUpgrade() {
  if (!_currentModuleData) return;
  PlayerData* player = Player(_playerData);
  ZizerizModuleData& slot = *_currentModuleData;
  const Level current = slot.GetCurrentLevelData();
  const int price = current.upgradeCostSC;
  // Requirements come before money, so a player who lacks both hears of the requirements and is
  // not offered a purchase for an upgrade that stays locked.
  if (!CheckLevelUpRequirements(current)) {
    Sound(Sfx::GENERIC_BUTTON);
    engine::Log::Info("<color=red>Level up requirements aren't passed yet</color>");
    GameEvents::OnErrorNotPassLevelUpRequirements.Invoke();
    return;
  }
  if (!player) return;
  if (player->Money < price) {
    Sound(Sfx::GENERIC_BUTTON);
    engine::Log::Info("<color=red>Your MONEY is not enough</color>");
    // With a price of 500 and 320 in hand, 180 is missing; the conversion prices that gap, not the
    // whole upgrade.
    const int missing = price - player->Money;
    int totalSC = 0;
    int priceHC = 0;
    player->GetConversionBetweenHCAndSC(missing, totalSC, priceHC);
    // The purchase may finish after the panel is gone or another room is selected. The callback
    // therefore tests its Ref and carries the slot's uid in place of a pointer.
    const engine::Ref<ZizerizModuleSelectionUI> self = refAs<ZizerizModuleSelectionUI>();
    const std::string uid = slot.UID;
    GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Invoke(missing, priceHC, [self, uid] {
      if (self) self->CanStartUpgradingAfterBuySC(uid);
    });
    return;
  }
  Sound(Sfx::REGULAR_UPGRADE);
  // The start and duration are in the slot before the event goes out, because its listeners
  // receive the slot itself. The money is not deducted here; the price travels with the event.
  slot.TimestampStartBuilding = ServerNowMs();
  slot.TimeBuildingDuration = current.upgradeTime;
  GameEvents::OnZizerizModuleRegularUpgrade.Invoke(slot, price);
  CloseUpgrade();
  ActivateSpeedUp();
  if (_ftueState) CheckFTUEStepCompleted();
}

void ZizerizModuleSelectionUI::CanStartUpgradingAfterBuySC(const std::string& moduleUID) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  ZizerizModuleData* slot = shelter ? shelter->GetZizerizModuleDataByUID(moduleUID) : nullptr;
  if (!slot) {
    engine::Log::Info("<color=red>Current module data is NULL</color>");
    return;
  }
  const Level current = slot->GetCurrentLevelData();
  slot->TimestampStartBuilding = ServerNowMs();
  slot->TimeBuildingDuration = current.upgradeTime;
  slot->IsBuilding = true;
  GameEvents::OnZizerizModuleRegularUpgrade.Invoke(*slot, current.upgradeCostSC);
  CloseUpgrade();
  // The bar belongs to the selected slot; if the player has moved on to another room, its buttons
  // stay as they are.
  if (_currentModuleData == slot) ActivateSpeedUp();
}

void ZizerizModuleSelectionUI::ApplyInstantUpgrade() {
  if (!_currentModuleData) return;
  PlayerData* player = Player(_playerData);
  LookSettingsUp();
  if (!player || !_currentModuleSettingsData) return;
  ZizerizModuleData& slot = *_currentModuleData;
  // Taken before the level rises: asked afterwards, the same call would price the following
  // upgrade.
  const int price = _currentModuleSettingsData->GetInstantUpgradeCostForNextLevel(slot.CurrentLevel);
  if (player->HardCurrency < price) {
    Sound(Sfx::GENERIC_BUTTON);
    engine::Log::Info("<color=red>Your HARD CURRENCY is not enough</color>");
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    CloseUpgrade();
    return;
  }
  if (!CheckLevelUpRequirements(slot.GetCurrentLevelData())) {
    Sound(Sfx::GENERIC_BUTTON);
    engine::Log::Info("<color=red>Level up requirements aren't passed yet</color>");
    GameEvents::OnErrorNotPassLevelUpRequirements.Invoke();
    return;
  }
  Sound(Sfx::INSTANT_UPGRADE);
  // The upgrade is over at once: the building fields are cleared and a level 3 slot becomes level
  // 4 before the event, so its listeners read the finished state.
  slot.TimestampStartBuilding = 0;
  slot.TimeBuildingDuration = 0;
  slot.IsBuilding = false;
  slot.CurrentLevel += 1;
  WriteLevelText();
  GameEvents::OnZizerizModuleInstantUpgrade.Invoke(slot, price);
  CloseUpgrade();
  if (_ftueState) CheckFTUEStepCompleted();
}

void ZizerizModuleSelectionUI::SpeedUp() {
  if (!_currentModuleData || !_currentModuleData->IsBuilding) return;
  const PlayerData* player = Player(_playerData);
  if (!player) return;
  // The price is the one last written by GetCostBasedOnTimePassed, so the player pays what the
  // button displayed. A free speed-up has price 0 and passes with an empty purse.
  if (player->HardCurrency < _currentSpeedUpcost) {
    Sound(Sfx::GENERIC_BUTTON);
    engine::Log::Info("<color=red>Your HARD CURRENCY is not enough to Speed up</color>");
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  Sound(Sfx::SPEED_UP_UPGRADE);
  ZizerizModuleData& slot = *_currentModuleData;
  slot.TimestampStartBuilding = 0;
  slot.TimeBuildingDuration = 0;
  slot.IsBuilding = false;
  slot.CurrentLevel += 1;
  WriteLevelText();
  const int price = _currentSpeedUpcost;
  _currentSpeedUpcost = 0;
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(slot, price);
  CancelSelection();
  if (_ftueState) CheckFTUEStepCompleted();
}

void ZizerizModuleSelectionUI::ActivateSpeedUp() {
  Show(_btnSpeedUp, true);
  Show(_btnUpgrade, false);
}

void ZizerizModuleSelectionUI::ActivateUpgrade() {
  Show(_btnSpeedUp, false);
  // A room at its maximum gets neither button. With no selection there is no maximum to test, and
  // the button shows.
  Show(_btnUpgrade, !_currentModuleData || !_currentModuleData->AtMaxLevel());
}

// ---------------------------------------------------------------- guidance

void ZizerizModuleSelectionUI::UpgradeNotAllowed() {
  Sound(Sfx::GENERIC_BUTTON);
  CloseUpgrade();
  CancelSelection();
  // Started after the selection is cleared; the required kind is a field of its own and survives
  // that. When none was recorded the player is led to the command centre. Forget leaves the task
  // running without anyone waiting for it.
  GuideTo(_zizerizModuleSettingsRequired, ZizerizManager::kCommandCenterUID).Forget();
}

void ZizerizModuleSelectionUI::VaultIndications() {
  Sound(Sfx::GENERIC_BUTTON);
  CloseUpgrade();
  CancelSelection();
  GuideTo(nullptr, kVaultUID).Forget();
}

// The parameters are taken by value because the coroutine is suspended during its delays, when the
// caller's arguments may be gone. It uses no member of the panel, so the steps do not depend on
// the selection.
engine::Task<void> ZizerizModuleSelectionUI::GuideTo(std::shared_ptr<Settings> kind, std::string fallbackKindUID) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter) co_return;
  ZizerizModule* target = shelter->GetZizerizModuleBySettingsUID(kind ? kind->UID : fallbackKindUID);
  // A required room that is not in the shelter turns into a request to build it; there is then no
  // place to move the camera to.
  if (!target || !target->Data()) {
    if (kind) GameEvents::OnAskForBuildingRoomAssistance.Invoke(kind->UID);
    co_return;
  }
  // A shared pointer of its own keeps the slot alive through the waits.
  const std::shared_ptr<ZizerizModuleData> slot = target->Data();
  const PlayerData* player = PlayerData::Instance();
  // A room on column 2 seen from column 0 means rotation, 500 ms, camera, 500 ms, then the
  // assistance request. On the column in view the first wait falls away.
  if (player && slot->Column != player->CurrentZizerizColumn) {
    GameEvents::OnRotateZizerizToColumn.Invoke(slot->Column);
    co_await engine::Delay(kGuidanceWaitMs);
  }
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*slot);
  co_await engine::Delay(kGuidanceWaitMs);
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.Invoke(*slot);
}

// ---------------------------------------------------------------- tutorial

void ZizerizModuleSelectionUI::CheckFTUEStepCompleted() {
  // Outside a guided step this does nothing, so callers need not test the flag first.
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// Each preparation only takes the press from the controls it names (they stay visible).
void ZizerizModuleSelectionUI::TakePress(bool cancel, bool info, bool speedUp, bool repair, bool upgrade) {
  // A false argument leaves the control as it was and does not give the press back; FTUEResetState
  // does that.
  if (cancel) Interactable(_btnCancel, false);
  if (info) Interactable(_btnInfo, false);
  if (speedUp) Interactable(_btnSpeedUp, false);
  if (repair) Interactable(_btnRepair, false);
  if (upgrade) Interactable(_btnUpgrade, false);
}

void ZizerizModuleSelectionUI::SetSheetInteractable(bool on) {
  // The regular upgrade button is absent from this group, so with the sheet locked it remains the
  // way forward.
  Interactable(_btnUpgradeTapClose, on);
  Interactable(_btnUpgradeClose, on);
  Interactable(_btnInstantUpgrade, on);
}

void ZizerizModuleSelectionUI::FTUEPreparePopupForRepair() {
  // _btnUpgrade keeps its press, since in the tutorial that button carries the word "Repair" for
  // the barracks.
  TakePress(true, true, true, true, false);
  _ftueState = true;
}
void ZizerizModuleSelectionUI::FTUEPreparePopupForSpeedUp() {
  TakePress(true, true, false, true, true);
  _ftueState = true;
}
void ZizerizModuleSelectionUI::FTUEPreparePopupForRegularUpgrade() {
  TakePress(true, true, true, true, false);
  SetSheetInteractable(false);
  _ftueState = true;
}
void ZizerizModuleSelectionUI::FTUEPreparePopupForCommandCenterRegularUpgrade() { FTUEPreparePopupForRegularUpgrade(); }
// The tutorial builds a room right after the command centre's upgrade, and the player has one
// builder: the upgrade it guides is the one that is over at once.
void ZizerizModuleSelectionUI::FTUEPreparePopupForCommandCenterInstantUpgrade() {
  // The base preparation blocks the instant button, so it has to run before the two lines that
  // swap the roles. Upgrade() sets both buttons anew when the sheet opens, so this choice lasts
  // only if made after that.
  FTUEPreparePopupForRegularUpgrade();
  Interactable(_btnInstantUpgrade, true);
  Interactable(_btnRegularUpgrade, false);
}
void ZizerizModuleSelectionUI::FTUEPrepareCommandCenterUpgrade() {
  TakePress(true, true, true, true, false);
  Interactable(_btnUpgrade, true);
  _ftueState = true;
}
void ZizerizModuleSelectionUI::FTUEDisabled() { TakePress(true, true, true, true, true); }
void ZizerizModuleSelectionUI::FTUEDisabledAllHideCancel() {
  TakePress(true, true, true, true, true);
  Show(_btnCancel, false);
  _ftueState = true;
}
void ZizerizModuleSelectionUI::FTUEResetState() {
  // Runs when a step is completed and at the tutorial's end. It returns presses, not visibility: a
  // cancel button hidden by FTUEDisabledAllHideCancel comes back with the next SelectModule. The
  // regular upgrade button is left to Upgrade(), which sets it whenever the sheet opens.
  for (const auto& button : {_btnCancel, _btnInfo, _btnSpeedUp, _btnRepair, _btnUpgrade}) Interactable(button, true);
  SetSheetInteractable(true);
  _ftueState = false;
}

}  // namespace burrow
