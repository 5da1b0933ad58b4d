#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Renderer;
}

namespace burrow {

struct GlobalLocationData;

// The lines on a scene object's box where there is no art: a room's kind by its display
// name and its level ("Barracks · 1", on the kind's model only: the room's other boxes and an
// empty slot go unlabelled), a dweller's name, a map location's name and state; else no
// lines: an object's name is never shown.
std::optional<std::vector<std::string>> DescribeSceneObject(const engine::Renderer& renderer);
// A selected dweller's box (its model's outline is on).
bool SceneObjectHighlighted(const engine::Renderer& renderer);

// A map location's marker on the world view.
class WorldMapLocation : public engine::Component {
 public:
  std::weak_ptr<GlobalLocationData> data;
};

// The world view's ground and one marker per map location, shown while the main camera
// looks at the map (orthographic); the locations come with the player's data, so the
// markers follow the location list frame by frame.
class WorldMapMarkers : public engine::Component {
 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> ground_;
  std::vector<engine::Ref<WorldMapLocation>> markers_;
};

}  // namespace burrow
