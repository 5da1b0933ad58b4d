/*
 * Runs the panel that opens when a dweller is tapped: name, level, a notice at the room's training
 * cap, a speed-up row, and buttons to move, equip or cancel. _data holds the selected dweller and
 * is null when nothing is selected. Selecting fills the panel before showing it, Update refreshes
 * the speed-up row while it is open, and many game events close it. Tutorial steps narrow which
 * buttons respond and set _ftueState, which makes a button press report back to the tutorial.
 */
#include "zizeriz/ZizerizCharacterSelectionUI.h"

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/GameUtils.h"
#include "zizeriz/SpeedUpDwellerTrainingButton.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// References from the scene may be unset, so both helpers skip an empty one; the panel then works
// without that element.
template <class T>
void ShowObject(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
void Interactable(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}
}  // namespace

// ---- life

void ZizerizCharacterSelectionUI::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  ShowCanvas(false);
  // Accepts any arguments, so one handler fits events with different signatures.
  const auto hide = [this](auto&&...) { HideSelection(); };
  CharacterBase::OnSelected.Add(this, [this](CharacterBase& c) { CharacterSelected(c); });
  GameEvents::StartGame.Add(this, [this](PlayerData& player) { _playerData = &player; });
  GameEvents::OnSelectZizerizModule.Add(this, hide);
  GameEvents::OnGlobalView.Add(this, hide);
  GameEvents::OnOpenMarket.Add(this, hide);
  GameEvents::OnStartBuildingMode.Add(this, hide);
  GameEvents::OnStartZizerizRotation.Add(this, hide);
  MissionsManager::OnOpenPopup.Add(this, hide);
  InventoryManager::OnOpen.Add(this, hide);
  GameEvents::OnRecollectTrainingCompleted.Add(this, [this](UnitInfoData& d) { RecollectTrainingCompleted(d); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

// The handlers capture this object while the events outlive it, so each event subscribed in Awake
// needs its removal here.
void ZizerizCharacterSelectionUI::OnDestroy() {
  CharacterBase::OnSelected.RemoveAll(this);
  GameEvents::StartGame.RemoveAll(this);
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
  GameEvents::OnGlobalView.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnStartBuildingMode.RemoveAll(this);
  GameEvents::OnStartZizerizRotation.RemoveAll(this);
  MissionsManager::OnOpenPopup.RemoveAll(this);
  InventoryManager::OnOpen.RemoveAll(this);
  GameEvents::OnRecollectTrainingCompleted.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

// The room flags come from CheckMaxTrainingInfo at selection time; in other rooms there is no
// training to refresh.
void ZizerizCharacterSelectionUI::Update() {
  if (Shown() && (_isAtGym || _isAtAccountOffice || _isAtKitchen || _isAtArmourer)) UpdateTrainingInfo();
}

bool ZizerizCharacterSelectionUI::Shown() const { return _canvas && _canvas->enabled(); }

void ZizerizCharacterSelectionUI::ShowCanvas(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
}

// ---- opening and closing

void ZizerizCharacterSelectionUI::HideSelection() {
  // Clearing _data as well as hiding matters: with the old dweller kept, the next tap on it would
  // count as a second tap and not open the panel.
  _data = nullptr;
  ShowCanvas(false);
}

void ZizerizCharacterSelectionUI::CharacterSelected(CharacterBase& character) {
  const std::shared_ptr<UnitInfoData>& dweller = character.UnitInfo();
  if (!dweller) return;
  // Compares by UID, so a second tap on the same dweller closes the panel, while a tap on another
  // one refills it in place.
  if (_data && _data->UID == dweller->UID) {
    HideSelection();
    return;
  }
  _data = dweller;
  if (_txtName) _txtName->text = _data->BaseData.Name;
  if (_txtLevel) _txtLevel->text = "[Level " + std::to_string(_data->TrainingLevel) + "]";
  CheckMaxTrainingInfo();
  UpdateTrainingInfo();
  ShowCanvas(true);
}

// Reads the level of the dweller on display, not of the one in the event, so a completion
// elsewhere merely rewrites the same text.
void ZizerizCharacterSelectionUI::RecollectTrainingCompleted(UnitInfoData&) {
  if (!Shown() || !_data) return;
  if (_txtLevel) _txtLevel->text = "[Level " + std::to_string(_data->TrainingLevel) + "]";
}

// ---- the cap and the speed-up row

void ZizerizCharacterSelectionUI::CheckMaxTrainingInfo() {
  _isAtGym = _isAtAccountOffice = _isAtKitchen = _isAtArmourer = false;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  // A missing shelter, dweller or room ends in the default case below, which returns; past the
  // switch, room is therefore not null.
  const ZizerizModuleData* room = shelter && _data ? shelter->GetZizerizModuleDataByUID(_data->ModuleUID) : nullptr;
  int level = 0;
  switch (room ? room->Type() : Types::NONE) {
    case Types::TRAINING:
      _isAtGym = true;
      level = _data->TrainingLevel;
      break;
    case Types::ACCOUNT_OFFICE:
      _isAtAccountOffice = true;
      level = _data->AccountLevel;
      break;
    case Types::KITCHEN:
      _isAtKitchen = true;
      level = _data->FoodLevel;
      break;
    case Types::ARMOURER_ACADEMY:
      _isAtArmourer = true;
      level = _data->GunpowderLevel;
      break;
    default:
      ShowObject(_txtMaxTraining, false);
      return;
  }
  // With a cap of 10, level 9 hides the notice and level 10 shows it.
  if (level < room->GetCurrentLevelData().maxTrainingLevel) {
    ShowObject(_txtMaxTraining, false);
    return;
  }
  std::string message;
  if (GameUtils::IsDwellerAtGym(*_data)) {
    message = _messageMaxGymLevel;
  } else if (GameUtils::IsDwellerAtAccountOffice(*_data)) {
    message = _messageMaxAccountOfficeLevel;
  } else if (GameUtils::IsDwellerAtKitchen(*_data)) {
    message = _messageMaxKitchenLevel;
  } else if (GameUtils::IsDwellerAtArmourerAcademy(*_data)) {
    message = _messageMaxArmourerLevel;
  }
  if (_txtMaxTraining) _txtMaxTraining->text = message;
  ShowObject(_txtMaxTraining, true);
}

// A row appears when the dweller is in a training room and is training that room's skill;
// otherwise the button is hidden. Runs on selection and then from Update, so it must cope with
// training that ends while the panel is open.
void ZizerizCharacterSelectionUI::UpdateTrainingInfo() {
  if (!_data) return;
  TrainingTrack track = TrainingTrack::NONE;
  if (GameUtils::IsDwellerAtGym(*_data) && _data->IsTraining) {
    track = TrainingTrack::FIGHTER;
  } else if (GameUtils::IsDwellerAtAccountOffice(*_data) && _data->IsAccountTraining) {
    track = TrainingTrack::ACCOUNT;
  } else if (GameUtils::IsDwellerAtKitchen(*_data) && _data->IsFoodTraining) {
    track = TrainingTrack::FOOD;
  } else if (GameUtils::IsDwellerAtArmourerAcademy(*_data) && _data->IsGunpowderTraining) {
    track = TrainingTrack::GUNPOWDER;
  }
  if (track == TrainingTrack::NONE) {
    ShowObject(_btnTrainingSpeedUp, false);
    return;
  }
  ShowSpeedUpCost(training_tracks::Price(track, *_data));
  const int level = training_tracks::Level(track, *_data);
  if (_txtTrainingCurrentLevel) _txtTrainingCurrentLevel->text = std::to_string(level);
  // Training leads one level up, so a dweller at level 4 shows 4 and 5.
  if (_txtTrainingNextLevel) _txtTrainingNextLevel->text = std::to_string(level + 1);
  if (_imgSpeedUpIcon) {
    // The order must match that of TrainingTrack from FIGHTER on, because the index is the
    // distance from FIGHTER. NONE has returned above and cannot index below the array.
    const engine::ui::SpriteRef* icons[] = {&_spriteFighterIcon, &_spriteAccountIcon, &_spriteFoodIcon,
                                            &_spriteGunpowderIcon};
    _imgSpeedUpIcon->sprite = *icons[static_cast<int>(track) - static_cast<int>(TrainingTrack::FIGHTER)];
    // The fighter icon keeps its own colours; the other three share one tint.
    _imgSpeedUpIcon->color = track == TrainingTrack::FIGHTER ? engine::Color::white() : _colorSpeedUpAccount;
  }
  ShowObject(_btnTrainingSpeedUp, true);
}

// Zero or a negative price swaps the number and its currency icon for the free label; a price of
// 25 shows "25" with the icon.
void ZizerizCharacterSelectionUI::ShowSpeedUpCost(int price) {
  const bool free = price <= 0;
  ShowObject(_txtTrainingCost, !free);
  ShowObject(_imgTrainingCostHC, !free);
  ShowObject(_txtTrainingFreeCost, free);
  if (!free && _txtTrainingCost) _txtTrainingCost->text = std::to_string(price);
}

// ---- buttons

void ZizerizCharacterSelectionUI::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Listeners receive a record even with nobody selected, so a default one stands in. The event
  // comes before HideSelection, which clears _data.
  UnitInfoData empty;
  GameEvents::OnCancelCharacterSelection.Invoke(_data ? *_data : empty);
  HideSelection();
}

void ZizerizCharacterSelectionUI::Move() {
  if (!_data) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // HideSelection clears _data, so the record and its identifiers are held locally for the events
  // and the log line that follow it.
  const std::shared_ptr<UnitInfoData> dweller = _data;
  const std::string uid = dweller->UID;
  const std::string roomUID = dweller->ModuleUID;
  GameEvents::OnSelectedCharacterForMovement.Invoke(uid, roomUID);
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const ZizerizModuleData* room = shelter ? shelter->GetZizerizModuleDataByUID(roomUID) : nullptr;
  // The panel closes before the training events go out, so their listeners find it already hidden.
  HideSelection();
  if (room && room->Type() == Types::TRAINING) {
    GameEvents::OnTryingMoveTrainingDweller.Invoke(*dweller);
  } else if (room && room->Type() == Types::ACCOUNT_OFFICE) {
    GameEvents::OnTryingMoveAccountTrainingDweller.Invoke(*dweller);
  }
  if (_canDebug) engine::Log::Info("Try to move character: " + uid + " from module '" + roomUID + "'");
  if (_ftueState) ReportTutorialAction();
}

void ZizerizCharacterSelectionUI::Inventory() {
  if (!_data) return;
  PlaySceneSfx(Sfx::OPEN_INVENTORY);
  // Copied first because opening the inventory hides this panel through InventoryManager::OnOpen
  // and so clears _data.
  const std::string uid = _data->UID;
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke(uid);
  HideSelection();
  if (_ftueState) ReportTutorialAction();
}

// Picks the track from the room alone; UpdateTrainingInfo shows the button just while that
// training runs. The speed-up must come before Cancel, which raises the cancel event and clears
// the selection.
void ZizerizCharacterSelectionUI::SpeedUpTraining() {
  if (!_data) return;
  PlaySceneSfx(Sfx::OPEN_INVENTORY);
  TrainingTrack track = TrainingTrack::NONE;
  if (GameUtils::IsDwellerAtGym(*_data)) {
    track = TrainingTrack::FIGHTER;
  } else if (GameUtils::IsDwellerAtAccountOffice(*_data)) {
    track = TrainingTrack::ACCOUNT;
  } else if (GameUtils::IsDwellerAtKitchen(*_data)) {
    track = TrainingTrack::FOOD;
  } else if (GameUtils::IsDwellerAtArmourerAcademy(*_data)) {
    track = TrainingTrack::GUNPOWDER;
  }
  training_tracks::SpeedUp(track, _data);
  Cancel();
}

void ZizerizCharacterSelectionUI::ReportTutorialAction() {
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// ---- tutorial preparations

void ZizerizCharacterSelectionUI::SetButtons(bool equipment, bool movement, bool cancel) {
  Interactable(_btnEquipment, equipment);
  Interactable(_btnMovement, movement);
  Interactable(_btnCancel, cancel);
}

// Runs at the end of each tutorial step and of the whole tutorial, giving the player back all
// three buttons and ending the reports.
void ZizerizCharacterSelectionUI::FTUEResetState() {
  SetButtons(true, true, true);
  _ftueState = false;
}
// Leaves just the movement button usable; _ftueState then makes Move report the press to the
// tutorial listener.
void ZizerizCharacterSelectionUI::FTUEFirstTimeDwellerMovementSelection() {
  SetButtons(false, true, false);
  _ftueState = true;
}
// Leaves just the equipment button usable, so the step is reported from Inventory.
void ZizerizCharacterSelectionUI::FTUEFirstTimeDwellerInventorySelection() {
  SetButtons(true, false, false);
  _ftueState = true;
}
void ZizerizCharacterSelectionUI::FTUESecondTimeDwellerMovementSelection() {
  SetButtons(false, true, false);
  _ftueState = true;
}
// Blocks all three buttons without changing _ftueState.
void ZizerizCharacterSelectionUI::FTUEDisabled() { SetButtons(false, false, false); }
void ZizerizCharacterSelectionUI::FTUEUnitInventorySelectionForRecollection() {
  SetButtons(true, false, false);
  _ftueState = true;
}

}  // namespace burrow
