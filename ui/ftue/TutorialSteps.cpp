#include "ui/ftue/TutorialSteps.h"

#include <algorithm>

#include "engine/Log.h"

namespace burrow {

namespace {
std::optional<std::string> ListedStep(const std::vector<std::string>& steps) {
  const std::optional<std::string> step = PvpTutorialStep::Current();
  if (step && std::find(steps.begin(), steps.end(), *step) != steps.end()) return step;
  return std::nullopt;
}
}  // namespace

bool TutorialStepsNotAllowed::IsAllowed() const {
  const std::optional<std::string> step = ListedStep(steps);
  if (!step) return true;
  engine::Log::Info("Not allowed on PvP tutorial step " + *step + " - Object: " + gameObject().name());
  return false;
}

bool TutorialStepsSkips::SkipOnThisTutorialStep() const {
  const std::optional<std::string> step = ListedStep(steps);
  if (!step) return false;
  engine::Log::Info("<b>Skipping code on </b> - Object: " + gameObject().name() + " " + *step);
  return true;
}

}  // namespace burrow
