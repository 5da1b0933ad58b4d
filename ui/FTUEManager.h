#pragma once

#include <cstdint>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "player/TutorialState.h"

namespace burrow {

// The first-time tutorial's manager: the ordered main steps, the current step and the saved
// step. The player data decides at start-up whether and where the tutorial resumes.
class FTUEManager : public Singleton<FTUEManager> {
 public:
  using FTUEStep = burrow::FTUEStep;

  static constexpr const char* kStepKey = "VARNOCK_FTUE_STEP";

  // Raised once when the first-time tutorial is completed (by the player data, below).
  static inline engine::Event<>& OnCompleted = TutorialState::OnCompleted;
  // A step became current; its listeners show the guidance.
  static inline engine::Event<FTUEStep> OnStepApplied;
  // The manager started its first step (at most once per scene).
  static inline engine::Event<> OnWasInitialized;

  // The enabled step groups in order, set in the scene; flattened by GetMainSteps.
  std::vector<std::vector<FTUEStep>> stepGroups;

  using ResumeViews = FTUEResumeViews;

  // Builds the ordered list of main steps; must run before any other step query. The
  // current index starts at the stored one.
  void GetMainSteps();
  const std::vector<FTUEStep>& MainSteps() const { return mainSteps_; }
  // The main step at that index; NONE for a negative index, past the end, or before the list exists.
  FTUEStep GetStepByIndex(int index) const;
  // NONE while the tutorial is not in progress; else the step at the stored index, clamped
  // to the last step (index 0 when nothing is stored).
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
  // The first travel is over.
  bool FirstTravelCompleted() const { return currentStep_ > 36; }
  bool ProgressCanceled() const { return progressCanceled_; }

  // Makes the step current (its index in the main list); nothing is saved.
  void SetCurrentStep(FTUEStep step) { currentStep_ = GetStepIndex(step); }
  // Maps an interrupted step to the step a resumed tutorial can restart from and the view it
  // restarts in; makes it current and saves its index. NONE (with the negative-step error)
  // when that step is not in the main list.
  FTUEStep GetStablePreviousStep(FTUEStep step, ResumeViews& views);
  // Announces the current step at the end of the frame; the first call also raises
  // OnWasInitialized.
  void ResumeFromHere();
  // The tutorial was switched off: completions are ignored from now on.
  void CancelProgress() { progressCanceled_ = true; }

 private:
  engine::Routine CallStep();
  static void ReportNegativeStep();

  std::vector<FTUEStep> mainSteps_;
  bool built_ = false;
  int currentStep_ = -1;
  bool progressCanceled_ = false;
  bool wasInitialized_ = false;
};

}  // namespace burrow
