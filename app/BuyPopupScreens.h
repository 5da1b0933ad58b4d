#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The pop-ups that offer what an action lacks (soft currency, food, gunpowder, hard currency),
// the store-full warning and the rewarded adverts' manager, over whatever screen is open.
void BuildBuyPopupScreens(engine::Engine& engine);

}  // namespace burrow
