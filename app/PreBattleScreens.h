#pragma once

namespace engine {
class Engine;
}

namespace burrow {

struct GlobalLocationData;

// The game scene's way into a battle: the pre-battle pop-up with its capacity warning and the
// squad's equipment warning.
void BuildPreBattleScreens(engine::Engine& engine);

// A tap on a location of the world view: the pre-battle pop-up for its first point not won
// yet, or its last point when all are (a replay). False for a locked or empty location.
bool OpenPreBattleFromLocation(GlobalLocationData& location);

}  // namespace burrow
