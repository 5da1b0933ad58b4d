#pragma once

#include "engine/Json.h"

namespace burrow::pvp {

// Sent with a raid's result, so that the server settles the Elo points with the same factors.
struct EloInfo {
  float smoothFactor = 0;
  float scoreFactor = 0;
  int attackerRating = 0;
  int targetRating = 0;
  BURROW_JSON_RECORD(EloInfo, smoothFactor, scoreFactor, attackerRating, targetRating)
};

}  // namespace burrow::pvp
