#pragma once

#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

// The PvP screen: today's opponents on cards and pins, the chosen one's card and the raid's start.
class PvpScreenUI : public engine::Component {
 public:
  // The opponents of an opening are on screen.
  static inline engine::Event<> OnTargetsSetupIsCompleted;

  // The first card ever made, for the tutorial's hand; none before the first set-up.
  engine::GameObject* GetTutorialOpponentSelectButton() const;
};

}  // namespace burrow
