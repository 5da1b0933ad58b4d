/*
 * Lets scene objects react to the current step of the PVP tutorial through lists of steps. Both
 * components ask ListedStep whether the current step is in their list, then give opposite answers:
 * one refuses use on a match, the other asks for a skip. A match is also logged with the object's
 * name and the step.
 */
#include "ui/ftue/TutorialSteps.h"

#include <algorithm>

#include "engine/Log.h"

namespace burrow {

namespace {
// Empty both when there is no current step and when the step is not listed, so callers treat the
// two alike; an empty list never matches.
std::optional<PVPTutorialSteps> ListedStep(const std::vector<PVPTutorialSteps>& steps) {
  const std::optional<PVPTutorialSteps> step = PvpTutorialStep::Current();
  if (step && std::find(steps.begin(), steps.end(), *step) != steps.end()) return step;
  return std::nullopt;
}
}  // namespace

std::string PvpTutorialStep::Name(PVPTutorialSteps step) {
  using S = PVPTutorialSteps;
  switch (step) {
    case S::INACTIVE: return "INACTIVE";
    case S::FIRST_DIALOG: return "FIRST_DIALOG";
    case S::GO_TO_GLOBAL_VIEW: return "GO_TO_GLOBAL_VIEW";
    case S::SECOND_DIALOG: return "SECOND_DIALOG";
    case S::GO_TO_PVP_ANTENNA: return "GO_TO_PVP_ANTENNA";
    case S::THIRD_DIALOG: return "THIRD_DIALOG";
    case S::ENTER_NAME: return "ENTER_NAME";
    case S::FOURTH_DIALOG: return "FOURTH_DIALOG";
    case S::SELECT_ENEMY: return "SELECT_ENEMY";
    case S::OPEN_PREBATTLE: return "OPEN_PREBATTLE";
    case S::START_BATTLE: return "START_BATTLE";
    case S::WAITING_BATTLE_RESULT: return "WAITING_BATTLE_RESULT";
    case S::FIFTH_DIALOG: return "FIFTH_DIALOG";
    case S::OPEN_LEADERBOARD: return "OPEN_LEADERBOARD";
    case S::COMPLETED: return "COMPLETED";
  }
  // Reached only by a value without a case above, which is then logged as its number.
  return std::to_string(static_cast<int>(step));
}

// A list of refusals: use is allowed unless the current step is named, so with no current step it
// is allowed.
bool TutorialStepsNotAllowed::IsAllowed() const {
  const std::optional<PVPTutorialSteps> step = ListedStep(_pvpTutorialStepsNotAllowed);
  if (!step) return true;
  engine::Log::Info("<b>TutorialStepsNotAllowed</b> - Object: " + gameObject().name() +
                    ", Current Step: " + PvpTutorialStep::Name(*step));
  return false;
}

bool TutorialStepsSkips::SkipOnThisTutorialStep() const {
  const std::optional<PVPTutorialSteps> step = ListedStep(_tutorialStepsWhenSkip);
  if (!step) return false;
  engine::Log::Info("<b>Skipping code on </b> - Object: " + gameObject().name() +
                    ", Current Step: " + PvpTutorialStep::Name(*step));
  return true;
}

}  // namespace burrow
