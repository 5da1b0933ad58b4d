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

  float SmoothFactor() const { return smoothFactor; }
  float ScoreFactor() const { return scoreFactor; }

  // The chance of `myRating` beating `opponentRating`; even without a usable smooth factor
  // (the manager's start reports such a factor).
  float MyWinningChance(int myRating, int opponentRating) const {
    if (!(smoothFactor > 0)) return 0.5f;
    const float exponent = static_cast<float>(opponentRating - myRating) / smoothFactor;
    return 1.0f / (std::pow(10.0f, exponent) + 1.0f);
  }
  // The points a win gains (>= 0) and a loss changes (<= 0).
  int WinningScore(int myRating, int opponentRating) const {
    return Round((1.0f - MyWinningChance(myRating, opponentRating)) * scoreFactor);
  }
  int LosingScore(int myRating, int opponentRating) const {
    return Round(-(MyWinningChance(myRating, opponentRating) * scoreFactor));
  }
  // What a raid's result tells the server about the previews it followed.
  EloInfo GetEloInfo(int attackerRating, int targetRating) const {
    return EloInfo{smoothFactor, scoreFactor, attackerRating, targetRating};
  }

 private:
  static int Round(float value) {
    const double x = static_cast<double>(value);
    const double r = std::fabs(x - std::trunc(x)) == 0.5 ? 2.0 * std::round(x / 2.0) : std::round(x);
    return static_cast<int>(r);
  }
};

}  // namespace burrow
