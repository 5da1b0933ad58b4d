#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's missions screen: the HUD button with its badge, the pop-up with the
// mission list, the details and the chapter panel, the chapter reward panel, the first-time
// walkthrough's block with its buttons and hints, and the capacity confirmation.
void BuildMissionScreens(engine::Engine& engine);

}  // namespace burrow
