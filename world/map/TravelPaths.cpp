/*
 * Runs three independent scene components: a scrolling road material, the buttons and canvas of a
 * selection pop-up, and the running and finished banners of an invasion. The pop-up and the
 * banners subscribe to game events in Awake under their own address and drop those handlers in
 * OnDestroy. Scene references are tested before use, so an unset one skips its step.
 */
#include "world/map/TravelPaths.h"

#include <algorithm>
#include <cmath>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/TutorialState.h"

namespace burrow {

namespace {
void Enable(const engine::Ref<engine::ui::Canvas>& canvas, bool on) {
  if (canvas) canvas->set_enabled(on);
}
void Interactable(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}
}  // namespace

void PathsManager::Update() {
  if (!_canScroll || !_material) return;
  const float t = engine().time();
  // The offset comes from the total game time, not from a per-frame sum, so the frame rate does
  // not change the speed: at t = 4 a _scrollX of 0.5 gives 2. material() keeps renderers that
  // share the material from scrolling along.
  _material->material().mainTextureOffset = {t * _scrollX, t * _scrollY};
}

// ---------------------------------------------------------------- the selection pop-up

void GlobalLocationSelectionPopup::Awake() {
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

// The handlers capture this, so they must be gone before the component is.
void GlobalLocationSelectionPopup::OnDestroy() {
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

// The canvas goes off before the events fire, so listeners already find the pop-up closed.
void GlobalLocationSelectionPopup::Close() {
  Enable(_canvas, false);
  OnClose.Invoke();
  GameEvents::OnCloseGlobalLocationSelectionPopup.Invoke();
}

void GlobalLocationSelectionPopup::InitScoutingAreas() {
  for (const auto& star : _scoutingStarts) {
    if (star) star->SetActive(false);
  }
  if (_scoutingProgressContainer) _scoutingProgressContainer->SetActive(false);
}

void GlobalLocationSelectionPopup::SetButtons(bool close, bool background, bool regular, bool boost) {
  Interactable(_btnClose, close);
  Interactable(_btnBackgroundClose, background);
  Interactable(_btnRegular, regular);
  Interactable(_btnBoost, boost);
}

void GlobalLocationSelectionPopup::FTUEResetState() {
  SetButtons(true, true, true, true);
  _ftueState = false;
}

void GlobalLocationSelectionPopup::FTUEEnableBoost() {
  SetButtons(false, false, false, true);
  _ftueState = true;
}

// Leaves _ftueState as it was; FTUEEnableBoost sets it and FTUEResetState clears it.
void GlobalLocationSelectionPopup::FTUEDisable() { SetButtons(false, false, false, false); }

// ---------------------------------------------------------------- the invasion banner

void ScoutingEventsHUD::Awake() {
  Enable(_notificationCanvas, false);
  Enable(_notificationFinishedCanvas, false);
  GameEvents::OnScoutingEventHasFinished.Add(this, [this](GlobalLocationData& l) { ScoutingEventFinishes(l); });
}

void ScoutingEventsHUD::OnDestroy() { GameEvents::OnScoutingEventHasFinished.RemoveAll(this); }

void ScoutingEventsHUD::ScoutingEventStarts(const GlobalLocationData& location, float seconds) {
  if (_txtEventDescription) _txtEventDescription->text = location.EventDescription;
  // Stored as a point in game time, so Update needs no counter of its own. Reaching it does not
  // hide the banner; the finish event or CloseNotification does.
  _timeToFinish = engine().time() + seconds;
  Enable(_notificationCanvas, true);
}

void ScoutingEventsHUD::ScoutingEventFinishes(GlobalLocationData&) {
  Enable(_notificationCanvas, false);
  Enable(_notificationFinishedCanvas, true);
}

void ScoutingEventsHUD::CloseNotificationFinished() { Enable(_notificationFinishedCanvas, false); }
void ScoutingEventsHUD::CloseNotification() { Enable(_notificationCanvas, false); }
bool ScoutingEventsHUD::RunningShown() const { return _notificationCanvas && _notificationCanvas->enabled(); }
bool ScoutingEventsHUD::FinishedShown() const {
  return _notificationFinishedCanvas && _notificationFinishedCanvas->enabled();
}

void ScoutingEventsHUD::Update() {
  if (!RunningShown() || !_txtEventRemainingTime) return;
  // Held at 0 so that a finish event arriving late does not show a negative time.
  const float left = std::max(0.0f, _timeToFinish - engine().time());
  const int minutes = static_cast<int>(std::floor(left / 60));
  // With 125.8 s left this is 125 - 2 * 60 = 5. Minutes are not carried into hours: 3725 s gives
  // 62 minutes and 5 seconds.
  const int seconds = static_cast<int>(std::floor(left)) - minutes * 60;
  _txtEventRemainingTime->text = Utils::FormatTimeRaw(0, minutes, seconds, false);
}

}  // namespace burrow
