#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "world/PointLocationData.h"

namespace burrow {

// One location of the world map.
struct GlobalLocationData {
  std::string UID;
  // Where the world-view camera centres for this location (an editor value).
  engine::Vector3 GlobalViewCameraPivot{};
  // A timed event's state at this location.
  bool WasStarted = false;
  bool WasFinished = false;
  bool BattlesWereCompleted = false;
  std::vector<std::shared_ptr<PointLocationData>> PointLocations;
};

}  // namespace burrow
