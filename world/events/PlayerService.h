#pragma once

#include <memory>
#include <stdexcept>

#include "backend/service/IBackendService.h"
#include "player/PlayerData.h"

namespace burrow::events {

// The player's backend service; throws when there is none, so a request fails like a refused one.
inline std::shared_ptr<IBackendService> PlayerService() {
  PlayerData* player = PlayerData::Instance();
  std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) throw std::runtime_error("no backend service");
  return service;
}

}  // namespace burrow::events
