#pragma once

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Event.h"

namespace burrow {

// Events that the server operations raise for the managers above them; each manager keeps
// its own name for its event.
struct BackendServiceEvents {
  // The player's raid record after the server stored a new one (the profile holds it
  // already). PVPManager::OnClientPvpDataUpdated.
  static inline engine::Event<pvp::PvpPlayerData&> OnClientPvpDataUpdated;
};

}  // namespace burrow
