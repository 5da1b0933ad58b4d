#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "core/Singleton.h"
#include "engine/Object.h"
#include "world/map/LocationAssets.h"

namespace burrow {

// The world map's locations and points: the assets made from the map's own file, completed
// from the title data at each start of the game scene and set to the player's progress.
class GlobalLocationsManager : public Singleton<GlobalLocationsManager> {
 public:
  // Makes the assets: one per location of the file's look-up and completion lists (a location
  // in both is one asset) and the six named references. Kept for the manager's life; Init
  // completes them.
  void LoadAssets(const LocationAssets& assets);
  // Both lists hold exactly these locations (for a scene built without the map's file).
  void SetLocations(std::vector<std::shared_ptr<GlobalLocationData>> locations);

  // Cleans the event state, completes the assets from the title data, applies the stored
  // progress. Throws on a failure, after reporting it.
  void Init();

  // The look-up list.
  const std::vector<std::shared_ptr<GlobalLocationData>>& GlobalLocations() const { return _globalLocations; }
  // The completion list: the title data's locations by position.
  const std::vector<std::shared_ptr<GlobalLocationData>>& GlobalLocationsData() const { return _globalLocationsData; }

  // The first location of the look-up list with that uid; null (with an error log) when none.
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& globalLocationUID) const;
  // The first point with that uid, walking the completion list; null when none.
  PointLocationData* GetLocalPointDataBasedOnUID(const std::string& uid) const;
  // The location holding the point; null when none does.
  GlobalLocationData* GetGlobalLocationOfPoint(const PointLocationData& point) const;

  // Makes `point` the one being fought: the map's own asset when it holds it, else a copy.
  void SetCurrentLocalPoint(PointLocationData& point);
  PointLocationData* CurrentLocalPoint() const { return currentLocalPoint.get(); }

  // The six locations the game names.
  GlobalLocationData* City() const { return _cityGlobalLocationData.get(); }
  GlobalLocationData* Tank() const { return _tankGlobalLocationData.get(); }
  GlobalLocationData* Plane() const { return _planeGlobalLocationData.get(); }
  GlobalLocationData* Ship() const { return _shipGlobalLocationData.get(); }
  GlobalLocationData* Forest() const { return _forestGlobalLocationData.get(); }
  GlobalLocationData* Farm() const { return _farmGlobalLocationData.get(); }

  // The world-map content: shown or hidden as the location map closes and opens.
  engine::Ref<engine::GameObject> _map;
  void ShowMap();
  void HideMap();

  // The location the player entered; null while none.
  std::shared_ptr<GlobalLocationData> GlobalLocationSelected;
  // The point being fought; set when a battle starts.
  std::shared_ptr<PointLocationData> currentLocalPoint;

 private:
  void CompleteLocations();
  void ApplyProgress();

  // The map's own file, checked against the title data at each start.
  LocationAssets _assets;
  std::vector<std::shared_ptr<GlobalLocationData>> _globalLocations;
  std::vector<std::shared_ptr<GlobalLocationData>> _globalLocationsData;
  std::shared_ptr<GlobalLocationData> _cityGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _tankGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _planeGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _shipGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _forestGlobalLocationData;
  std::shared_ptr<GlobalLocationData> _farmGlobalLocationData;
};

}  // namespace burrow
