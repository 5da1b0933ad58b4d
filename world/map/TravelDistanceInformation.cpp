/*
 * Turns the game data's list of location pairs into a lookup table, and a distance into walking
 * time, boosted time and energy. LoadInformation comes first: before it the table is empty, so a
 * lookup gives -1, and both ratios are 0.
 */
#include "world/map/TravelDistanceInformation.h"

#include <cmath>

#include "player/GameSceneManagers.h"

namespace burrow {

void TravelDistanceInformation::LoadInformation(const titledata::GameData& gameData) {
  _equivalenceInSecondsWalkAndBoost = gameData.equivalenceInSecondsWalkAndBoost;
  _equivalenceInSecondsBoostTimeAndEnergy = gameData.equivalenceInSecondsBoostTimeAndEnergy;
  _globalViewPathDistances = gameData.globalViewPathDistances;
  // try_emplace keeps an existing entry, so without this a second load would hold on to the old
  // distances.
  _globalLocationDistances.clear();
  // A pair listed twice, in either order, keeps its first distance.
  for (const auto& path : _globalViewPathDistances) {
    _globalLocationDistances.try_emplace({path.uid_0, path.uid_1}, path.distanceInSeconds);
    _globalLocationDistances.try_emplace({path.uid_1, path.uid_0}, path.distanceInSeconds);
  }
  GameSceneManagers::Announce("TravelDistanceInformation");
}

float TravelDistanceInformation::GetDistanceBetweenLocations(const std::string& from, const std::string& to) const {
  const auto found = _globalLocationDistances.find({from, to});
  return found == _globalLocationDistances.end() ? -1.0f : found->second;
}

// Each step works on the value already rounded down. With ratios 3 and 0.5, 100.7 s gives 100 s
// walked, floor(100 / 3) = 33 s boosted and floor(0.5 * 33) = 16 energy.
TravelDistanceInformation::TravelInfo TravelDistanceInformation::GetInfoFromDistance(float distanceInSeconds) const {
  TravelInfo info;
  info.regularSeconds = static_cast<int>(std::floor(distanceInSeconds));
  // A ratio of 0 would divide by zero: no boosted walk then.
  if (_equivalenceInSecondsWalkAndBoost > 0) {
    info.boostedSeconds = static_cast<int>(std::floor(info.regularSeconds / _equivalenceInSecondsWalkAndBoost));
  }
  info.boostedEnergyCost = static_cast<int>(std::floor(_equivalenceInSecondsBoostTimeAndEnergy * info.boostedSeconds));
  return info;
}

}  // namespace burrow
