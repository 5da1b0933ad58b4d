#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "player/PvpEvents.h"

namespace burrow {

// The PvP tutorial's current step; none while no tutorial manager lives. The manager sets it
// when it wakes and clears it when it goes.
struct PvpTutorialStep {
  static inline std::function<std::optional<PVPTutorialSteps>()> current;
  static std::optional<PVPTutorialSteps> Current() { return current ? current() : std::nullopt; }
  // The member's name ("FIRST_DIALOG"); the number for a value that names none.
  static std::string Name(PVPTutorialSteps step);
};

// Holds its object's code back during the listed PvP tutorial steps.
class TutorialStepsNotAllowed : public engine::Component {
 public:
  std::vector<PVPTutorialSteps> _pvpTutorialStepsNotAllowed;
  bool IsAllowed() const;
};

// Skips its object's code during the listed PvP tutorial steps.
class TutorialStepsSkips : public engine::Component {
 public:
  std::vector<PVPTutorialSteps> _tutorialStepsWhenSkip;
  bool SkipOnThisTutorialStep() const;
};

// The steps during which the tutorial leads the player to the PvP screen and its battle: the
// controls that would lead elsewhere are held back meanwhile.
inline std::vector<PVPTutorialSteps> PvpTutorialLeadingSteps() {
  using S = PVPTutorialSteps;
  return {S::GO_TO_GLOBAL_VIEW, S::SECOND_DIALOG,  S::GO_TO_PVP_ANTENNA, S::THIRD_DIALOG,
          S::ENTER_NAME,        S::FOURTH_DIALOG,  S::SELECT_ENEMY,      S::OPEN_PREBATTLE,
          S::START_BATTLE,      S::WAITING_BATTLE_RESULT};
}

}  // namespace burrow
