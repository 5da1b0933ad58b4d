#pragma once

#include "engine/Object.h"

namespace engine::ui {

// A copy of a live interface object and its children under `parent`: names, activity, the
// transform and what the player sees and taps (rect transforms, canvas groups, images,
// texts, buttons and toggles with their settings). A control keeps the listeners the scene
// set on it, not those added while the game runs; components of the game's own are left
// with the original. The copy wakes once it is whole.
GameObject& CopyUiObject(const GameObject& source, GameObject& parent);

}  // namespace engine::ui
