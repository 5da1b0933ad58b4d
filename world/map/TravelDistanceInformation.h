#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "backend/records/TitleDataRecordsGame.h"
#include "core/Singleton.h"

namespace burrow {

// The travel times between locations, walked or boosted with energy. The squad enters a
// location directly, so nothing travels yet; the table is still loaded at each start.
class TravelDistanceInformation : public Singleton<TravelDistanceInformation> {
 public:
  struct LocationsDistance {
    std::string uidLocationFrom;
    std::string uidLocationTo;
    bool operator<(const LocationsDistance& o) const {
      return std::tie(uidLocationFrom, uidLocationTo) < std::tie(o.uidLocationFrom, o.uidLocationTo);
    }
    bool operator==(const LocationsDistance&) const = default;
  };
  struct TravelInfo {
    int regularSeconds = 0;
    int boostedSeconds = 0;
    int boostedEnergyCost = 0;
  };

  void LoadInformation(const titledata::GameData& gameData);
  // Seconds between the two locations either way; -1 when the table has no such pair.
  float GetDistanceBetweenLocations(const std::string& from, const std::string& to) const;
  // The walk rounded down, the boosted walk and its energy; no boost (0 s) when the game data
  // gives no boost ratio.
  TravelInfo GetInfoFromDistance(float distanceInSeconds) const;

  std::vector<titledata::GlobalViewPathDistance> _globalViewPathDistances;
  std::map<LocationsDistance, float> _globalLocationDistances;
  float _equivalenceInSecondsWalkAndBoost = 0;
  float _equivalenceInSecondsBoostTimeAndEnergy = 0;
};

}  // namespace burrow
