#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's selected-dweller panel and the warning on moving a training dweller.
void BuildDwellerPanels(engine::Engine& engine);

}  // namespace burrow
