/*
 * Decides from the room a dweller is leaving whether a training warning is due, then fills and
 * opens the canvas. CheckTrainingStatus stores the dweller and picks one of the ShowPopupFor
 * methods by room type; each passes its own pair of flags to Fill and opens the pop-up only if
 * Fill accepts. Opening and answering raise a matching pair of events, which PopupBuyConstructor
 * uses to keep its counter from coming back meanwhile.
 */
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"

#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "engine/ui/Canvas.h"
#include "ui/services/SoundFxManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Switches the label's whole object, not its text, and accepts a label the scene left unset.
void ShowObject(const engine::Ref<engine::ui::Text>& label, bool shown) {
  if (label) label->gameObject().SetActive(shown);
}
}  // namespace

void PopupMoveUnitTrainingCompletedWarning::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnSelectedCharacterForMovement.Add(this, &PopupMoveUnitTrainingCompletedWarning::CheckTrainingStatus);
}

void PopupMoveUnitTrainingCompletedWarning::OnDestroy() {
  // Remove has to name the same object and method that Awake added.
  GameEvents::OnSelectedCharacterForMovement.Remove(this, &PopupMoveUnitTrainingCompletedWarning::CheckTrainingStatus);
}

// Only the track taught by the room is looked at: a dweller leaving a KITCHEN while IsTraining is
// set gets no warning from here. Rooms of other types never warn.
void PopupMoveUnitTrainingCompletedWarning::CheckTrainingStatus(std::string dwellerUID, std::string moduleUID) {
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (!dweller) return;
  // Stored before the room is checked, so DwellerSelected() changes even when no warning follows.
  // An unknown dweller leaves the previous one in place.
  _dwellerSelectedData = std::move(dweller);
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const ZizerizModuleData* room = shelter ? shelter->GetZizerizModuleDataByUID(moduleUID) : nullptr;
  if (!room) return;
  switch (room->Type()) {
    case Types::TRAINING:
      ShowPopupForFighterTraining();
      break;
    case Types::ACCOUNT_OFFICE:
      ShowPopupForAccountTraining();
      break;
    case Types::KITCHEN:
      ShowPopupForFoodTraining();
      break;
    case Types::ARMOURER_ACADEMY:
      ShowPopupForGunpowderTraining();
      break;
    default:
      break;
  }
}

// Running wins over completed: with both flags set the title and message are those of training in
// progress. With neither set it returns before touching the labels, so the caller must not open
// the pop-up.
bool PopupMoveUnitTrainingCompletedWarning::Fill(bool running, bool completed, const char* runningTitle,
                                                 const char* completedTitle, const engine::ui::SpriteRef& icon) {
  if (!running && !completed) return false;
  ShowObject(_txtMessageInProgress, running);
  ShowObject(_txtMessageCompleted, !running);
  if (_txtTitle) _txtTitle->text = running ? runningTitle : completedTitle;
  if (_imgIcon) _imgIcon->sprite = icon;
  return true;
}

void PopupMoveUnitTrainingCompletedWarning::ShowPopupForFighterTraining() {
  const UnitInfoData* d = _dwellerSelectedData.get();
  if (d && Fill(d->IsTraining, d->TrainingWasCompleted, "FIGHTER TRAINING IN PROGRESS", "FIGHTER TRAINING COMPLETED",
                _fighterIcon)) {
    OpenPopup();
  }
}

void PopupMoveUnitTrainingCompletedWarning::ShowPopupForAccountTraining() {
  const UnitInfoData* d = _dwellerSelectedData.get();
  if (d && Fill(d->IsAccountTraining, d->AccountTrainingWasCompleted, "ACCOUNT TRAINING IN PROGRESS",
                "ACCOUNT TRAINING COMPLETED", _accountIcon)) {
    OpenPopup();
  }
}

void PopupMoveUnitTrainingCompletedWarning::ShowPopupForFoodTraining() {
  const UnitInfoData* d = _dwellerSelectedData.get();
  if (d && Fill(d->IsFoodTraining, d->FoodTrainingWasCompleted, "COOK TRAINING IN PROGRESS", "COOK TRAINING COMPLETED",
                _foodIcon)) {
    OpenPopup();
  }
}

void PopupMoveUnitTrainingCompletedWarning::ShowPopupForGunpowderTraining() {
  const UnitInfoData* d = _dwellerSelectedData.get();
  if (d && Fill(d->IsGunpowderTraining, d->GunpowderTrainingWasCompleted, "GUNPOWDER TRAINING IN PROGRESS",
                "GUNPOWDER TRAINING COMPLETED", _gunpowderIcon)) {
    OpenPopup();
  }
}

void PopupMoveUnitTrainingCompletedWarning::OpenPopup() {
  if (_canvas) {
    // With the hook and _content present, enabling the canvas is left to the hook; otherwise it is
    // enabled directly.
    if (animateOpen && _content) {
      animateOpen(*_canvas, _content->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  // Raised even without a canvas. HidePopup raises nothing, so Yes and No send the closing event
  // themselves.
  GameEvents::OnOpenTrainingWarningMovementPopup.Invoke();
}

void PopupMoveUnitTrainingCompletedWarning::HidePopup() {
  if (_canvas) _canvas->set_enabled(false);
}

bool PopupMoveUnitTrainingCompletedWarning::Shown() const { return _canvas && _canvas->enabled(); }

// Needs no call to continue the move, as that is already under way; it just closes the warning.
void PopupMoveUnitTrainingCompletedWarning::Yes() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HidePopup();
  GameEvents::OnCloseTrainingWarningMovementPopup.Invoke();
}

void PopupMoveUnitTrainingCompletedWarning::No() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HidePopup();
  // The move is cancelled before the closing event goes out, so listeners to that event find the
  // cancellation already announced.
  if (_dwellerSelectedData) GameEvents::OnCancelDwellerMovement.Invoke(*_dwellerSelectedData);
  GameEvents::OnCloseTrainingWarningMovementPopup.Invoke();
}

}  // namespace burrow
