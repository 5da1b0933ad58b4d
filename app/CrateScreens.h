#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's crates: the crate and lootbox information pop-ups
// with the overflow question, the crate opening with its reward tiles, and the fragments HUD
// with its repair pop-up.
void BuildCrateScreens(engine::Engine& engine);

}  // namespace burrow
