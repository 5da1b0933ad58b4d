#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The supplies workshop screen: the production queue with its speed-up, the stored supplies
// with the storage count, the loadout row, the production panel with a produce tile per kind,
// the details pop-up and the tiles' context menu.
void BuildSuppliesScreens(engine::Engine& engine);

}  // namespace burrow
