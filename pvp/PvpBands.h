#pragma once

// The points bands of a player's opponent filter, shared by today's opponents and the
// attackers while away.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "core/ExtensionMethods.h"
#include "engine/Log.h"

namespace burrow::pvp {

// Band by band, the candidates whose points lie within the band's factors of the player's
// points (single precision), in pool order; more than the band's count are shuffled and cut.
template <class T, class PointsOf>
std::vector<T> PickByBands(const PvpOpponentFilter& filter, const PvpOpponentsData& tuning, int playerPoints,
                           const std::vector<T>& pool, PointsOf pointsOf, const std::string& shortWarning) {
  std::vector<T> picked;
  const auto points = static_cast<float>(playerPoints);
  for (size_t i = 0; i < filter.targets.size() && i < tuning.dificultyDefinition.size(); ++i) {
    const float lo = tuning.dificultyDefinition[i].min * points;
    const float hi = tuning.dificultyDefinition[i].max * points;
    std::vector<T> candidates;
    for (const T& candidate : pool) {
      const auto theirs = static_cast<float>(pointsOf(candidate));
      if (lo <= theirs && theirs <= hi) candidates.push_back(candidate);
    }
    const size_t wanted = static_cast<size_t>(std::max(0, filter.targets[i]));
    if (candidates.size() > wanted) {
      ExtensionMethods::Shuffle(candidates);
      candidates.resize(wanted);
    } else if (candidates.size() < wanted) {
      engine::Log::Warning(shortWarning);
    }
    picked.insert(picked.end(), candidates.begin(), candidates.end());
  }
  return picked;
}

}  // namespace burrow::pvp
