/*
 * Shows the tutorial's hand on an object when a step from its table is applied, and hides it when
 * the step's action is done, a dialog opens or the tutorial completes. Awake indexes the table and
 * subscribes to the static events; OnDestroy undoes this. FtueEventWasCalled places the hand and
 * ShowIndicator reveals it, lifting the input blocker after a delay. Two flags tie this to the
 * dialogs: _shouldBeVisible remembers a hand held back by one, _hiddenFromOutside a hide asked for
 * by a caller, and CloseDialog weighs both. FTUEUseAllowed separately decides whether an object
 * may be used during the current step.
 */
#include "ui/ftue/FTUEElementListener.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEIndicator.h"

namespace burrow {

namespace {

// Puts `indicator` on its parent's own point, unscaled and unturned: an interface object
// at its parent's pivot, a scene object at its parent's origin.
void ZeroUnder(engine::GameObject& indicator) {
  engine::Transform& t = indicator.transform();
  t.localPosition = {};
  t.localScale = {1, 1, 1};
  t.localRotation = {};
  auto* rt = indicator.GetComponent<engine::ui::RectTransform>();
  const engine::GameObject* parent = indicator.parent();
  const auto* parentRect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
  // A scene object needs no more than the zeroed transform; the anchors below apply when both the
  // indicator and its parent are interface objects.
  if (!rt || !parentRect) return;
  // Anchors are fractions of the parent's rectangle, as its pivot is: a pivot of (0.5, 0) puts the
  // indicator at the middle of the bottom edge.
  rt->anchorMin = rt->anchorMax = parentRect->pivot;
  rt->anchoredPosition3D = {};
  // Left at every default it would be flowed instead of placed: a depth nobody sees keeps it placed.
  const engine::ui::RectTransform defaults;
  if (rt->anchorMin == defaults.anchorMin && rt->pivot == defaults.pivot && rt->sizeDelta == defaults.sizeDelta) {
    rt->anchoredPosition3D.z = 1e-4f;
  }
}

void Activate(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The object with its parents, as the log names an answer: "HUD/Footer/Map".
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

}  // namespace

FTUEElementListener& FTUEElementListener::Add(engine::GameObject& object, std::vector<FTUEEvent> rows,
                                              engine::ui::Signal<> disable, engine::GameObject* indicator) {
  const bool active = object.activeSelf();
  // Awake reads _events, so the object is kept inactive until its rows are in and then gets its
  // former state back. An object that was inactive stays so.
  object.SetActive(false);
  auto& listener = object.AddComponent<FTUEElementListener>();
  listener._events = std::move(rows);
  listener._callbackDisable = std::move(disable);
  if (indicator) {
    listener._indicator = indicator->ref();
    if (auto* fade = indicator->GetComponent<FTUEIndicator>()) listener._ftueIndicator = fade->refAs<FTUEIndicator>();
  }
  object.SetActive(active);
  return listener;
}

void FTUEElementListener::Awake() {
  _dictionaryEvents.clear();
  for (size_t i = 0; i < _events.size(); ++i) {
    const FTUEStep step = _events[i].step;
    // emplace leaves an existing entry alone, so the first row of a step wins: for rows A, B, A
    // the map holds A at 0 and B at 1, and the third is logged. The map stores indices into
    // _events, so the vector must not be reordered afterwards.
    if (!_dictionaryEvents.emplace(step, i).second) {
      engine::Log::Error("<b>FTUEElementListener</b> " + gameObject().name() + ": the step " + FTUEStepName(step) +
                         " is in its table twice; the second row is refused");
    }
  }
  for (FTUEStep step : AnsweredSteps()) TutorialState::AddAnswer(this, step, PathOf(gameObject()));
  TutorialState::OnStepApplied.Add(this, &FTUEElementListener::FtueEventWasCalled);
  GameEvents::OnStoryDialogOpen.Add(this, &FTUEElementListener::OpenDialog);
  GameEvents::OnStoryDialogClose.Add(this, &FTUEElementListener::CloseDialog);
  TutorialState::OnCompleted.Add(this, &FTUEElementListener::FTUECompleted);
}

// The events are static and hold this listener, so what Awake added is taken off here; otherwise
// the next step or dialog would call into a destroyed object.
void FTUEElementListener::OnDestroy() {
  TutorialState::WithdrawAnswers(this);
  TutorialState::OnStepApplied.Remove(this, &FTUEElementListener::FtueEventWasCalled);
  GameEvents::OnStoryDialogOpen.Remove(this, &FTUEElementListener::OpenDialog);
  GameEvents::OnStoryDialogClose.Remove(this, &FTUEElementListener::CloseDialog);
  TutorialState::OnCompleted.Remove(this, &FTUEElementListener::FTUECompleted);
}

std::vector<FTUEStep> FTUEElementListener::AnsweredSteps() const {
  std::vector<FTUEStep> steps;
  for (const FTUEEvent& row : _events) {
    // A row with nowhere to put the hand does not count as an answer, unless _answersWithoutHand
    // says that it does.
    if (!row.pivotIndicator && !_answersWithoutHand) continue;
    if (std::find(steps.begin(), steps.end(), row.step) == steps.end()) steps.push_back(row.step);
  }
  return steps;
}

// Returns null for a step without a row. The pointer leads into _events and is good only while
// that vector is unchanged.
FTUEElementListener::FTUEEvent* FTUEElementListener::FindRow(FTUEStep step) {
  const auto it = _dictionaryEvents.find(step);
  return it == _dictionaryEvents.end() ? nullptr : &_events[it->second];
}

const FTUEElementListener::FTUEEvent* FTUEElementListener::Row(FTUEStep step) const {
  const auto it = _dictionaryEvents.find(step);
  return it == _dictionaryEvents.end() ? nullptr : &_events[it->second];
}

void FTUEElementListener::FtueEventWasCalled(FTUEStep step) {
  FTUEEvent* row = FindRow(step);
  if (!row) {
    // A wish for the hand from outside was the step before's: left set, the next dialog to
    // close would bring that hand back over another element's step.
    _shouldBeVisible = false;
    _callbackDisable.Invoke();
    return;
  }
  // A hide from outside belonged to the step before: a dialog closing over this one's hand
  // must bring it back.
  _shouldBeVisible = false;
  _hiddenFromOutside = false;
  // Remembered for ActionApplied, which takes no step and completes the row of this one.
  _currentStep = step;
  _currentPivotIndicator = row->pivotIndicator;
  if (row->pivotIndicator && _indicator) {
    _indicator->SetParent(row->pivotIndicator.get());
    // Under an open dialog the hand is not shown but noted, and CloseDialog brings it out.
    if (_dialogSystemVisible) {
      _shouldBeVisible = true;
    } else if (!row->hideIndicator) {
      // A hidden row's hand waits for its element: no delayed show lifts the blocker for it.
      ShowIndicator();
    }
    // Has to follow SetParent, since it reads the pivot of the new parent.
    ZeroUnder(*_indicator);
    if (row->parentPivotIndicator) {
      // The hand is placed at the pivot first and then moved under the other parent with its
      // screen place kept. The other way round it would land on that parent's own pivot.
      engine::render::SetParentKeepingScreenPlace(*_indicator, row->parentPivotIndicator.get());
    }
  }
  // Comes after the block above so that it overrides it: a hidden row also drops the wish an open
  // dialog has just set, and it applies to rows without a pivot too.
  if (_indicator && row->hideIndicator) {
    _indicator->SetActive(false);
    _shouldBeVisible = false;
  }
  // Runs last, so a listener that hides or moves the hand is not overruled by the placing above.
  row->callbackConfiguration.Invoke();
}

void FTUEElementListener::ActionApplied() {
  FTUEEvent* row = FindRow(_currentStep);
  if (!row) return;
  GameEvents::OnFTUEBlockerActive.Invoke();
  if (_canDebug) {
    engine::Log::Info(std::string("<b>FTUE</b>: action applied, current step: <i><color=green>") +
                      FTUEStepName(_currentStep) + "</color></i>");
  }
  Activate(_indicator, false);
  row->completed = true;
  // Both flags are cleared before the event below: a listener may apply the next step from inside
  // it, and clearing them afterwards would wipe what that step had set.
  _shouldBeVisible = false;
  _hiddenFromOutside = false;
  GameEvents::OnFTUEStepWasCompleted.Invoke();
}

void FTUEElementListener::HideIndicator() {
  Activate(_indicator, false);
  // With a dialog open the hand is already off, so hiding it means dropping the wish to bring it
  // back.
  if (_dialogSystemVisible) _shouldBeVisible = false;
  _hiddenFromOutside = true;
}

// Shows the hand at once at a point the caller chooses, without the delay, the fade or the lifting
// of the blocker that ShowIndicator brings.
void FTUEElementListener::ShowIndicatorWithPivot(engine::GameObject& pivot) {
  if (!_indicator) return;
  _indicator->SetParent(&pivot);
  ZeroUnder(*_indicator);
  _indicator->SetActive(true);
}

void FTUEElementListener::ShowIndicator() {
  if (!_indicator) return;
  _indicator->SetActive(true);
  ShowIndicatorDelay().Forget();
}

engine::Task<void> FTUEElementListener::ShowIndicatorDelay() {
  // Taken before the wait, because the component may be destroyed during it. The blocker's event
  // is static and is raised either way; only the fade needs the component to be alive.
  const engine::Ref<FTUEElementListener> self = refAs<FTUEElementListener>();
  co_await engine::Delay(kShowDelayMs);
  GameEvents::OnFTUEBlockerDeactive.Invoke();
  if (self && self->_ftueIndicator) self->_ftueIndicator->Show();
}

void FTUEElementListener::OpenDialog() {
  _dialogSystemVisible = true;
  // A hand that is already off sets no wish, so closing the dialog does not reveal one that was
  // not showing. A wish set earlier is kept.
  if (_indicator && _indicator->activeSelf()) {
    _indicator->SetActive(false);
    _shouldBeVisible = true;
  }
}

void FTUEElementListener::CloseDialog(std::string) {
  if (!_indicator) return;
  _dialogSystemVisible = false;
  if (_shouldBeVisible && !_hiddenFromOutside) ShowIndicator();
  // Both flags last for one dialog; kept longer, they would decide about the hand when the next
  // one closes.
  _shouldBeVisible = false;
  _hiddenFromOutside = false;
}

void FTUEElementListener::FTUECompleted() { Activate(_indicator, false); }

// Allows everything when there is no player or the tutorial is not in progress. Otherwise the
// current step must be in _stepsAllowed, so an empty list refuses each step. Only a use allowed
// during the tutorial is logged.
bool FTUEUseAllowed::IsAllowed() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player || !player->FTUEInProgress()) return true;
  const FTUEStep current = TutorialState::CurrentStep();
  if (std::find(_stepsAllowed.begin(), _stepsAllowed.end(), current) == _stepsAllowed.end()) return false;
  engine::Log::Info("<b>FTUEUseAllowed</b> - Object: " + gameObject().name() + ", Current Step: " + FTUEStepName(current));
  return true;
}

}  // namespace burrow
