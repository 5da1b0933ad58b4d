/*
 * Reads the world map's file into LocationAssets and turns away one with parts of the wrong size.
 * Parse fills the records from JSON and then runs Check on them; LoadFile only puts the reading
 * from disk in front of that. Mismatches stands apart: it needs the title data as well, and it
 * reports differences instead of throwing.
 */
#include "world/map/LocationAssets.h"

#include <algorithm>
#include <stdexcept>

#include "engine/FileUtil.h"

namespace burrow {

namespace {

// Stops at the first fault, so a file with several shows them one at a time. An empty cameraPivot
// or road counts as left out and passes; one that is given must have its full size.
void Check(const LocationAssets& assets) {
  const auto checkLocation = [](const LocationAssets::Location& location) {
    if (location.uid.empty()) throw std::runtime_error("a location without a uid");
    if (!location.cameraPivot.empty() && location.cameraPivot.size() != 3) {
      throw std::runtime_error("location " + location.uid + ": cameraPivot is not three numbers");
    }
  };
  for (const auto& location : assets.locations) checkLocation(location);
  for (const auto& location : assets.otherLocations) checkLocation(location);
  for (const std::string& uid : assets.lookUp) {
    const auto held = [&](const std::vector<LocationAssets::Location>& list) {
      return std::any_of(list.begin(), list.end(), [&](const auto& l) { return l.uid == uid; });
    };
    if (!held(assets.locations) && !held(assets.otherLocations)) {
      throw std::runtime_error("look-up location " + uid + " is in neither list");
    }
  }
  for (const auto& map : assets.mapTemplates) {
    for (size_t i = 0; i < map.points.size(); ++i) {
      const auto& point = map.points[i];
      const std::string where = "map " + map.name + " point " + std::to_string(i);
      if (point.position.size() != 2) throw std::runtime_error(where + ": position is not two numbers");
      // No road is accepted at any index, so code that draws roads has to allow for none.
      if (point.road.empty()) continue;
      if (point.road.size() != 4) throw std::runtime_error(where + ": road is not four control points");
      for (const auto& control : point.road) {
        if (control.size() != 2) throw std::runtime_error(where + ": a road control point is not two numbers");
      }
    }
  }
}

}  // namespace

LocationAssets LocationAssets::Parse(std::string_view text) {
  LocationAssets assets;
  try {
    assets = engine::json::Parse<LocationAssets>(text);
    Check(assets);
  } catch (const engine::json::JsonError& e) {
    // Both handlers add the same prefix, so a JSON error and a failed Check reach the caller
    // alike, as std::runtime_error.
    throw std::runtime_error(std::string("location assets: ") + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("location assets: ") + e.what());
  }
  return assets;
}

LocationAssets LocationAssets::LoadFile(const std::filesystem::path& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  // Having no text can mean an absent file or a failed read; missing decides which message is
  // thrown.
  if (!text) throw std::runtime_error(missing ? "no location assets file at " + path.string() : error);
  return Parse(*text);
}

// The pointer leads into mapTemplates, so it holds only as long as this object and that vector
// stay unchanged. Of two templates with one name, the first is returned.
const LocationAssets::MapTemplate* LocationAssets::FindMapTemplate(const std::string& name) const {
  for (const MapTemplate& map : mapTemplates) {
    if (map.name == name) return &map;
  }
  return nullptr;
}

// Pairs entries by index up to the longer list, so one extra location in the middle shifts all
// that follow: assets a, b, c against titles a, x, b, c give lines for indices 1, 2 and 3.
std::vector<std::string> LocationAssets::Mismatches(const titledata::GlobalLocations& title) const {
  std::vector<std::string> out;
  const auto& titled = title.globalLocations;
  for (size_t i = 0; i < std::max(locations.size(), titled.size()); ++i) {
    // Past the end of either list there is no pair, so the loop must move on before indexing it.
    if (i >= locations.size()) {
      out.push_back("title location " + titled[i].uid + " has no asset");
      continue;
    }
    const Location& asset = locations[i];
    if (i >= titled.size()) {
      out.push_back("asset " + asset.uid + " has no title location");
      continue;
    }
    // Does not end the comparison: the points of the two are still compared by index.
    if (asset.uid != titled[i].uid) {
      out.push_back("location " + std::to_string(i) + ": asset " + asset.uid + ", title " + titled[i].uid);
    }
    const auto& points = titled[i].localPoints;
    for (size_t j = 0; j < std::max(asset.points.size(), points.size()); ++j) {
      if (j >= asset.points.size()) {
        out.push_back("title point " + points[j].uid + " has no asset");
      } else if (j >= points.size()) {
        out.push_back("asset point " + asset.points[j].uid + " has no title point");
      } else if (asset.points[j].uid != points[j].uid) {
        out.push_back(asset.uid + " point " + std::to_string(j) + ": asset " + asset.points[j].uid + ", title " +
                      points[j].uid);
      }
    }
  }
  return out;
}

}  // namespace burrow
