#pragma once

#include <string>

#include "engine/Math.h"

namespace burrow {

// One location of the world map.
struct GlobalLocationData {
  std::string UID;
  // Where the world-view camera centres for this location (an editor value).
  engine::Vector3 GlobalViewCameraPivot{};
};

}  // namespace burrow
