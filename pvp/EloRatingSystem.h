#pragma once

#include <cmath>
#include <cstdint>

#include "backend/records/EloInfo.h"

namespace burrow {

// The Elo points of the raids. The previews use the server's own arithmetic (float32, ties
// rounded to even), so the points shown before a raid are the points it settles.
class EloRatingSystem {
 public:
  using EloInfo = pvp::EloInfo;

  float smoothFactor = 0;
  float scoreFactor = 0;

  EloRatingSystem() = default;
  EloRatingSystem(float smooth, float score) : smoothFactor(smooth), scoreFactor(score) {}

  // The chance of `mine` beating `opponent`; an even chance without a usable smooth factor.
  float Chance(int mine, int opponent) const {
    if (!(smoothFactor > 0)) return 0.5f;
    const float exponent = static_cast<float>(opponent - mine) / smoothFactor;
    return 1.0f / (std::pow(10.0f, exponent) + 1.0f);
  }
  // The points a win gains (>= 0) and a loss costs (<= 0).
  int PointsToWin(int mine, int opponent) const { return Round((1.0f - Chance(mine, opponent)) * scoreFactor); }
  int PointsToLose(int mine, int opponent) const { return Round(-(Chance(mine, opponent) * scoreFactor)); }

 private:
  static int Round(float value) {
    const double x = static_cast<double>(value);
    const double r = std::fabs(x - std::trunc(x)) == 0.5 ? 2.0 * std::round(x / 2.0) : std::round(x);
    return static_cast<int>(r);
  }
};

}  // namespace burrow
