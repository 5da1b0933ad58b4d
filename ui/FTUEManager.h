#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// The first-time tutorial's manager: the ordered main steps and the saved step.
class FTUEManager : public Singleton<FTUEManager> {
 public:
  // The steps the player data names.
  enum class FTUEStep : int32_t {
    NONE = 0,
    SELECT_FIRST_LOCAL_POINT = 20,
    SELECT_EMPTY_MODULE_FOR_BUILDING_GYM = 47,
    FTUE_SHOWOFF_FIRST_DIALOG = 117,
  };

  static constexpr const char* kStepKey = "VARNOCK_FTUE_STEP";

  // Raised once when the first-time tutorial is completed.
  static inline engine::Event<> OnCompleted;

  // The enabled step groups in order, set in the scene; flattened by GetMainSteps.
  std::vector<std::vector<FTUEStep>> stepGroups;

  // Builds the ordered list of main steps; must run before any other step query.
  void GetMainSteps();
  // The main step at that index; NONE for a negative index, past the end, or before the list exists.
  FTUEStep GetStepByIndex(int index) const;
  // NONE while the tutorial is not in progress; else the step at the stored index, clamped
  // to the last step (index 0 when nothing is stored).
  FTUEStep GetLastStepSaved(bool tutorialInProgress) const;
  // The last main step; NONE for an empty list.
  FTUEStep LastStep() const;
  // The index of step in the main list is at least that of stepToCheck.
  bool OverpassStep(FTUEStep step, FTUEStep stepToCheck) const;

 private:
  int IndexOf(FTUEStep step) const;
  std::vector<FTUEStep> mainSteps_;
  bool built_ = false;
};

}  // namespace burrow
