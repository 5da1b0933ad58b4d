#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's way into a battle: the pre-battle pop-up with its capacity warning and the
// squad's equipment warning.
void BuildPreBattleScreens(engine::Engine& engine);

}  // namespace burrow
