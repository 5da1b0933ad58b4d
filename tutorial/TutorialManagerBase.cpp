/*
 * Drives a tutorial as a list of steps sorted by id. InitTutorial restores the current step from
 * the preferences, runs it and then raises the initialized event. A step's Finish comes back
 * through StepCompleted, which picks the next step by its position in the list, saves and runs it.
 * Running out of steps clears currentStep_, and a null currentStep_ is what counts as completed.
 * Dialog closes travel from DialogSystem through HandleCloseDialog to the steps listening on
 * OnDialogEnd. The list holds plain pointers and owns nothing, so a step has to be removed before
 * it is destroyed.
 */
#include "tutorial/TutorialManagerBase.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tutorial/TutorialStepBase.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {
constexpr std::string_view kManagerPrefix = "<color=#fcad03><b>[Tutorial Manager]</b></color> ";

std::string TextOf(const TutorialStepBase* step) { return step ? step->ToString() : std::string("none"); }
}  // namespace

int TutorialManagerBase::CurrentStepID() const { return currentStep_ ? currentStep_->ID() : TUTORIAL_COMPLETED_STATE; }

void TutorialManagerBase::DebugLog(std::string_view text) const {
  if (!_enableDebug) return;
  std::string line(kManagerPrefix);
  line += text;
  engine::Log::Info(line);
}

