#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Renderer;
}

namespace burrow {

// The lines on a scene object's box where there is no art: a room's kind by its display
// name and its level ("Barracks · 1", on the kind's model only: the room's other boxes and an
// empty slot go unlabelled), a dweller's name; else no lines: an object's name is never
// shown.
std::optional<std::vector<std::string>> DescribeSceneObject(const engine::Renderer& renderer);
// A selected dweller's box (its model's outline is on).
bool SceneObjectHighlighted(const engine::Renderer& renderer);

}  // namespace burrow
