/*
 * Implements one step of a tutorial: it registers with its manager on waking, runs when the
 * manager calls DoStep, and stays current until something calls Finish. LaunchDialogue keeps one
 * dialog id and one callback, and the manager's OnDialogEnd event decides when that callback runs.
 * If the dialog box is busy the step asks again at the next close; if the dialog cannot be shown
 * it goes on at once. Calls to action are taken from a list whose index stops at the last entry.
 */
#include "tutorial/TutorialStepBase.h"

#include <utility>

#include "engine/Log.h"
#include "engine/TypeName.h"
#include "tutorial/TutorialUtils.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {
constexpr std::string_view kStepPrefix = "<color=#e6de00><b>[Tutorial Step]:</b></color> ";
}  // namespace

std::string TutorialStepBase::ToString() const { return gameObject().name() + " (" + std::to_string(id_) + ")"; }

// Follows the manager's debug flag, so a step without a manager writes nothing here. A line starts
// with the object's name and id, such as "step_0 (0)".
void TutorialStepBase::DebugLog(std::string_view text) const {
  TutorialManagerBase* owner = _tutorialManagerOwner.get();
  if (!owner || !owner->IsDebugEnabled()) return;
  std::string line(kStepPrefix);
  line += ToString();
  line += ' ';
  line += text;
  engine::Log::Info(line);
}

void TutorialStepBase::Awake() { Init(); }

void TutorialStepBase::Init() {
  // Must come before AddTutorialStep, which checks for duplicates and sorts by this id.
  InitID();
  TutorialManagerBase* owner = _tutorialManagerOwner.get();
  if (!owner) {
    engine::Log::Error("[Tutorial Step]: " + ToString() + " has no tutorial manager");
    return;
  }
  owner->AddTutorialStep(*this);
  // Once only, however often the step is set up.
  owner->OnTutorialInitialized.Remove(this, &TutorialStepBase::OnTutorialLoaded);
  owner->OnTutorialInitialized.Add(this, &TutorialStepBase::OnTutorialLoaded);
}

void TutorialStepBase::OnDestroy() {
  if (TutorialManagerBase* owner = _tutorialManagerOwner.get()) {
    // Only this step's own registration: another step may hold the id after a refused add.
    if (owner->FindStep(id_) == this) owner->RemoveTutorialStep(id_);
    owner->OnTutorialInitialized.Remove(this, &TutorialStepBase::OnTutorialLoaded);
    owner->OnDialogEnd.Remove(this, &TutorialStepBase::OnDialogueEnd);
  }
  OnAdditionalDestroy();
}

void TutorialStepBase::DoStep() {
  DebugLog("Executing step");
  OnStepStart();
  OnStep();
}

// The manager goes first: StepCompleted already starts the next step, so OnStepEnd of this one
// runs after that start. Finishing 0 before 10 gives start 10, step 10, end 0.
void TutorialStepBase::Finish() {
  DebugLog("Step finished");
  if (TutorialManagerBase* owner = _tutorialManagerOwner.get()) {
    owner->StepCompleted(id_);
  } else {
    engine::Log::Error("[Tutorial Step]: " + ToString() + " finished without a tutorial manager");
  }
  OnStepEnd();
}

void TutorialStepBase::LaunchDialogue(const std::string& dialogueID, std::function<void()> onEndCallback) {
  TutorialManagerBase* owner = _tutorialManagerOwner.get();
  if (!owner) {
    engine::Log::Error("[Tutorial Step]: " + ToString() + " has no tutorial manager to show dialog " + dialogueID);
    return;
  }
  // Removing first keeps a single subscription when a dialog is launched while an earlier one is
  // pending. The newer callback and id replace the older ones.
  owner->OnDialogEnd.Remove(this, &TutorialStepBase::OnDialogueEnd);
  owner->OnDialogEnd.Add(this, &TutorialStepBase::OnDialogueEnd);
  _onDialogueEndCallback = std::move(onEndCallback);
  _sentDialogueID = dialogueID;
  // Must come last: a refused dialog ends inside this call and needs the listener, callback and id
  // already in place.
  AskForDialogue();
}

void TutorialStepBase::AskForDialogue() {
  TutorialManagerBase* owner = _tutorialManagerOwner.get();
  if (!owner) return;
  // Reset before asking, so a retry that opens the dialog goes back to matching closes by id.
  // Another Busy answer sets it again.
  waitsForBox_ = false;
  switch (owner->LaunchDialog(_sentDialogueID)) {
    case DialogShowResult::Opened:
      break;
    case DialogShowResult::Busy:
      // Refused while another dialog is up: the next close frees the box.
      waitsForBox_ = true;
      DebugLog("Dialog box busy, waiting to show " + _sentDialogueID);
      break;
    case DialogShowResult::Spent:
    case DialogShowResult::Unknown:
      // No close would ever come, and the step (with whatever it locked) would wait for good.
      DebugLog("Dialog " + _sentDialogueID + " not shown, going on");
      EndDialogue();
      break;
  }
}

void TutorialStepBase::OnDialogueEnd(const std::string& dialogueID) {
  // While waiting, the id of the closed dialog does not matter, because any close may have freed
  // the box. That close only triggers a new request and never ends the step's own dialogue.
  if (waitsForBox_) {
    AskForDialogue();
    return;
  }
  if (dialogueID != _sentDialogueID) return;
  EndDialogue();
}

void TutorialStepBase::EndDialogue() {
  if (TutorialManagerBase* owner = _tutorialManagerOwner.get()) {
    // Unsubscribes before the callback, so a dialog launched from it keeps its new subscription.
    owner->OnDialogEnd.Remove(this, &TutorialStepBase::OnDialogueEnd);
  }
  _sentDialogueID.clear();
  waitsForBox_ = false;
  // Taken out before it runs, so a callback that launches the next dialog keeps that dialog's callback.
  auto callback = std::move(_onDialogueEndCallback);
  _onDialogueEndCallback = nullptr;
  if (callback) callback();
}

// Uses the stored index; with an empty list it does nothing and logs no error, unlike the overload
// that takes an index.
void TutorialStepBase::CallToAction(std::function<void()> onButtonPressed, bool updateIndex) {
  if (_currentCallToActionIndex < static_cast<int>(_callToActions.size())) {
    CallToAction(_currentCallToActionIndex, std::move(onButtonPressed), updateIndex);
  }
}

void TutorialStepBase::CallToAction(int index, std::function<void()> onButtonPressed, bool updateIndex) {
  if (_callToActions.empty() || index < 0 || index >= static_cast<int>(_callToActions.size())) {
    engine::Log::Error("[Tutorial Step]: index is out of range");
    return;
  }
  TutorialUtils::CallToAction(_callToActions[static_cast<size_t>(index)], std::move(onButtonPressed));
  if (updateIndex) UpdateCallToActionIndex(index);
}

// Moves on by one but stays on the last entry: with three entries, 0 gives 1, 1 gives 2, and 2
// stays 2, so further calls repeat the last one.
void TutorialStepBase::UpdateCallToActionIndex(int lastExecutedIndex) {
  const int next = lastExecutedIndex + 1;
  _currentCallToActionIndex = next < static_cast<int>(_callToActions.size()) ? next : lastExecutedIndex;
}

}  // namespace burrow
