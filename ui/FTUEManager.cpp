#include "ui/FTUEManager.h"

#include <algorithm>

#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void FTUEManager::GetMainSteps() {
  mainSteps_.clear();
  for (const auto& group : stepGroups) mainSteps_.insert(mainSteps_.end(), group.begin(), group.end());
  built_ = true;
  GameSceneManagers::Announce("FTUEManager");
}

FTUEManager::FTUEStep FTUEManager::GetStepByIndex(int index) const {
  if (!built_ || index < 0 || static_cast<size_t>(index) >= mainSteps_.size()) return FTUEStep::NONE;
  return mainSteps_[static_cast<size_t>(index)];
}

FTUEManager::FTUEStep FTUEManager::GetLastStepSaved(bool tutorialInProgress) const {
  if (!tutorialInProgress || mainSteps_.empty()) return FTUEStep::NONE;
  const int stored = engine::PlayerPrefs::GetInt(kStepKey, 0);
  const int last = static_cast<int>(mainSteps_.size()) - 1;
  return mainSteps_[static_cast<size_t>(std::clamp(stored, 0, last))];
}

FTUEManager::FTUEStep FTUEManager::LastStep() const { return mainSteps_.empty() ? FTUEStep::NONE : mainSteps_.back(); }

int FTUEManager::IndexOf(FTUEStep step) const {
  const auto it = std::find(mainSteps_.begin(), mainSteps_.end(), step);
  return it == mainSteps_.end() ? -1 : static_cast<int>(it - mainSteps_.begin());
}

bool FTUEManager::OverpassStep(FTUEStep step, FTUEStep stepToCheck) const {
  const int index = IndexOf(step);
  const int check = IndexOf(stepToCheck);
  return index >= 0 && check >= 0 && index >= check;
}

}  // namespace burrow
