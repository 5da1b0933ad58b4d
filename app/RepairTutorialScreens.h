#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The repair workshop tutorial in the game scene: its manager and its five overlays, each a
// dim sheet with a button laid over the real control it stands for.
void BuildRepairTutorialScreens(engine::Engine& engine);

}  // namespace burrow
