#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The shelter's own screens in the game scene: the turns between its faces (swipe, screens
// that hold them back, the tutorial's hand).
// Built after the shelter's rooms.
void BuildShelterScreens(engine::Engine& engine);

}  // namespace burrow
