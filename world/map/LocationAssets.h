#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/TitleDataRecordsWorld.h"
#include "engine/Json.h"

namespace burrow {

// What the world map's own file (data/world/locations.json) gives each location and point
// beyond the title data: which exist and in what order, their flags, models, pictures and
// places, and each location map's layout. The title data fills in the rest by position.
struct LocationAssets {
  struct Point {
    std::string uid;  // the title point's uid at this position; a check, not a key
    bool isMainStory = true;
    std::string sceneRelated = "BattleMode";
    BURROW_JSON_RECORD(Point, uid, isMainStory, sceneRelated)
  };
  struct Location {
    std::string uid;   // the title location's uid at this position; a location of the
                       // look-up list alone (the shelter, the raids) keeps it
    std::string name;  // likewise kept only by a location the title data does not complete
    bool initialLocked = false;
    bool isLocked = false;
    std::string model;              // the world view's model template
    std::string internalViewModel;  // a map template's name
    std::string picPreview;
    std::vector<float> cameraPivot;  // x, y, z
    bool isEvent = false;
    std::string eventDescription;
    int timeToBeInvoked = 0;
    std::vector<Point> points;
    BURROW_JSON_RECORD(Location, uid, name, initialLocked, isLocked, model, internalViewModel, picPreview,
                       cameraPivot, isEvent, eventDescription, timeToBeInvoked, points)
  };
  // One point object of a location map: where it stands and the Bezier road that leads to it
  // from the previous point (four control points; none for the first).
  struct MapPoint {
    std::vector<float> position;           // x, y
    std::vector<std::vector<float>> road;  // [[x, y] × 4] or empty
    BURROW_JSON_RECORD(MapPoint, position, road)
  };
  struct MapTemplate {
    std::string name;
    std::vector<MapPoint> points;
    BURROW_JSON_RECORD(MapTemplate, name, points)
  };
  struct References {
    std::string city, tank, plane, ship, forest, farm;
    BURROW_JSON_RECORD(References, city, tank, plane, ship, forest, farm)
  };

  // The completion list, in the title data's order.
  std::vector<Location> locations;
  // Locations only looked up by uid (the shelter, the raids' place).
  std::vector<Location> otherLocations;
  // The look-up list by uid, from either list.
  std::vector<std::string> lookUp;
  References references;
  std::vector<MapTemplate> mapTemplates;
  BURROW_JSON_RECORD(LocationAssets, locations, otherLocations, lookUp, references, mapTemplates)

  // Throws std::runtime_error saying what is wrong: a place that is not three numbers, a road
  // that is not four points of two, a look-up uid neither list holds.
  static LocationAssets Parse(std::string_view text);
  static LocationAssets LoadFile(const std::filesystem::path& path);
  const MapTemplate* FindMapTemplate(const std::string& name) const;

  // Where the file and the title data disagree by position (a location or point uid, a
  // location without its point, a point too many), one line each; empty when they agree.
  std::vector<std::string> Mismatches(const titledata::GlobalLocations& title) const;
};

}  // namespace burrow
