/*
 * Keeps the shared list of answers in order of arrival and searches it from end to end.
 */
#include "player/TutorialState.h"

#include <algorithm>
#include <utility>

namespace burrow {

// Duplicates are kept: an owner that adds the same step twice is named twice until it withdraws.
void TutorialState::AddAnswer(const void* owner, FTUEStep step, std::string name) {
  answers_.push_back({owner, step, std::move(name)});
}

void TutorialState::WithdrawAnswers(const void* owner) {
  std::erase_if(answers_, [owner](const Answer& a) { return a.owner == owner; });
}

std::vector<std::string> TutorialState::Answerers(FTUEStep step) {
  std::vector<std::string> names;
  for (const Answer& a : answers_) {
    if (a.step == step) names.push_back(a.name);
  }
  return names;
}

}  // namespace burrow
