#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The air drop's screens: the HUD button with its countdown and badge, the slide-in panel
// with the reward table, the drawn items and the claim, and the claim's reward pop-up.
void BuildAirDropScreens(engine::Engine& engine);

}  // namespace burrow
