#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "core/ErrorManager.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "player/TutorialState.h"
#include "ui/FTUEStepGroups.h"

namespace burrow {

class PlayerData;

// The first-time tutorial's manager: the ordered main steps, the current step and the saved
// step; it announces each step, counts a step done on GameEvents::OnFTUEStepWasCompleted and
// reports it to the analytics (and the important ones to the server). The player data
// decides at start-up whether and where the tutorial resumes. The step groups (the base)
// are set in the scene.
class FTUEManager : public Singleton<FTUEManager>, public FTUEStepGroups {
 public:
  using FTUEStep = burrow::FTUEStep;

  static constexpr const char* kStepKey = "VARNOCK_FTUE_STEP";

  // Raised once when the first-time tutorial is completed (by the player data, below).
  static inline engine::Event<>& OnCompleted = TutorialState::OnCompleted;
  // A step became current; its listeners show the guidance.
  static inline engine::Event<FTUEStep>& OnStepApplied = TutorialState::OnStepApplied;
  // The manager started its first step (at most once per scene).
  static inline engine::Event<> OnWasInitialized;

  // ---- set in the scene (with the step groups)
  // Gives the backend service the important steps are reported through.
  engine::Ref<PlayerData> _playerData;

  using ResumeViews = FTUEResumeViews;

  // ---- queries
  // Builds the ordered list of main steps from the enabled groups; must run before any other
  // step query. The current index stays as it is: the start-up's resume sets it.
  void GetMainSteps();
  const std::vector<FTUEStep>& MainSteps() const { return mainSteps_; }
  // -1 while the tutorial is not in progress; else the stored index (0 when none).
  int GetCurrentStep() const;
  // The main step at that index; NONE for a negative index, past the end, or before the list exists.
  FTUEStep GetStepByIndex(int index) const;
  // NONE while the tutorial is not in progress; else the step at the stored index, clamped
  // to the last step (index 0 when nothing is stored).
  FTUEStep GetLastStepSaved() const;
  FTUEStep GetLastStepSaved(bool tutorialInProgress) const;
  // The last main step; NONE for an empty list.
  FTUEStep LastStep() const;
  // The index of step in the main list is at least that of stepToCheck; a step missing from
  // the list counts as index -1.
  bool OverpassStep(FTUEStep step, FTUEStep stepToCheck) const;
  // Index of the first occurrence of the step in the main list; -1 when absent.
  int GetStepIndex(FTUEStep step) const;
  // The step at the current index; NONE outside the list.
  FTUEStep CurrentStep() const { return GetStepByIndex(currentStep_); }
  int GetCurrentStepIndex() const { return currentStep_; }
  int LastStepIndex() const { return lastStepIndex_; }
  // The index of the last step the server is told of; -1 when the list has none.
  int LastImportantStepIndex() const;
  bool StepToShowCratesButtonWasPassed() const { return Passed(FTUEStep::SELECT_CRATES_BUTTON_FIRST_TIME); }
  bool StepWorldFirstTimeWasPassed() const { return Passed(FTUEStep::GO_TO_GLOBAL_VIEW); }
  bool StepToVisitFirstLocationWasPassed() const { return Passed(FTUEStep::SELECT_GLOBAL_LOCATION); }
  bool StepToVisitFirstEventLocationWasPassed() const { return Passed(FTUEStep::SELECT_EVENT_LOCATION); }
  bool StepMarketFirstTimeWasPassed() const { return Passed(FTUEStep::SELECT_MARKET_FIRST_TIME); }
  // The tutorial is complete (the player data says so).
  bool WasCompleted() const;
  // The first travel is over.
  bool FirstTravelCompleted() const { return currentStep_ > 36; }
  static constexpr int StepRelatedWithFirstCharacterEquipment() { return 15; }
  static constexpr bool IsZizerizStep(FTUEStep) { return false; }
  static constexpr bool IsGlobalViewStep(FTUEStep) { return false; }
  static constexpr bool IsInternalViewStep(FTUEStep) { return false; }
  // The step at that index is one the server is told of.
  bool CheckStepImportance(int stepIndex) const;
  bool ProgressCanceled() const { return progressCanceled_; }
  bool GameError() const { return gameError_; }

  // ---- commands
  // Makes the step current (its index in the main list); nothing is saved.
  void SetCurrentStep(FTUEStep step) { currentStep_ = GetStepIndex(step); }
  // Nothing while the tutorial is not running; else makes the index current and saves it
  // (-1: the negative-step error instead).
  void SetCurrentStepIndex(int stepIndex);
  // Stores the index when it is not negative (the error screen steps back with it).
  void SaveStepIndex(int stepIndex);
  // Maps an interrupted step to the step a resumed tutorial can restart from and the view it
  // restarts in; makes it current and saves its index. NONE (with the negative-step error)
  // when that step is not in the main list.
  FTUEStep GetStablePreviousStep(FTUEStep step, ResumeViews& views);
  // Announces the current step at the end of the frame; the first call also raises
  // OnWasInitialized.
  void ResumeFromHere();
  // The tutorial was switched off: completions are ignored from now on.
  void CancelProgress() { progressCanceled_ = true; }
  // Announces the current step again at the end of the frame.
  void InvokeStep();
  // The current index from the stored one; announces it unless the tutorial is not running.
  void Resume();
  // Announces `step` at once without changing the index.
  void CallDirectStep(FTUEStep step);
  bool DirectStep() const { return directStep_; }

  // ---- handlers (public for the tests)
  // A step was performed: reports it, moves on, saves and announces the next one; past the
  // last step it asks the player data whether the tutorial is complete.
  void StepWasCompleted();
  // The analytics' "ftue" for the step at that index, and "ftueStepCompleted" to the server
  // for an important one; runs on by itself.
  engine::Task<void> UpdateFTUEStepAtServer(int step);
  // The tutorial starts once: from the stored index, announced unless not running.
  void Initialize();
  void OnFTUEEnabled();

 protected:
  void Awake() override;
  void Start() override { canDebug_ = false; }
  void OnDestroy() override;

 private:
  bool Passed(FTUEStep step) const { return currentStep_ >= GetStepIndex(step); }
  void Save(int index) const;
  void CallCurrentStep() { StartCoroutine(CallStep()); }
  engine::Routine CallStep();
  // Logs a step nothing answers and opens the gates the other steps closed.
  static void WarnIfUnanswered(FTUEStep step);
  void ShownError(ErrorManager::GameException exception);
  void ReplayAfterError(std::string text);
  void Completed() { currentStep_ = -1; }
  void MarkInitialized();
  static void ReportNegativeStep();

  std::vector<FTUEStep> mainSteps_;
  bool built_ = false;
  int currentStep_ = -1;
  int lastStepIndex_ = -1;
  bool enabled_ = true;
  bool gameError_ = false;
  bool progressCanceled_ = false;
  bool wasInitialized_ = false;
  bool directStep_ = false;
  bool canDebug_ = true;
  bool subscribed_ = false;
};

}  // namespace burrow
