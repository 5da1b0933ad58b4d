/*
 * Shows the cancel panel while building mode runs and lets other events of the game end it. Awake
 * finds the canvas, hides it and subscribes. Placing or selecting a room only hides the panel,
 * while opening another screen goes through Cancel, which also raises OnCancelBuildingMode.
 * OnDestroy repeats the list of subscriptions, so an event added to one must be added to the
 * other.
 */
#include "zizeriz/CancelBuildingMode.h"

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/TutorialState.h"

namespace burrow {

void CancelBuildingMode::Awake() {
  // Without a canvas on this object ShowCanvas does nothing and Shown stays false, but Cancel
  // still raises its event.
  if (auto* canvas = gameObject().GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  ShowCanvas(false);
  if (_btnCancel) {
    // This listener is not removed in OnDestroy, so it holds a checked reference instead of a bare
    // `this`.
    const engine::Ref<CancelBuildingMode> self = refAs<CancelBuildingMode>();
    _btnCancel->onClick.AddListener([self] {
      if (self) self->Cancel();
    });
  }
  GameEvents::OnStartBuildingMode.Add(this, [this](SlotMarketData&) { ShowCanvas(true); });
  // Here the player went on with a room, so the panel goes without a cancel event.
  GameEvents::OnZizerizModuleStartBuilding.Add(this, [this](ZizerizModuleData&) { ShowCanvas(false); });
  GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData&) { ShowCanvas(false); });
  GameEvents::OnChangeGameView.Add(this, [this] { Cancel(); });
  GameEvents::OnOpenMarket.Add(this, [this](auto&&...) { Cancel(); });
  GameEvents::OnAirDropShowPopup.Add(this, [this] { Cancel(); });
  CharacterBase::OnSelected.Add(this, [this](CharacterBase&) { Cancel(); });
  InventoryEvents::OnOpen.Add(this, [this] { Cancel(); });
  MissionsEvents::OnOpenPopup.Add(this, [this] { Cancel(); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  // Either event gives the button back, whichever comes first.
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

void CancelBuildingMode::OnDestroy() {
  // The handlers capture a bare `this`, so none may outlive the component.
  GameEvents::OnStartBuildingMode.RemoveAll(this);
  GameEvents::OnZizerizModuleStartBuilding.RemoveAll(this);
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
  GameEvents::OnChangeGameView.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnAirDropShowPopup.RemoveAll(this);
  CharacterBase::OnSelected.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  MissionsEvents::OnOpenPopup.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

void CancelBuildingMode::Cancel() {
  // Hidden first, so a listener of the event already finds Shown() false.
  ShowCanvas(false);
  GameEvents::OnCancelBuildingMode.Invoke();
}

// Affects the button alone: the panel can still appear, just without a way to cancel from it.
void CancelBuildingMode::FTUEDisable() {
  if (_btnCancel) {
    _btnCancel->interactable = false;
    _btnCancel->gameObject().SetActive(false);
  }
  _ftueState = true;
}

void CancelBuildingMode::FTUEResetState() {
  if (_btnCancel) {
    _btnCancel->interactable = true;
    _btnCancel->gameObject().SetActive(true);
  }
  _ftueState = false;
}

bool CancelBuildingMode::Shown() const { return _canvas && _canvas->enabled(); }

void CancelBuildingMode::ShowCanvas(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
}

}  // namespace burrow
