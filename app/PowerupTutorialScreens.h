#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The power-up tutorial in the game scene: its manager and the room hand's overlay.
void BuildPowerupTutorialScreens(engine::Engine& engine);

}  // namespace burrow
