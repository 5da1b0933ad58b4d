#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace burrow {

// The PvP tutorial's current step, by name; none while it runs no step (it lists none yet,
// so until then no gate refuses or skips anything).
struct PvpTutorialStep {
  static inline std::function<std::optional<std::string>()> current;
  static std::optional<std::string> Current() { return current ? current() : std::nullopt; }
};

// Holds its object's code back during the listed PvP tutorial steps.
class TutorialStepsNotAllowed : public engine::Component {
 public:
  std::vector<std::string> steps;
  bool IsAllowed() const;
};

// Skips its object's code during the listed PvP tutorial steps.
class TutorialStepsSkips : public engine::Component {
 public:
  std::vector<std::string> steps;
  bool SkipOnThisTutorialStep() const;
};

}  // namespace burrow
