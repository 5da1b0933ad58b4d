#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "world/map/LocationAssets.h"

namespace burrow {

class MapGlobalLocation;
class MapPointLocation;

// The location map's scene, "InternalView", and one template per map layout of the world
// map's file (named as the layout, the name a location's InternalViewModel gives).
struct LocationMapTutorial {
  // The tutorial's table of a point object, given the uid of the point it will show.
  std::function<void(MapPointLocation&, const std::string& pointUid, engine::GameObject& hand)> point;
  std::function<void(MapGlobalLocation&, engine::GameObject& hand)> map;
};
void RegisterLocationMapScene(engine::Engine& engine, const LocationAssets& assets, LocationMapTutorial tutorial);

// Where the map is laid, away from the shelter and the world view, so that its camera sees
// nothing else.
inline constexpr engine::Vector3 kLocationMapPlace{1000, 0, 0};
// The scene's build index.
inline constexpr int kLocationMapScene = 11;

}  // namespace burrow
