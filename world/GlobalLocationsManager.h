#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "core/CConstants.h"
#include "core/Singleton.h"
#include "engine/Log.h"

namespace burrow {

// The world map's locations.
class GlobalLocationsManager : public Singleton<GlobalLocationsManager> {
 public:
  // The location definitions in the manager's order.
  std::vector<std::shared_ptr<GlobalLocationData>> GlobalLocations;
  // The location the player selected last; null while none is.
  std::shared_ptr<GlobalLocationData> GlobalLocationSelected;
  // The tutorial's first city and its tank event location, chosen in the scene and found
  // by Init; null when the map has no such location.
  std::string _cityGlobalLocationUID = "global_location_0";
  std::string _tankGlobalLocationUID = "global_location_2";
  std::shared_ptr<GlobalLocationData> _cityGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _tankGlobalLocationData;
  // The shelter's own place on the world map, where a beaten squad comes home. The title
  // data lists only the places to fight, so it is the map's own and found by uid alone.
  std::shared_ptr<GlobalLocationData> _zizerizGlobalLocationData = [] {
    auto shelter = std::make_shared<GlobalLocationData>();
    shelter->UID = CConstants::ZizerizLocationUID;
    shelter->LocationName = "Shelter";
    return shelter;
  }();
  // The battle point being fought; set when a battle starts.
  std::shared_ptr<PointLocationData> currentLocalPoint;

  // The first location whose UID equals `globalLocationUID`; null (with an error log) when
  // none.
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& globalLocationUID) const {
    for (const auto& location : GlobalLocations) {
      if (location && location->UID == globalLocationUID) return location.get();
    }
    if (_zizerizGlobalLocationData && _zizerizGlobalLocationData->UID == globalLocationUID) {
      return _zizerizGlobalLocationData.get();
    }
    engine::Log::Error("Global Location ID [" + globalLocationUID + "] not found!");
    return nullptr;
  }

  // The first point with that uid across all locations; null when none.
  PointLocationData* GetLocalPointDataBasedOnUID(const std::string& pointUID) const {
    for (const auto& location : GlobalLocations) {
      if (!location) continue;
      for (const auto& point : location->PointLocations) {
        if (point && point->UID == pointUID) return point.get();
      }
    }
    return nullptr;
  }
  // The location holding the point; null when none does.
  GlobalLocationData* GetGlobalLocationOfPoint(const PointLocationData& point) const {
    for (const auto& location : GlobalLocations) {
      if (!location) continue;
      for (const auto& held : location->PointLocations) {
        if (held.get() == &point) return location.get();
      }
    }
    return nullptr;
  }
  // Makes `point` the one being fought: the map's own record when it holds it, else a copy.
  void SetCurrentLocalPoint(PointLocationData& point) {
    for (const auto& location : GlobalLocations) {
      if (!location) continue;
      for (const auto& held : location->PointLocations) {
        if (held.get() == &point) {
          currentLocalPoint = held;
          return;
        }
      }
    }
    currentLocalPoint = std::make_shared<PointLocationData>(point);
  }

  // Fills the locations and their points from the title data, then applies the player's
  // location progress (lock, completed points).
  void Init();

  // Shows or hides the world-map content.
  bool MapShown = false;
  void ShowMap() { MapShown = true; }
  void HideMap() { MapShown = false; }
};

}  // namespace burrow
