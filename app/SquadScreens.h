#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's squad widget over the barracks, the population counter, the health
// regeneration, the toast, the input-block panels and the first-loading cover.
void BuildSquadScreens(engine::Engine& engine);

}  // namespace burrow
