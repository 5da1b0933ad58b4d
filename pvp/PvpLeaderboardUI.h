#pragma once

#include "engine/Event.h"

namespace burrow {

// The PvP leaderboard screen. So far only what its watchers listen to.
class PvpLeaderboardUI {
 public:
  // True when it opens, false when it closes.
  static inline engine::Event<bool> OnToggleLeaderboard;
};

}  // namespace burrow
