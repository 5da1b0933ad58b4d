/*
 * Puts a short message on screen and fades it out. The message methods, two of which are also
 * event handlers, all end in ShowNotification, which resets the opacity and starts the Hide
 * coroutine. The handle in hiding_ lets a later message or Close stop a fade that is still
 * pending.
 */
#include "ui/QuickNotificationPopup.h"

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"

namespace burrow {

void QuickNotificationPopup::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  if (_canvas) _canvas->set_enabled(false);
  if (_canvasGroup) _canvasGroup->alpha = 1;
  GameEvents::ExploringTeamWasDefeated.Add(this, &QuickNotificationPopup::ExplorerTeamWasDefeated);
  GameEvents::OnScoutingEventHasFinished.Add(this, &QuickNotificationPopup::EventHasFinished);
}

void QuickNotificationPopup::OnDestroy() {
  GameEvents::ExploringTeamWasDefeated.Remove(this, &QuickNotificationPopup::ExplorerTeamWasDefeated);
  GameEvents::OnScoutingEventHasFinished.Remove(this, &QuickNotificationPopup::EventHasFinished);
}

void QuickNotificationPopup::ShowNotification(const std::string& message) {
  if (_txtMessage) _txtMessage->text = message;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  if (_canvas) _canvas->set_enabled(true);
  // A new message gets its own full time: the earlier message's fade must not close it.
  StopCoroutine(hiding_);
  hiding_ = StartCoroutine(Hide());
}

engine::Routine QuickNotificationPopup::Hide() {
  co_await engine::WaitForSeconds{_timeDelayToStartHiding};
  // Read after the wait, so the delay does not count as part of the fade.
  const float start = engine().time();
  while (true) {
    // A fade time of zero or less counts as finished, which hides the toast at once and avoids a
    // division by zero.
    const float fraction = _timeVisible > 0 ? (engine().time() - start) / _timeVisible : 1;
    if (fraction >= 1) {
      if (_canvasGroup) _canvasGroup->alpha = 0;
      if (_canvas) _canvas->set_enabled(false);
      co_return;
    }
    if (_canvasGroup) _canvasGroup->alpha = 1 - fraction;
    co_await engine::NextFrame{};
  }
}

void QuickNotificationPopup::Close() {
  // A fade left running would raise the opacity again on its next frame.
  StopCoroutine(hiding_);
  hiding_ = {};
  if (_canvasGroup) _canvasGroup->alpha = 0;
  if (_canvas) _canvas->set_enabled(false);
}

void QuickNotificationPopup::EventHasFinished(GlobalLocationData& location) {
  ShowNotification("The <color=#EAC342>Event</color> '" + location.LocationName + "' has finished");
}

void QuickNotificationPopup::ExplorerTeamWasDefeated() {
  ShowNotification("Units are recovering at <color=yellow>Zizeriz</color>");
}

void QuickNotificationPopup::GoalReached() { ShowNotification("Explorer team has reached its goal"); }

void QuickNotificationPopup::DeadDwellersBackToZizeriz() {
  ShowNotification("<b><color=red>Dead units</color></b> back to <color=yellow>Zizeriz</color> for recovering");
}

void QuickNotificationPopup::NewUnitsBattleReward(const std::vector<UnitInfoData*>& survivors) {
  // Zero takes the singular too: "There is 0 new unit".
  const bool many = survivors.size() > 1;
  ShowNotification(std::string("There ") + (many ? "are" : "is") + " <b><color=yellow>" +
                   std::to_string(survivors.size()) + "</color></b> new " + (many ? "units" : "unit") +
                   " waiting at <color=yellow><b>Zizeriz</b></color>");
}

}  // namespace burrow
