#pragma once

#include "backend/records/EloInfo.h"

namespace burrow {

// The Elo points of the raids.
class EloRatingSystem {
 public:
  using EloInfo = pvp::EloInfo;
};

}  // namespace burrow
