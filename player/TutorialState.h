#pragma once

#include <functional>

#include "backend/records/FTUEStep.h"
#include "engine/Event.h"

namespace burrow {

// The first-time tutorial's manager (FTUEManager) sits with the screens, above the player
// data and the game subsystems; what they need of it goes through here.
struct TutorialState {
  // Raised once when the first-time tutorial is completed.
  static inline engine::Event<> OnCompleted;
  // A step became current (FTUEManager's); the elements the tutorial drives follow it.
  static inline engine::Event<FTUEStep> OnStepApplied;

  // The manager's current step; the game scene connects it.
  static inline std::function<FTUEStep()> currentStep;
  // NONE while nothing is connected, as without a manager in the scene.
  static FTUEStep CurrentStep() { return currentStep ? currentStep() : FTUEStep::NONE; }
};

}  // namespace burrow
