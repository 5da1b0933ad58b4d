#pragma once

#include <functional>
#include <string>
#include <vector>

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
  // A step became current that nothing in the game answers: the gates that other steps
  // closed open again, so the player is not left with a locked game.
  static inline engine::Event<FTUEStep> OnStepUnanswered;

  // The manager's current step; the game scene connects it.
  static inline std::function<FTUEStep()> currentStep;
  // NONE while nothing is connected, as without a manager in the scene.
  static FTUEStep CurrentStep() { return currentStep ? currentStep() : FTUEStep::NONE; }

  // Who answers a step: each listener's table while it is awake, and the code that completes
  // a step by itself. Answers are kept by owner, so an owner withdraws all of its own at once.
  struct Answer {
    const void* owner;
    FTUEStep step;
    std::string name;  // for the log: the element or the code
  };
  static void AddAnswer(const void* owner, FTUEStep step, std::string name);
  static void WithdrawAnswers(const void* owner);
  // The names of what answers `step` now; empty when nothing does.
  static std::vector<std::string> Answerers(FTUEStep step);
  static const std::vector<Answer>& Answers() { return answers_; }

 private:
  static inline std::vector<Answer> answers_;
};

}  // namespace burrow