// typeid looks at the dynamic type, so an error line names the concrete tutorial, not this base.
// Only the text after the last "::" is kept: burrow::Intro gives Intro. If demangling fails, the
// raw name is used.
std::string TutorialManagerBase::ClassName() const {
  int status = 0;
  const char* raw = typeid(*this).name();
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : raw;
  const auto scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

void TutorialManagerBase::Awake() {
  DialogSystem::OnClose.Add(this, &TutorialManagerBase::HandleCloseDialog);
  AdditionalSubscribe();
}

void TutorialManagerBase::Start() { OnAdditionalStart(); }

void TutorialManagerBase::OnDestroy() {
  // OnClose is static and can outlive this manager, so the listener must not stay behind.
  DialogSystem::OnClose.Remove(this, &TutorialManagerBase::HandleCloseDialog);
  AdditionalUnsubscribe();
}

// RecoverTutorialState has to sit between loading and launching, because it may replace the step
// that LaunchTutorial runs. Listeners of OnTutorialInitialized hear of it only after the current
// step has already started.
void TutorialManagerBase::InitTutorial() {
  DebugLog("Initializing tutorial");
  AdditionalInit();
  LoadTutorialState();
  RecoverTutorialState();
  LaunchTutorial();
  OnTutorialInitialized.Invoke();
}

void TutorialManagerBase::LoadTutorialState() {
  DebugLog("Loading progress");
  LocalLoad();
  // Comes second, so an override can replace the step chosen from the local save.
  ServerLoad();
}

void TutorialManagerBase::LaunchTutorial() {
  DebugLog("Launching tutorial");
  if (!IsCompleted()) DoCurrentStep();
}

// For the completed marker currentStep_ is not touched: in a fresh manager it is still null, which
// IsCompleted reads as completed. Nothing is written back here.
void TutorialManagerBase::LocalLoad() {
  const int stored = engine::PlayerPrefs::GetInt(GetLocalSaveName(), -1);
  if (stored == TUTORIAL_COMPLETED_STATE) {
    isPlaying_ = false;
  } else if (stored == -1) {
    currentStep_ = _tutorialSteps.empty() ? nullptr : _tutorialSteps.front();
  } else {
    // An id no registered step has leaves no current step: the tutorial counts as completed.
    currentStep_ = FindStep(stored);
  }
}

void TutorialManagerBase::LocalSave() {
  engine::PlayerPrefs::SetInt(GetLocalSaveName(), CurrentStepID());
  engine::PlayerPrefs::Save();
}

void TutorialManagerBase::DeleteLocalSave() {
  engine::PlayerPrefs::DeleteKey(GetLocalSaveName());
  engine::PlayerPrefs::Save();
  engine::Log::Info("<color=#ff1500>Local saves deleted</color>");
}

void TutorialManagerBase::SaveTutorialProgress() {
  DebugLog("Saving progress");
  LocalSave();
  ServerSave();
}

void TutorialManagerBase::DeleteTutorialProgress() {
  DeleteLocalSave();
  DeleteServerSave();
  DebugLog("<color=#ff1500>Tutorial progress deleted</color>");
}

void TutorialManagerBase::DoCurrentStep() {
  DebugLog("Trying to execute current step " + std::to_string(CurrentStepID()));
  if (!currentStep_) return;
  isPlaying_ = true;
  DebugLog("Executing step " + TextOf(currentStep_));
  currentStep_->DoStep();
}

// The completed step need not be the current one; progress continues after its position. With ids
// 0, 10, 20, 30 and step 0 current, completing 10 has index 1 and makes 20 current. An unknown id
// changes and saves nothing.
void TutorialManagerBase::StepCompleted(int stepID) {
  const int index = GetStepIndex(stepID);
  if (index == -1) {
    engine::Log::Error("[" + ClassName() + "]: error completing step. Step doesn't exist " + std::to_string(stepID));
    return;
  }
  DebugLog("Step completed: " + TextOf(_tutorialSteps[static_cast<size_t>(index)]));
  IncrementTutorialStep(index);
  // Saved before the next step runs, so the stored id already names that step. After the last step
  // this stores the completed marker.
  SaveTutorialProgress();
  if (!IsCompleted()) DoCurrentStep();
}

// Takes a position in the list, not an id. With four steps, index 2 leads to the step at 3, while
// index 3 gives next = 4, which is past the end and completes the tutorial.
void TutorialManagerBase::IncrementTutorialStep(int lastStepIndexCompleted) {
  const size_t next = static_cast<size_t>(lastStepIndexCompleted) + 1;
  if (lastStepIndexCompleted >= 0 && next < _tutorialSteps.size()) {
    DebugLog("Step +1");
    // No save here, because StepCompleted saves once for both branches.
    UpdateCurrentStep(_tutorialSteps[next], false);
  } else {
    TutorialCompleted();
  }
}

void TutorialManagerBase::TutorialCompleted() {
  DebugLog("<color=#1ddb2d><b> > > > > > Tutorial completed < < < < < </b></color>");
  currentStep_ = nullptr;
  isPlaying_ = false;
  OnTutorialEnd.Invoke();
}

// Changes and saves the current step but does not run it; that takes DoCurrentStep.
void TutorialManagerBase::UpdateCurrentStep(int newStepID) {
  if (TutorialStepBase* step = FindStep(newStepID)) UpdateCurrentStep(step, true);
}

void TutorialManagerBase::UpdateCurrentStep(TutorialStepBase* step, bool save) {
  currentStep_ = step;
  DebugLog("Step updated - " + TextOf(step));
  if (save) SaveTutorialProgress();
}

TutorialStepBase* TutorialManagerBase::FindStep(int id) const {
  for (TutorialStepBase* step : _tutorialSteps) {
    if (step->ID() == id) return step;
  }
  return nullptr;
}

int TutorialManagerBase::GetStepIndex(int id) const {
  for (size_t i = 0; i < _tutorialSteps.size(); ++i) {
    if (_tutorialSteps[i]->ID() == id) return static_cast<int>(i);
  }
  return -1;
}

// Ids must be unique, since FindStep and GetStepIndex return the first match. Sorting after each
// add makes the order independent of when steps wake: 30, 0, 20, 10 ends as 0, 10, 20, 30.
void TutorialManagerBase::AddTutorialStep(TutorialStepBase& tutorialStep) {
  if (FindStep(tutorialStep.ID())) {
    engine::Log::Error("[" + ClassName() + "]: error adding tutorial step. Step already exists " +
                       std::to_string(tutorialStep.ID()));
    return;
  }
  _tutorialSteps.push_back(&tutorialStep);
  std::stable_sort(_tutorialSteps.begin(), _tutorialSteps.end(),
                   [](const TutorialStepBase* a, const TutorialStepBase* b) { return a->ID() < b->ID(); });
  DebugLog("Tutorial step added: " + TextOf(&tutorialStep));
}

// Removing the current step makes IsCompleted true without saving or raising OnTutorialEnd, so the
// stored id stays as it was.
void TutorialManagerBase::RemoveTutorialStep(int stepID) {
  const int index = GetStepIndex(stepID);
  if (index == -1) return;
  TutorialStepBase* step = _tutorialSteps[static_cast<size_t>(index)];
  // A step that goes away while current must not be run or read again.
  if (currentStep_ == step) currentStep_ = nullptr;
  _tutorialSteps.erase(_tutorialSteps.begin() + index);
  DebugLog("Tutorial step removed: " + TextOf(step));
}

DialogShowResult TutorialManagerBase::LaunchDialog(const std::string& dialogID) {
  DialogSystem* dialogs = DialogSystem::Instance();
  if (!dialogs) {
    engine::Log::Error("[" + ClassName() + "]: no dialog service to show dialog " + dialogID);
    return DialogShowResult::Unknown;
  }
  return dialogs->ShowDialog(dialogID);
}

void TutorialManagerBase::HandleCloseDialog(const std::string& dialogID) { OnDialogEnd.Invoke(dialogID); }

}  // namespace burrow
